#include "util/decimal.h"
#include "util/str_util.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The leading blanks and the sign that both grammars begin with; the index after them.
std::size_t SkipSign(std::string_view s, bool& negative) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    return i;
}

// The digits that follow Pos; Pos moves past them.
std::string_view TakeDigits(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && IsDigit(s[pos]))
        ++pos;
    return s.substr(start, pos - start);
}

// Code for an error at 0-based index i: its 1-based position, which is length + 1 at the end.
int ErrorAt(std::size_t i) { return static_cast<int>(i) + 1; }

// True when rounding Value to Decimals places meets an exact tie. Value is odd * 2^e2, and
// Value * 10^d = odd * 5^d * 2^(e2 + d) has the fraction one half exactly when e2 + d = -1.
bool IsHalfway(double value, int decimals) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(std::fabs(value));
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int e2 = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        e2 = biased - 1075;
    }
    if (mantissa == 0)
        return false;
    e2 += std::countr_zero(mantissa);
    return e2 == -(decimals + 1);
}

} // namespace

TDecimalScan ScanDecimal(std::string_view s) {
    TDecimalScan scan;
    std::size_t i = SkipSign(s, scan.Negative);
    scan.Start = i;
    scan.Whole = TakeDigits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        scan.Decimals = TakeDigits(s, i);
    }
    scan.End = i;
    if (scan.Whole.empty() && scan.Decimals.empty())
        return scan;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        const std::string_view digits = TakeDigits(s, i);
        scan.End = i;
        if (digits.empty())
            return scan;
        for (const char c : digits)
            scan.Exponent = std::min(scan.Exponent * 10 + (c - '0'), TDecimalScan::ExponentLimit);
        if (negativeExponent)
            scan.Exponent = -scan.Exponent;
    }
    scan.End = i;
    scan.Complete = i == s.size();
    return scan;
}

std::int32_t ValInt(std::string_view s, int& code) {
    bool negative = false;
    std::size_t i = SkipSign(s, negative);
    const bool hex = i < s.size() && s[i] == '$';
    if (hex)
        ++i;
    if (i == s.size()) {
        code = ErrorAt(i);
        return 0;
    }

    // Decimal magnitudes are held to 2^31; hexadecimal ones to 32 bits.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = hex ? HexDigitValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
        if (digit < 0 || (magnitude = magnitude * (hex ? 16 : 10) + digit) > limit) {
            code = ErrorAt(i);
            return 0;
        }
    }
    code = 0;
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

std::int32_t ValInt(std::string_view s) {
    int code = 0;
    return ValInt(s, code);
}

double ValReal(std::string_view s, int& code) {
    const TDecimalScan scan = ScanDecimal(s);
    code = scan.Code();
    if (!scan.Complete)
        return 0.0;

    // The decimal exponent of the leading significant digit tells overflow from underflow
    // should the value not fit a double.
    long magnitudeEstimate = 0;
    if (const std::size_t lead = scan.Whole.find_first_not_of('0'); lead != std::string_view::npos)
        magnitudeEstimate = static_cast<long>(scan.Whole.size() - lead) - 1;
    else if (const std::size_t place = scan.Decimals.find_first_not_of('0');
             place != std::string_view::npos)
        magnitudeEstimate = -static_cast<long>(place) - 1;
    magnitudeEstimate += scan.Exponent;

    double value = 0.0;
    const auto result = std::from_chars(s.data() + scan.Start, s.data() + s.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitudeEstimate > 0) {
            code = ErrorAt(s.size());
            return 0.0;
        }
        value = 0.0;
    }
    return scan.Negative ? -value : value;
}

double ValReal(std::string_view s) {
    int code = 0;
    return ValReal(s, code);
}

void TNumText::Assign(std::string_view digits, int width) {
    const std::size_t w = static_cast<std::size_t>(std::clamp(width, 0, int{Capacity}));
    const std::size_t pad = digits.size() < w ? w - digits.size() : 0;
    const std::size_t kept = std::min(digits.size(), Capacity - pad);
    std::memset(Data, ' ', pad);
    std::memcpy(Data + pad, digits.data(), kept);
    Len = static_cast<std::uint8_t>(pad + kept);
}

TNumText IntStr(std::int64_t value, int width) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    TNumText text;
    text.Assign(std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)), width);
    return text;
}

TNumText RealStr(double value, int width, int decimals) {
    TNumText text;
    if (!std::isfinite(value)) {
        text.Assign(std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
        return text;
    }
    decimals = std::clamp(decimals, 0, 64);
    // to_chars rounds a tie to even; the next double away from zero rounds it away instead.
    if (IsHalfway(value, decimals))
        value =
            std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));

    char buf[400]; // 309 integer digits, sign, point and 64 decimals at most
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string_view digits(buf, static_cast<std::size_t>(result.ptr - buf));
    if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string_view::npos)
        digits.remove_prefix(1);
    text.Assign(digits, width);
    return text;
}
