#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "util/str.h"

// An amount of money held exactly, in units of 10^-10 dollars (a signed __int128), so
// that every money text of up to 12 characters is held without loss and sums of any
// number of receipts cannot overflow. The reports add amounts read from money texts: sums
// of binary reals drift, and a drawer that balances would print "Over 0.00".
class TMoney {
public:
    using Units = __int128;
    static constexpr Units UnitsPerDollar = 10'000'000'000;
    static constexpr Units UnitsPerCent = UnitsPerDollar / 100;

    constexpr TMoney() = default;
    static constexpr TMoney FromUnits(Units units) noexcept {
        TMoney m;
        m.Value = units;
        return m;
    }
    static TMoney FromCents(std::int64_t cents) noexcept;

    constexpr Units InUnits() const noexcept { return Value; }

    constexpr TMoney& operator+=(TMoney m) noexcept {
        Value += m.Value;
        return *this;
    }
    constexpr TMoney& operator-=(TMoney m) noexcept {
        Value -= m.Value;
        return *this;
    }
    friend constexpr TMoney operator+(TMoney a, TMoney b) noexcept { return a += b; }
    friend constexpr TMoney operator-(TMoney a, TMoney b) noexcept { return a -= b; }
    friend constexpr TMoney operator-(TMoney m) noexcept { return FromUnits(-m.Value); }

    friend constexpr bool operator==(TMoney, TMoney) = default;
    friend constexpr auto operator<=>(TMoney, TMoney) = default;

    // The amount in fixed point with exactly two decimals, rounded to the nearest cent, a
    // value exactly halfway going away from zero (as RealStr(x, 0, 2) writes a number):
    // "-12.34", "0.00", "1250.00", never a minus sign before 0.00.
    Str255 Text() const;

private:
    Units Value = 0;
};

// The value of a text read exactly by the grammar of the standard decimal conversion for a
// real (ValReal): leading blanks (char 32) skipped, an optional sign, digits with an
// optional point and fraction, at least one digit, an optional exponent (E or e, an
// optional sign and digits). Anything else, a trailing blank included, makes the text
// unreadable, and so nullopt. A value with more than 10 decimals is rounded at the 10th, a
// value exactly halfway going away from zero, rather than refused: a money text never has
// that many, and a value typed with an exponent should still read. nullopt also when the
// magnitude, once rounded, is 1e20 or more.
std::optional<TMoney> ReadMoney(std::string_view s);

// A stored amount ("1,234.50"): the text with its commas removed, read by ReadMoney.
std::optional<TMoney> ReadAmount(std::string_view s);

// Exactly what Dollar reads, held exactly: the first 12 characters read by ReadAmount. An
// unreadable text gives 0, and so does one of 1e20 or more (only an exponent reaches that in 12
// characters), which no amount of this program can be.
TMoney DollarMoney(std::string_view s);

// The text a report prints for a computed amount: DollarStr(m.Text()), "1,250.00".
Str255 MoneyStr(TMoney m);
