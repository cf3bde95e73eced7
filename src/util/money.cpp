#include "util/money.h"

#include "util/decimal.h"
#include "util/str_util.h"

#include <cstddef>

namespace {

using Units = TMoney::Units;

// Amounts of 1e20 dollars or more are not read: 10^30 units.
constexpr int LimitDigits = 30;

constexpr Units Pow10(int n) {
    Units p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The mantissa digits of a real, the point left out: the integer digits, then the fraction's.
class TDigits {
public:
    TDigits(std::string_view intPart, std::string_view fracPart) : Int(intPart), Frac(fracPart) {}

    std::size_t size() const { return Int.size() + Frac.size(); }
    char operator[](std::size_t j) const { return j < Int.size() ? Int[j] : Frac[j - Int.size()]; }

private:
    std::string_view Int, Frac;
};

// The whole number of the Count digits from First, Count at most LimitDigits.
Units Number(const TDigits& d, std::size_t first, std::size_t count) {
    Units n = 0;
    for (std::size_t j = first; j < first + count; ++j)
        n = n * 10 + (d[j] - '0');
    return n;
}

// Units of the digits times 10^Shift, rounded half away from zero at the units; nullopt
// when the result reaches 10^LimitDigits.
std::optional<Units> Scaled(const TDigits& d, long long shift) {
    std::size_t first = 0;
    while (first < d.size() && d[first] == '0')
        ++first;
    if (first == d.size())
        return Units{0};
    // The significant digits number Count: the value lies in [10^(Count-1), 10^Count)
    // times 10^Shift.
    const auto count = static_cast<long long>(d.size() - first);
    if (count - 1 + shift >= LimitDigits)
        return std::nullopt;
    Units n = 0;
    if (shift >= 0) {
        n = Number(d, first, static_cast<std::size_t>(count)) * Pow10(static_cast<int>(shift));
    } else {
        // The digits below the units are dropped; the first of them decides the rounding.
        const long long kept = count + shift;
        if (kept >= 0) {
            n = Number(d, first, static_cast<std::size_t>(kept));
            if (d[first + static_cast<std::size_t>(kept)] >= '5')
                ++n;
        }
    }
    if (n >= Pow10(LimitDigits))
        return std::nullopt;
    return n;
}

} // namespace

TMoney TMoney::FromCents(std::int64_t cents) noexcept { return FromUnits(cents * UnitsPerCent); }

Str255 TMoney::Text() const {
    const bool negative = Value < 0;
    const Units magnitude = negative ? -Value : Value;
    Units cents = magnitude / UnitsPerCent;
    if (magnitude % UnitsPerCent >= UnitsPerCent / 2)
        ++cents;
    // An amount that rounds to no cents has no sign.
    const bool minus = negative && cents != 0;

    // The digits are written from the last, two decimals and at least one integer digit.
    char buf[48];
    std::size_t len = 0;
    for (int place = 0; place < 3 || cents != 0; ++place) {
        if (place == 2)
            buf[len++] = '.';
        buf[len++] = static_cast<char>('0' + static_cast<int>(cents % 10));
        cents /= 10;
    }
    Str255 text;
    if (minus)
        text += '-';
    while (len > 0)
        text += buf[--len];
    return text;
}

std::optional<TMoney> ReadMoney(std::string_view s) {
    const TDecimalScan scan = ScanDecimal(s);
    if (!scan.Complete)
        return std::nullopt;
    // The digits as a whole number are worth 10^(exponent - decimals) dollars each.
    const long long shift = scan.Exponent - static_cast<long long>(scan.Decimals.size()) + 10;
    const std::optional<Units> units = Scaled(TDigits(scan.Whole, scan.Decimals), shift);
    if (!units)
        return std::nullopt;
    return TMoney::FromUnits(scan.Negative ? -*units : *units);
}

TMoney DollarMoney(std::string_view s) {
    // A short text on the stack: money texts are 12 characters at most.
    TStr<12> t;
    for (const char c : s.substr(0, 12))
        if (c != ',')
            t += c;
    return ReadMoney(t).value_or(TMoney{});
}

Str255 MoneyStr(TMoney m) { return DollarStr(m.Text()); }
