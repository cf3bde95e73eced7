#pragma once

#include "streams/object.h"
#include "ui/core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

class TStream;

// One paragraph of a help topic: Size bytes of code page 437 text in which a
// carriage return (13) breaks the line. A wrapped paragraph is cut to the
// window's width; an unwrapped one breaks only at its carriage returns.
// Size counts the text: AddParagraph makes Text exactly Size bytes long.
struct TParagraph {
    TParagraph* Next = nullptr; // owned by the topic that holds the list
    bool Wrap = false;
    std::uint16_t Size = 0;
    std::string Text; // Size bytes
};

// A cross reference: the topic it leads to, the position of its first
// character in the topic's text (from 1, across all paragraphs taken
// together) and its number of characters.
struct TCrossRef {
    std::int16_t Ref = 0;
    std::int16_t Offset = 0;
    std::uint8_t Length = 0;
};

// Writes the Ref of a cross reference while a topic is stored; the program
// only ever uses NotAssigned, which writes the references as they are.
using TCrossRefHandler = void (*)(TStream& s, int ref);
void NotAssigned(TStream& s, int ref);
extern TCrossRefHandler CrossRefHandler;

// A help topic: its paragraphs and cross references, cut into display lines
// at the width last set. Stream type 10000.
//
// Stream layout after the type number: the paragraph count (s16; 0 or below
// is none), then per paragraph Size (u16), Wrap (u8) and the Size text bytes;
// NumRefs (s16), then per reference Ref (s16), Offset (s16), Length (u8).
class THelpTopic : public TObject {
public:
    THelpTopic();
    // Reads the layout above. Damage (counts beyond what the stream holds or
    // beyond the limits) is a stReadError, and the topic then holds the
    // paragraphs it could read whole and no cross references. A NumRefs of 0
    // or below is none.
    explicit THelpTopic(TStream& s);
    ~THelpTopic() override;
    THelpTopic(const THelpTopic&) = delete;
    THelpTopic& operator=(const THelpTopic&) = delete;

    static constexpr int MaxCrossRefs = 10000;

    TParagraph* Paragraphs = nullptr; // owned, singly linked
    std::int16_t NumRefs = 0;
    std::vector<TCrossRef> CrossRefs; // NumRefs of them; number I is CrossRefs[I - 1]
    std::int16_t Width = 0;

    // Appends p, which the topic then owns; its Text is cut or padded with
    // zeros to Size bytes.
    void AddParagraph(TParagraph* p);
    // The wrapping width; lines are cut at least one character wide, so a
    // width below 1 cuts as 1. A new width forgets where the last line ended.
    void SetWidth(int width);
    // The number of display lines at the current width.
    int NumLines();
    // Display line n (from 1), at most 255 characters; empty past the last
    // and for n below 1. A line after the last one returned is cut on from
    // there; any other starts again from the first paragraph.
    std::string GetLine(int n);
    // NumRefs, but never more than CrossRefs holds.
    int GetNumCrossRefs() const;
    // Where cross reference i (from 1) begins at the current width: X the
    // 0-based column, Y the 1-based display line. A reference past the end of
    // the text is placed on the last line, beyond its end; one at or before
    // the start on line 0. A number that is no reference gives zeros.
    void GetCrossRef(int i, TPoint& loc, std::uint8_t& length, std::int16_t& ref) const;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    // The next display line of p from offset, which moves past it.
    std::string WrapText(const TParagraph& p, int& offset) const;
    // The width lines are cut at: Width, but at least 1.
    int CutWidth() const;

    int LastOffset = 0;
    int LastLine = 32767;
    TParagraph* LastParagraph = nullptr;
};

extern const TStreamRec RHelpTopic;
