#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// The standard decimal conversion: numbers read from text and written back as text.
//
// Reading, in the manner of the classic Val procedure. Leading blanks (the character 32 only)
// are skipped. An integer is an optional sign and decimal digits, or an optional sign, "$" and
// hexadecimal digits (either case). A real is an optional sign, digits with an optional
// decimal point and fraction digits (at least one digit in all, so "5." and ".5" read, "."
// does not), and an optional exponent: E or e, an optional sign and at least one digit.
// A real has no hexadecimal form. Any other character, a trailing blank included, makes the
// text unreadable: the result is then 0 and Code receives the 1-based position of the first
// character that does not fit, or length + 1 when the text ends too early (an empty text, a
// lone sign, "$", "1e"). Code is 0 when the whole text was read.
//
// An integer must fit 32 bits: a decimal value outside -2147483648..2147483647 is unreadable
// at the digit that overflows. A hexadecimal number gives its 32-bit pattern ("$FFFFFFFF" is
// -1); a ninth significant hex digit is unreadable. A real beyond the range of double is
// unreadable with Code = length + 1; one too small for it reads as 0.
std::int32_t ValInt(std::string_view s, int& code);
std::int32_t ValInt(std::string_view s);
double ValReal(std::string_view s, int& code);
double ValReal(std::string_view s);

// A decimal text cut once into the parts of the real grammar above, for ValReal and for
// ReadMoney, which each make their own value of them: leading blanks (char 32) skipped, an
// optional sign, the whole digits, an optional point and its decimals, an optional
// exponent. The digits are views into the text; only the exponent is read, held to
// +-ExponentLimit, past which any value is as far out of range. The scan stops at the first
// character that does not fit.
struct TDecimalScan {
    static constexpr long ExponentLimit = 100000;

    bool Negative = false;
    std::size_t Start = 0; // where the number begins, after the blanks and the sign
    std::string_view Whole;
    std::string_view Decimals;
    long Exponent = 0;
    std::size_t End = 0;   // where the scan stopped: the length, or a character that does not fit
    bool Complete = false; // the whole text is a real: digits, and an exponent's digits too

    // The Code of the standard conversion: 0, or the 1-based position where it stopped.
    int Code() const { return Complete ? 0 : static_cast<int>(End) + 1; }
};
TDecimalScan ScanDecimal(std::string_view s);

// A written number: at most 255 bytes held inline, so writing never touches the heap.
class TNumText {
public:
    static constexpr std::size_t Capacity = 255;

    constexpr std::size_t size() const noexcept { return Len; }
    constexpr bool empty() const noexcept { return Len == 0; }
    constexpr const char* data() const noexcept { return Data; }
    constexpr std::string_view View() const noexcept { return {Data, Len}; }
    constexpr operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }

    friend constexpr bool operator==(const TNumText& a, std::string_view b) noexcept {
        return a.View() == b;
    }
    friend std::ostream& operator<<(std::ostream& os, const TNumText& t) { return os << t.View(); }

private:
    friend TNumText IntStr(std::int64_t value, int width);
    friend TNumText RealStr(double value, int width, int decimals);
    void Assign(std::string_view digits, int width);

    char Data[Capacity];
    std::uint8_t Len = 0;
};

// An integer in decimal without leading zeros ("-" for a negative one), right-justified
// with blanks in Width characters; a longer text is never cut (Width is limited to 255).
TNumText IntStr(std::int64_t value, int width = 0);

// A real in fixed point with Decimals digits after the point (none and no point for 0),
// right-justified with blanks in Width characters. Rounding is to the nearest, judged on the
// exact binary value; a value exactly halfway goes away from zero, as the historic runtime
// did: 2.5 gives "3", 0.125 with 2 decimals "0.13", -0.5 gives "-1". 1.005 is really
// 1.00499999999999989..., so with 2 decimals it gives "1.00". A result that rounds to zero
// has no minus sign. Decimals is limited to 0..64 and Width to 0..255; a text longer than 255
// bytes (only beyond 1e250) loses its end. Infinities and NaN are written INF, -INF, NAN.
TNumText RealStr(double value, int width, int decimals);
