#pragma once

#include "helpc/context_table.h"
#include "helpc/help_message.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A cross reference as the source gives it: the topic it leads to (found by
// name, not yet known to be defined) and where its text stands.
struct TSourceRef {
    std::string Name;
    std::uint16_t Topic = 0;
    int Line = 0;
    std::int16_t Offset = 0; // from 1, across the topic's paragraphs
    std::uint8_t Length = 0;
};

// A paragraph as the help file stores it: code page 437 text in which a
// carriage return ends a display line.
struct TSourceParagraph {
    bool Wrap = false;
    std::string Text;
};

struct TSourceTopic {
    std::string Name;
    std::uint16_t Number = 0;
    int Line = 0; // of its .topic line
    // False when the .topic line was refused: its cross references are
    // still checked, but it is no topic of the help file.
    bool Kept = false;
    std::vector<TSourceParagraph> Paragraphs;
    std::vector<TSourceRef> Refs;
};

// One help source file turned into topics. Every fault is added to the
// messages and parsing goes on, so that one run names all of them.
//
// A line is, by its first character: '#' a comment (passed over, it does not
// end a paragraph); none or only blanks a blank line; ".topic" the start of a
// topic; a blank an unwrapped line; anything else a wrapped line. Trailing
// blanks of a line are dropped.
class THelpSource {
public:
    THelpSource(const TContextTable& contexts, int file, std::vector<THelpMessage>& messages);

    // Parses the UTF-8 text of the whole file.
    void Parse(std::string_view text);

    // Every topic of the file in order, those not kept included.
    std::vector<TSourceTopic> Topics;

    // An unwrapped line holds at most this many characters as shown.
    static constexpr std::size_t MaxUnwrapped = 78;
    // The highest topic number a help file's index can hold.
    static constexpr std::uint16_t MaxTopic = 16380;

private:
    void Line(std::string_view raw);
    void StartTopic(std::string_view raw);
    void EndTopic();
    void Content(const std::string& line);
    void Blank();
    void CloseParagraph();
    void AddParagraph(TSourceParagraph p);
    // The line as code page 437; characters that cannot be converted are
    // refused and left out.
    std::string ToCp437(std::string_view utf8);
    void Refuse(std::string text) { Messages.push_back({File, LineNo, std::move(text)}); }
    void Refuse(int line, std::string text) { Messages.push_back({File, line, std::move(text)}); }

    const TContextTable& Contexts;
    const int File;
    std::vector<THelpMessage>& Messages;

    int LineNo = 0;
    bool InTopic = false;
    bool ReportedStray = false;
    TSourceTopic Topic;
    std::size_t TopicLength = 0; // text bytes of the topic's closed paragraphs
    bool ParagraphOpen = false;
    TSourceParagraph Paragraph;
    int ParagraphLine = 0;
    bool PendingBlank = false;
};
