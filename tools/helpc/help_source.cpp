/*
 * Turns the text of one help source into topics with their paragraphs and cross references. Parse
 * cuts the text into lines and Line sorts them by kind; text lines are converted to code page 437
 * before Content looks for references and joins them to the open paragraph. Closed paragraphs
 * collect in Topic, which EndTopic moves to Topics. TopicLength counts the closed paragraphs, so
 * every paragraph has to go through AddParagraph or later reference offsets would be wrong. Faults
 * only add messages, and parsing continues.
 */
#include "helpc/help_source.h"

#include "platform/cp437.h"

#include <cstdio>
#include <utility>

namespace {

// Limits of the topic record: Offset is 16-bit signed, Size 16-bit unsigned.
constexpr std::size_t MaxOffset = 32767;
// This and the limits below are checked without cutting anything off: the message is what stops
// CompileHelp from writing, so its narrowing casts never meet a larger size.
constexpr std::size_t MaxParagraph = 65535;
// The longest text that TSourceRef::Length, an 8-bit field, can count.
constexpr std::size_t MaxRefText = 255;
constexpr std::size_t MaxRefs = 10000;
constexpr std::size_t MaxParagraphs = 32767;
// The byte that ends a display line inside a paragraph.
constexpr char LineBreak = '\r';

std::string CodePoint(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
    return buf;
}

// Returns a view into the caller's characters, so it must not outlive them. Only spaces are
// removed, not tabs.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

// Contexts and Messages are kept by reference and must outlive this object.
THelpSource::THelpSource(const TContextTable& contexts, int file,
                         std::vector<THelpMessage>& messages)
    : Contexts(contexts), File(file), Messages(messages) {}

void THelpSource::Parse(std::string_view text) {
    // An editor's byte order mark is no text of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    LineNo = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; then there is no separator to remove as well.
        text.remove_prefix(end < text.size() ? end + 1 : end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++LineNo;
        Line(line);
    }
    // No .topic line follows the last topic, so it is finished here.
    EndTopic();
}

void THelpSource::Line(std::string_view raw) {
    // Tested on the raw line, so a # after a leading blank is ordinary text.
    if (!raw.empty() && raw.front() == '#')
        return;
    while (!raw.empty() && raw.back() == ' ')
        raw.remove_suffix(1);
    if (raw.empty()) {
        Blank();
        return;
    }
    // The seventh character is checked so that a word such as .topics stays text.
    if (raw.substr(0, 6) == ".topic" && (raw.size() == 6 || raw[6] == ' ')) {
        StartTopic(raw.substr(6));
        return;
    }
    if (!InTopic) {
        // The rest of such a run is the same fault; one message names it.
        if (!ReportedStray)
            Refuse("text before the first .topic");
        ReportedStray = true;
        return;
    }
    Content(ToCp437(raw));
}

std::string THelpSource::ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        char32_t u = 0;
        // The loop has no step of its own: DecodeUtf8 must advance i on failure too, or the same
        // byte would be read forever.
        if (!DecodeUtf8(utf8, i, u)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(utf8[start]));
            Refuse(std::string("byte ") + buf + " is not valid UTF-8");
            continue;
        }
        const std::string shown(utf8.substr(start, i - start));
        const int b = UnicodeToCp437(u);
        // Control characters are sorted out by code point first. The line break test therefore
        // concerns printable characters whose code page 437 byte is 13, such as the note sign
        // U+266A.
        if (u < 0x20 || u == 0x7F)
            Refuse("control character " + CodePoint(u));
        else if (b < 0)
            Refuse("character '" + shown + "' (" + CodePoint(u) + ") is not in code page 437");
        else if (b == LineBreak)
            Refuse("character '" + shown + "' (" + CodePoint(u) +
                   ") is the help file's line break and cannot be shown");
        else
            out += static_cast<char>(b);
    }
    return out;
}

void THelpSource::StartTopic(std::string_view rest) {
    // The previous topic has to be stored before Topic is reset. InTopic is set even if the name
    // is refused below, so the text that follows is still checked instead of being reported as
    // stray.
    EndTopic();
    InTopic = true;
    Topic = {};
    Topic.Line = LineNo;
    TopicLength = 0;

    const std::string_view name = Trim(rest);
    if (name.empty()) {
        Refuse(".topic needs a help context name");
        return;
    }
    if (name.find(' ') != std::string_view::npos) {
        Refuse(".topic takes one help context name");
        return;
    }
    Topic.Name = name;
    // 0xFFFF also lies above MaxTopic, so it is tested first to get its own message.
    const auto number = Contexts.Find(Topic.Name);
    if (!number)
        Refuse("unknown help context " + Topic.Name);
    else if (*number == 0xFFFF)
        Refuse(Topic.Name + " is the help window itself and has no topic");
    else if (*number > MaxTopic)
        Refuse(Topic.Name + " (" + std::to_string(*number) + ") is beyond the highest topic " +
               std::to_string(MaxTopic));
    else {
        Topic.Number = *number;
        Topic.Kept = true;
    }
}

