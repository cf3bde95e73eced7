#include "util/money.h"

#include "util/decimal.h"
#include "util/str_util.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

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

// The cents of an amount in the shape the program stores: blanks, a sign, integer digits
// (commas among them when Commas is set, which the reader would have removed), a point and
// two decimals, "1,234.50". Nullopt for any other text, which the full reader then takes:
// the shape is read here without a scan, a copy or a product of 128 bits per digit.
std::optional<TMoney> ReadPlainAmount(std::string_view s, bool commas) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (n < i + 3 || s[n - 3] != '.')
        return std::nullopt;
    // Seventeen integer digits and the two decimals fit 64 bits; more take the full reader.
    constexpr std::size_t MaxDigits = 17;
    std::uint64_t cents = 0;
    std::size_t digits = 0;
    // Too many digits wrap the number around, and are refused after it.
    for (; i < n - 3; ++i) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(s[i])) - '0';
        if (d <= 9) {
            cents = cents * 10 + d;
            ++digits;
        } else if (s[i] != ',' || !commas) {
            return std::nullopt;
        }
    }
    if (digits > MaxDigits)
        return std::nullopt;
    const char d1 = s[n - 2];
    const char d2 = s[n - 1];
    if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9')
        return std::nullopt;
    cents = cents * 100 + static_cast<std::uint64_t>((d1 - '0') * 10 + (d2 - '0'));
    const Units units = static_cast<Units>(cents) * TMoney::UnitsPerCent;
    return TMoney::FromUnits(negative ? -units : units);
}

} // namespace

TMoney TMoney::FromCents(std::int64_t cents) noexcept { return FromUnits(cents * UnitsPerCent); }

Str255 TMoney::Text() const {
    const bool negative = Value < 0;
    const Units magnitude = negative ? -Value : Value;
    // Every amount a receipt can hold, and the sums of most reports, fit 64 bits of units,
    // whose division costs a fraction of the 128-bit one.
    Units cents;
    if (magnitude <= static_cast<Units>(UINT64_MAX)) {
        const auto m = static_cast<std::uint64_t>(magnitude);
        constexpr auto perCent = static_cast<std::uint64_t>(UnitsPerCent);
        cents = m / perCent + (m % perCent >= perCent / 2 ? 1 : 0);
    } else {
        cents = magnitude / UnitsPerCent + (magnitude % UnitsPerCent >= UnitsPerCent / 2 ? 1 : 0);
    }
    // An amount that rounds to no cents has no sign.
    const bool minus = negative && cents != 0;

    // The digits are written from the last, two decimals and at least one integer digit;
    // once fewer than 2^64 cents are left, in 64 bits.
    char buf[48];
    std::size_t len = 0;
    int place = 0;
    for (; cents > static_cast<Units>(UINT64_MAX); ++place) {
        if (place == 2)
            buf[len++] = '.';
        buf[len++] = static_cast<char>('0' + static_cast<int>(cents % 10));
        cents /= 10;
    }
    for (auto c = static_cast<std::uint64_t>(cents); place < 3 || c != 0; ++place) {
        if (place == 2)
            buf[len++] = '.';
        buf[len++] = static_cast<char>('0' + static_cast<int>(c % 10));
        c /= 10;
    }
    if (minus)
        buf[len++] = '-';
    std::reverse(buf, buf + len);
    return Str255(std::string_view(buf, len));
}

std::optional<TMoney> ReadMoney(std::string_view s) {
    if (const std::optional<TMoney> plain = ReadPlainAmount(s, false))
        return plain;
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

std::optional<TMoney> ReadAmount(std::string_view s) {
    if (const std::optional<TMoney> plain = ReadPlainAmount(s, true))
        return plain;
    std::string digits(s);
    std::erase(digits, ',');
    return ReadMoney(digits);
}

TMoney DollarMoney(std::string_view s) { return ReadAmount(s.substr(0, 12)).value_or(TMoney{}); }

Str255 MoneyStr(TMoney m) { return DollarStr(m.Text()); }
