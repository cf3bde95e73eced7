#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/str.h"

// Money and string utilities shared by the reports, the date library and the input lines.
// Every operation returns a new short string and leaves its arguments alone; none touches
// the heap. Widths and counts are one byte: a caller that computes one passes its low byte.

// The characters kept in money text: the digits, the comma, the minus sign and the point.
inline constexpr std::string_view MoneyChars = "0123456789,-.";
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsMoneyChar(char c) noexcept {
    return (c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.';
}

// S repeated and cut to exactly N characters. An empty pattern gives N blanks, so that a
// column filled with it keeps its width.
Str255 DupStr(std::string_view s, std::uint8_t n);

// S right-justified with blanks in N characters; a longer S keeps its first N characters.
Str255 RightStr(std::string_view s, std::uint8_t n);

// S centred in N characters, an odd surplus blank going to the right. An S of N characters
// or more comes back unchanged: a heading longer than its line is printed whole rather than
// cut or padded out to 255 characters.
Str255 CenterStr(std::string_view s, std::uint8_t n);

// The part of S before the first Sub; S whole when Sub does not occur (or is empty).
Str255 Before(std::string_view s, std::string_view sub);

// The part of S after the first Sub; a single blank, never S and never empty, when Sub does
// not occur (or is empty). The date routines rely on the blank for a missing separator.
Str255 After(std::string_view s, std::string_view sub);

// Before and After as views into S (After's blank is a constant), for callers that cut a
// text into parts and keep them, as the date routines do.
std::string_view BeforeView(std::string_view s, std::string_view sub);
std::string_view AfterView(std::string_view s, std::string_view sub);

// The money text of a text that holds a number: characters outside MoneyChars dropped, a
// point and at least two decimals (more are kept, nothing is rounded), and a comma before
// each group of three integer digits: "       1234.5" gives "1,234.50", "" gives ".00".
Str255 DollarStr(std::string_view s);

// The value of a money text: the first 12 characters, commas removed, read by the standard
// decimal conversion. An unreadable text, a trailing blank included, gives 0.
double Dollar(std::string_view s);

// Texts of any length, for messages and names rather than fields.

// Whether two texts are equal with a to z taken for A to Z.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The text without the blanks at either end.
std::string_view Trimmed(std::string_view s);

// The value of a hexadecimal digit in either case, -1 for any other
// character.
int HexDigitValue(char c);

// A count with a comma before each group of three digits: 16,380.
std::string CountText(long long n);

// Blanks run together as one, none at the ends: the messages of the input
// lines pad their numbers.
std::string Squeezed(std::string_view s);
