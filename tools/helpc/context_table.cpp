/*
 * Builds the table of help context names from a C++ header by scanning its text, not by parsing
 * the language. Read takes the text line by line, picks out lines of the form name = value and
 * hands each value to ReadValue. Faulty lines are reported and skipped, so one pass lists all of
 * them. Find then answers lookups from the map that Read filled.
 */
#include "helpc/context_table.h"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace {

// The cast matters: the character tests of cctype are undefined for negative values, which a
// signed char holding a byte above 127 would give.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void SkipBlanks(std::string_view line, std::size_t& i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
}

// A decimal or 0x hexadecimal number at i that fits 16 bits, followed only by
// a comma, blanks or a comment.
bool ReadValue(std::string_view line, std::size_t i, std::uint16_t& value) {
    int base = 10;
    if (line.substr(i, 2) == "0x" || line.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    unsigned long v = 0;
    std::size_t digits = 0;
    // Takes hexadecimal digits whatever the base, so that a stray letter is refused by the base
    // test: in 12a the a is 10, not below base 10.
    for (; i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])); ++i, ++digits) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
        const int d = c <= '9' ? c - '0' : c - 'a' + 10;
        if (d >= base)
            return false;
        v = v * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
        // Tested after every digit, so v never exceeds 0xFFFF * 16 + 15 and cannot wrap, however
        // long the number is.
        if (v > 0xFFFF)
            return false;
    }
    // Catches a missing value and a bare 0x.
    if (digits == 0)
        return false;
    SkipBlanks(line, i);
    if (i < line.size() && line[i] == ',')
        ++i;
    SkipBlanks(line, i);
    if (i < line.size() && line.substr(i, 2) != "//")
        return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

} // namespace

bool TContextTable::Read(const std::string& header, std::vector<THelpMessage>& messages) {
    // The caller's list may already hold messages; success means that this call added none.
    const std::size_t before = messages.size();
    auto refuse = [&](int line, std::string text) {
        messages.push_back({THelpMessage::HeaderFile, line, std::move(text)});
    };
    std::string text;
    if (!ReadSourceFile(header, text)) {
        refuse(0, "cannot read the help contexts");
        return false;
    }
    Numbers.clear();
    std::map<std::string, int> lines;
    int lineNo = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNo;

        std::size_t i = 0;
        SkipBlanks(line, i);
        if (line.substr(i, 2) != "hc" || i + 2 >= line.size() || !IsNameStart(line[i + 2]))
            continue;
        const std::size_t nameStart = i;
        while (i < line.size() && IsNameChar(line[i]))
            ++i;
        const std::string name(line.substr(nameStart, i - nameStart));
        SkipBlanks(line, i);
        if (i >= line.size() || line[i] != '=')
            continue;
        ++i;
        SkipBlanks(line, i);
        std::uint16_t value = 0;
        if (!ReadValue(line, i, value)) {
            refuse(lineNo, "the value of " + name + " is not a number from 0 to 65535");
            continue;
        }
        // Only names whose value was accepted get here, so a refused line does not count as a
        // first definition.
        if (auto [it, added] = lines.emplace(name, lineNo); !added) {
            refuse(lineNo,
                   name + " is defined twice (first at line " + std::to_string(it->second) + ")");
            continue;
        }
        Numbers[name] = value;
    }
    // Stays silent when a line was already refused, since that message explains the empty table.
    if (Numbers.empty() && messages.size() == before)
        refuse(0, "defines no help contexts");
    // The program's "no context" is the number of the topic shown for it.
    Numbers.emplace("hcNoContext", 0);
    return messages.size() == before;
}

std::optional<std::uint16_t> TContextTable::Find(const std::string& name) const {
    const auto it = Numbers.find(name);
    if (it == Numbers.end())
        return std::nullopt;
    return it->second;
}
