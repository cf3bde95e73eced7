#include "util/csv.h"

#include <array>
#include <utility>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Byte classes for the scanning loops, so that each byte of plain text costs one lookup.
enum : unsigned char { chData = 0, chComma = 1, chQuote = 2, chLineEnd = 3 };

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> c{};
    c[static_cast<unsigned char>(',')] = chComma;
    c[static_cast<unsigned char>('"')] = chQuote;
    c[static_cast<unsigned char>('\r')] = chLineEnd;
    c[static_cast<unsigned char>('\n')] = chLineEnd;
    return c;
}
constexpr std::array<unsigned char, 256> Classes = MakeClasses();

unsigned char ClassOf(char c) { return Classes[static_cast<unsigned char>(c)]; }

bool NeedsQuotes(std::string_view field) {
    for (const char c : field)
        if (ClassOf(c) != chData)
            return true;
    return false;
}

} // namespace

TCsvReader::TCsvReader(std::string_view text) : Text(text) {
    if (Text.starts_with(Bom))
        Pos = Bom.size();
}

std::size_t TCsvReader::LineEndAt(std::size_t pos) const {
    if (pos >= Text.size())
        return 0;
    if (Text[pos] == '\n')
        return 1;
    if (Text[pos] == '\r')
        return pos + 1 < Text.size() && Text[pos + 1] == '\n' ? 2 : 1;
    return 0;
}

TCsvReader::TResult TCsvReader::Next(TCsvRecord& rec) {
    // Empty lines hold no record; Pos is always at the start of a line here.
    while (const std::size_t n = LineEndAt(Pos)) {
        Pos += n;
        ++Line;
    }
    if (Pos >= Text.size())
        return TResult::End;

    const int startLine = Line;
    std::size_t count = 0;
    for (;;) {
        if (count == Fields.size())
            Fields.emplace_back();
        std::string& field = Fields[count++];
        field.clear();
        if (Pos < Text.size() && Text[Pos] == '"') {
            if (!ReadQuoted(field))
                return Fail(startLine, "a quoted field that is never closed");
            if (Pos < Text.size() && ClassOf(Text[Pos]) != chComma &&
                ClassOf(Text[Pos]) != chLineEnd)
                return Fail(startLine, "text after a closing quote");
        } else if (!ReadPlain(field)) {
            return Fail(startLine, "a quote inside an unquoted field");
        }
        // Pos is now at a comma, a line end or the end of the text.
        if (Pos < Text.size() && Text[Pos] == ',') {
            ++Pos;
            continue;
        }
        if (const std::size_t n = LineEndAt(Pos)) {
            Pos += n;
            ++Line;
        }
        break;
    }

    // The fields swap places with the caller's, whose strings are reused next time.
    rec.Fields.swap(Fields);
    rec.Fields.resize(count);
    rec.Line = startLine;
    return TResult::Record;
}

bool TCsvReader::ReadPlain(std::string& field) {
    // Local pointers keep the scan in registers; Pos is written back once.
    const char* const start = Text.data() + Pos;
    const char* const end = Text.data() + Text.size();
    const char* p = start;
    while (p != end && ClassOf(*p) == chData)
        ++p;
    Pos = static_cast<std::size_t>(p - Text.data());
    if (p != end && *p == '"')
        return false;
    field.assign(start, p);
    return true;
}

bool TCsvReader::ReadQuoted(std::string& field) {
    const char* const end = Text.data() + Text.size();
    const char* p = Text.data() + Pos + 1; // Past the opening quote.
    const char* run = p;
    int lines = 0;
    while (p != end) {
        const unsigned char cls = ClassOf(*p);
        if (cls == chQuote) {
            field.append(run, p);
            if (p + 1 != end && p[1] == '"') {
                // A doubled quote is one quote of the field; the run goes on after it.
                run = p + 1;
                p += 2;
                continue;
            }
            Pos = static_cast<std::size_t>(p + 1 - Text.data()); // Past the closing quote.
            Line += lines;
            return true;
        }
        // A quoted line break stays in the field but still counts as a line: LF always,
        // CR only when no LF follows it.
        if (cls == chLineEnd && (*p == '\n' || p + 1 == end || p[1] != '\n'))
            ++lines;
        ++p;
    }
    Pos = Text.size();
    Line += lines;
    return false;
}

TCsvReader::TResult TCsvReader::Fail(int startLine, const char* message) {
    LastError.Line = startLine;
    LastError.Message = message;
    while (Pos < Text.size() && ClassOf(Text[Pos]) != chLineEnd)
        ++Pos;
    if (const std::size_t n = LineEndAt(Pos)) {
        Pos += n;
        ++Line;
    }
    return TResult::Bad;
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field) && !(out.empty() && field.starts_with(Bom))) {
        out.append(field);
        return;
    }
    out.reserve(out.size() + field.size() + 2);
    out += '"';
    std::size_t start = 0;
    for (std::size_t q = field.find('"'); q != std::string_view::npos; q = field.find('"', start)) {
        // The run up to and including the quote, then the quote once more.
        out.append(field.substr(start, q + 1 - start));
        out += '"';
        start = q + 1;
    }
    out.append(field.substr(start));
    out += '"';
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
    if (fields.size() == 1 && fields.front().empty()) {
        out += "\"\"";
    } else {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendCsvField(out, fields[i]);
        }
    }
    out += "\r\n";
}
