#pragma once

#include "ui/views/view.h"

#include <string>
#include <string_view>

// A one-line text field. The text scrolls inside the field to keep the
// cursor in sight; arrows at either end show where text is hidden.
//
// Keys, with Shift extending the selection from where the cursor was:
//   Left, Right, Home, End      move the cursor
//   Ctrl-Left, Ctrl-Right       move by words
//   Backspace, Del              delete the selection, or one character
//   Ctrl-Backspace              delete the selection, or the word before
//   Ins                         switch between insert and overwrite
//   a printable character       replace the selection, or insert (overwrite)
// A click places the cursor, a drag selects, a double click selects all.
// Gaining the focus selects all, so the first typed key replaces the text.
class TInputLine : public TView {
public:
    // The length byte of the data record limits a line to 255 characters.
    static constexpr int MaxLimit = 255;

    TInputLine(const TRect& bounds, int maxLen);
    explicit TInputLine(TStream& s);

    // The text in code page 437, at most MaxLen characters.
    std::string Data;
    int MaxLen;
    int CurPos = 0;
    int FirstPos = 0;
    // The selection is the characters from SelStart up to SelEnd; none when
    // they are equal.
    int SelStart = 0;
    int SelEnd = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    const TPalette* GetPalette() const override;
    bool Valid(std::uint16_t command) override;

    // The data record holds MaxLen + 1 bytes: the length, the characters,
    // then zeros.
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    // Selects the whole text with the cursor after it, or drops the
    // selection and puts the cursor at the start.
    void SelectAll(bool enable);

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

protected:
    // Writes text to the data record as GetData does, cut to MaxLen.
    void PutText(void* rec, std::string_view text);
    // Puts c in at the cursor as a typed key does: it replaces the
    // selection, or in overwrite mode the character under the cursor.
    // False when the line is full.
    bool TypeChar(unsigned char c);
    // Types each character of a pasted text up to the first line break,
    // leaving out control characters, until the line is full.
    void Paste(std::string_view text);

private:
    int Len() const { return static_cast<int>(Data.size()); }
    // The columns between the two arrow columns.
    int TextWidth() const;
    bool HasSelection() const { return SelStart < SelEnd; }
    void DeleteSelection();
    // Moves the cursor; with extend the selection runs from where the
    // selection was anchored (or the cursor was) to the new place.
    void MoveCursor(int pos, bool extend);
    int PrevWord(int pos) const;
    int NextWord(int pos) const;
    // Scrolls so that the cursor is in sight and no more of the field than
    // needed stays empty.
    void AdjustFirstPos();
    bool HandleKey(const TEvent& event);
    void TrackMouse(TEvent& event);
};

extern const TStreamRec RInputLine;
