#pragma once

#include <array>
#include <cstdint>
#include <span>

// The historic six-byte real, kept only for storage: the program computes in double and
// converts at the edges (stored amount limits, the calculator's operand).
//
// Layout, little-endian: byte 0 is the exponent e with bias 129, and e = 0 means the value 0
// whatever the other bytes hold. Bytes 1 to 5 form a 40-bit number whose top bit (bit 7 of
// byte 5) is the sign and whose lower 39 bits are the fraction f. The value is
// (-1)^sign * 2^(e - 129) * (1 + f / 2^39). There are no subnormals, infinities or NaNs.
//
// Every six-byte real is exactly a double, so decoding is exact. Encoding rounds the 52-bit
// fraction of a double to the nearest 39-bit fraction, an exact tie going away from zero
// (a carry into the exponent is handled). After rounding:
// - a magnitude below MinValue (2^-128) becomes 0, six zero bytes, its sign dropped;
// - a magnitude above MaxValue (just under 2^127), infinities included, saturates to
//   MaxValue with its sign kept, since the type has no infinity to give;
// - a NaN becomes 0.
class TReal6 {
public:
    static constexpr int Size = 6;
    // The largest magnitude: 2^126 * (2 - 2^-39), about 1.7e38.
    static constexpr double MaxValue = 0x1.fffffffffep+126;
    // The smallest magnitude above zero: 2^-128, about 2.9e-39.
    static constexpr double MinValue = 0x1p-128;

    std::array<std::uint8_t, Size> Bytes{}; // zero bytes: the value 0

    constexpr TReal6() = default;
    explicit TReal6(double value) : Bytes(Encode(value)) {}

    static TReal6 FromBytes(std::span<const std::uint8_t, Size> bytes);
    static std::array<std::uint8_t, Size> Encode(double value);
    static double Decode(std::span<const std::uint8_t, Size> bytes);

    double ToDouble() const { return Decode(Bytes); }
    explicit operator double() const { return ToDouble(); }

    friend bool operator==(const TReal6&, const TReal6&) = default;
};
