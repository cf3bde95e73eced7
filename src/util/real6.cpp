/*
 * Converts between double and a six-byte real: an exponent byte, then five bytes, lowest first,
 * that hold 39 fraction bits with the sign above them. Encode rounds to the shorter fraction and
 * leaves the layout to Pack, and Decode reads that layout back. An exponent byte of 0 means zero,
 * whatever the other bytes hold.
 */
#include "util/real6.h"

#include <bit>
#include <cmath>

namespace {

constexpr int Bias = 129;
constexpr int FractionBits = 39;
constexpr std::uint64_t FractionMask = (std::uint64_t{1} << FractionBits) - 1;
constexpr int DoubleFractionBits = 52;
constexpr int DroppedBits = DoubleFractionBits - FractionBits; // 13
constexpr std::uint64_t DoubleFractionMask = (std::uint64_t{1} << DoubleFractionBits) - 1;

std::array<std::uint8_t, TReal6::Size> Pack(int exponent, bool negative, std::uint64_t fraction) {
    std::array<std::uint8_t, TReal6::Size> bytes{};
    bytes[0] = static_cast<std::uint8_t>(exponent);
    const std::uint64_t mantissa = (negative ? std::uint64_t{1} << FractionBits : 0) | fraction;
    for (int i = 0; i < 5; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    return bytes;
}

} // namespace

TReal6 TReal6::FromBytes(std::span<const std::uint8_t, Size> bytes) {
    TReal6 r;
    for (int i = 0; i < Size; ++i)
        r.Bytes[i] = bytes[i];
    return r;
}

std::array<std::uint8_t, TReal6::Size> TReal6::Encode(double value) {
    // NaN has no form here and becomes zero; negative zero loses its sign.
    if (std::isnan(value) || value == 0.0)
        return {};
    const bool negative = std::signbit(value);
    if (std::isinf(value))
        return Pack(255, negative, FractionMask);

    const std::uint64_t bits = std::bit_cast<std::uint64_t>(std::fabs(value));
    const int biased = static_cast<int>(bits >> DoubleFractionBits);
    if (biased == 0)
        return {}; // a subnormal double lies far below MinValue

    // Round the fraction to 39 bits; a full carry makes the fraction 0 of the next exponent.
    const std::uint64_t fraction52 = bits & DoubleFractionMask;
    std::uint64_t fraction = fraction52 >> DroppedBits;
    const std::uint64_t dropped = fraction52 & ((std::uint64_t{1} << DroppedBits) - 1);
    // Moves the exponent to the other bias: 1.0 has 1023 in a double and gets 129.
    int exponent = biased - 1023 + Bias;
    // Half or more rounds up; the sign is kept apart, so ties go away from zero.
    if (dropped >= (std::uint64_t{1} << (DroppedBits - 1)))
        ++fraction;
    if (fraction > FractionMask) {
        fraction = 0;
        ++exponent;
    }

    // The range is tested after the carry, which can lift 0 to a valid 1 or 255 to 256.
    if (exponent < 1)
        return {};
    // Too large a value is held at the largest magnitude, as infinity is.
    if (exponent > 255)
        return Pack(255, negative, FractionMask);
    return Pack(exponent, negative, fraction);
}

double TReal6::Decode(std::span<const std::uint8_t, Size> bytes) {
    if (bytes[0] == 0)
        return 0.0;
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 5; ++i)
        mantissa |= std::uint64_t{bytes[1 + i]} << (8 * i);
    const bool negative = (mantissa >> FractionBits) != 0;
    // Restores the leading 1 that is not stored: exponent byte 129 with a zero fraction gives 2^39
    // * 2^-39 = 1.0.
    const std::uint64_t significand =
        (std::uint64_t{1} << FractionBits) | (mantissa & FractionMask);
    // A 40-bit significand and an exponent of -167..87 are exact in a double.
    const double magnitude =
        std::ldexp(static_cast<double>(significand), bytes[0] - Bias - FractionBits);
    return negative ? -magnitude : magnitude;
}