void THelpSource::EndTopic() {
    if (!InTopic)
        return;
    CloseParagraph();
    // Blank lines at the end of a topic show nothing.
    PendingBlank = false;
    // Reported at the topic's own line, because LineNo has already moved on to the next .topic
    // line or the end of the file.
    if (Topic.Refs.size() > MaxRefs)
        Refuse(Topic.Line, "topic with more than " + std::to_string(MaxRefs) + " cross references");
    if (Topic.Paragraphs.size() > MaxParagraphs)
        Refuse(Topic.Line, "topic with more than " + std::to_string(MaxParagraphs) + " paragraphs");
    Topics.push_back(std::move(Topic));
    Topic = {};
}

void THelpSource::Blank() {
    if (!InTopic)
        return;
    CloseParagraph();
    // Blank lines right after .topic show nothing; several count as one.
    if (!Topic.Paragraphs.empty())
        PendingBlank = true;
}

void THelpSource::Content(const std::string& line) {
    const bool wrap = line.front() != ' ';
    // The text as shown, with the cross references found in it: position in
    // the shown text, length, name, number.
    std::string shown;
    // Positions are relative to this line until the paragraph it joins is settled further down;
    // only then can they become topic offsets.
    std::vector<std::pair<std::size_t, TSourceRef>> refs;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        // A doubled brace stands for one literal brace and is tested first, before a single one
        // can open a reference.
        if ((c == '{' || c == '}') && i + 1 < line.size() && line[i + 1] == c) {
            shown += c;
            i += 2;
            continue;
        }
        if (c == '}') {
            Refuse("'}' without '{'");
            ++i;
            continue;
        }
        if (c != '{') {
            shown += c;
            ++i;
            continue;
        }
        const std::size_t close = line.find_first_of("{}", i + 1);
        if (close == std::string::npos || line[close] == '{') {
            Refuse("unclosed '{'");
            // Whatever follows is read on as text, so that its own faults show.
            ++i;
            continue;
        }
        const std::string_view inside(line.data() + i + 1, close - i - 1);
        i = close + 1;
        // The last colon separates text and name, so the text may hold colons itself: {Note:
        // files:hcFiles} shows "Note: files" and leads to hcFiles. Without a colon the name stays
        // empty and is refused.
        const std::size_t colon = inside.rfind(':');
        const std::string_view text =
            colon == std::string_view::npos ? inside : inside.substr(0, colon);
        const std::string name(colon == std::string_view::npos ? std::string_view{}
                                                               : Trim(inside.substr(colon + 1)));
        const std::size_t at = shown.size();
        // Added before the checks, so a refused reference still counts in the line's length and in
        // the positions of later ones.
        shown += text;
        if (name.empty()) {
            Refuse("cross reference names no topic");
            continue;
        }
        if (text.empty()) {
            Refuse("cross reference with empty text");
            continue;
        }
        if (text.size() > MaxRefText) {
            Refuse("cross reference text of " + std::to_string(text.size()) +
                   " characters (at most " + std::to_string(MaxRefText) + ")");
            continue;
        }
        const auto number = Contexts.Find(name);
        if (!number) {
            Refuse("unknown help context " + name + " in a cross reference");
            continue;
        }
        refs.push_back({at, {name, *number, LineNo, 0, static_cast<std::uint8_t>(text.size())}});
    }
    // Measures the text as shown, without the braces and names of references.
    if (!wrap && shown.size() > MaxUnwrapped)
        Refuse("unwrapped line of " + std::to_string(shown.size()) + " characters (at most " +
               std::to_string(MaxUnwrapped) + ")");

    // A line continues the open paragraph only if both are wrapped or both are not. Otherwise a
    // new one starts, preceded by a line break paragraph if blank lines came between.
    if (ParagraphOpen && Paragraph.Wrap == wrap && !PendingBlank) {
        Paragraph.Text += wrap ? ' ' : LineBreak;
    } else {
        CloseParagraph();
        if (PendingBlank)
            AddParagraph({false, std::string(1, LineBreak)});
        PendingBlank = false;
        ParagraphOpen = true;
        Paragraph = {wrap, {}};
        ParagraphLine = LineNo;
    }
    // Must be taken after the separator or blank paragraph was added and before shown is. With
    // "Hello", a blank line and "See {here:hcX}", the closed text is 5 + 1 characters and the
    // reference stands at 4, so its offset is 6 + 0 + 4 + 1 = 11.
    const std::size_t base = TopicLength + Paragraph.Text.size();
    for (auto& [at, r] : refs) {
        const std::size_t offset = base + at + 1;
        if (offset > MaxOffset) {
            Refuse("cross reference beyond character " + std::to_string(MaxOffset) +
                   " of its topic");
            continue;
        }
        r.Offset = static_cast<std::int16_t>(offset);
        Topic.Refs.push_back(std::move(r));
    }
    Paragraph.Text += shown;
}

void THelpSource::CloseParagraph() {
    if (!ParagraphOpen)
        return;
    ParagraphOpen = false;
    // Reported at the line that opened the paragraph, since the fault is noticed only at its end.
    if (Paragraph.Text.size() > MaxParagraph)
        Refuse(ParagraphLine,
               "paragraph of more than " + std::to_string(MaxParagraph) + " characters");
    AddParagraph(std::move(Paragraph));
    Paragraph = {};
}

void THelpSource::AddParagraph(TSourceParagraph p) {
    TopicLength += p.Text.size();
    Topic.Paragraphs.push_back(std::move(p));
}
