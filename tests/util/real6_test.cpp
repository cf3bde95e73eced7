#include "util/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Bytes = std::array<std::uint8_t, 6>;

struct TCodedValue {
    double Value;
    Bytes Coded;
};

// Values that are exact in six bytes: each encodes to its bytes and decodes back to itself.
const TCodedValue ExactValues[] = {
    {1.0, {0x81, 0, 0, 0, 0, 0}},
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {0.5, {0x80, 0, 0, 0, 0, 0}},
    {10.0, {0x84, 0, 0, 0, 0, 0x20}},
    {-1234.5, {0x8B, 0, 0, 0, 0x50, 0x9A}},
    {727264.0, {0x94, 0, 0, 0, 0x8E, 0x31}},
    {TReal6::MaxValue, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {-TReal6::MaxValue, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {TReal6::MinValue, {0x01, 0, 0, 0, 0, 0}},
    {-TReal6::MinValue, {0x01, 0, 0, 0, 0, 0x80}},
    {1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0}},
};

TEST(Real6Test, ExactValuesEncodeAndDecode) {
    for (const auto& c : ExactValues) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(TReal6(c.Value).Bytes, c.Coded);
        EXPECT_EQ(TReal6::Decode(c.Coded), c.Value);
    }
}

TEST(Real6Test, LimitsAreTheExtremeEncodings) {
    EXPECT_EQ(TReal6::MaxValue, std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
    EXPECT_EQ(TReal6::MinValue, std::ldexp(1.0, -128));
}

// Values that are not exact round to the nearest 39-bit fraction, a tie away from zero.
const TCodedValue RoundedValues[] = {
    {99999.99, {0x91, 0x52, 0xB8, 0xFE, 0x4F, 0x43}},
    {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {1.0 + std::ldexp(1.0, -41), {0x81, 0, 0, 0, 0, 0}},                           // below half
    {1.0 + std::ldexp(1.0, -40), {0x81, 0x01, 0, 0, 0, 0}},                        // tie: up
    {-(1.0 + std::ldexp(1.0, -40)), {0x81, 0x01, 0, 0, 0, 0x80}},                  // tie: away
    {1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52), {0x81, 0x01, 0, 0, 0, 0}}, // above half
    {2.0 - std::ldexp(1.0, -41), {0x82, 0, 0, 0, 0, 0}},                           // carry
    {TReal6::MinValue * (1.0 - std::ldexp(1.0, -45)), {0x01, 0, 0, 0, 0, 0}},      // up to min
    {TReal6::MaxValue * (1.0 + std::ldexp(1.0, -45)), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
};

TEST(Real6Test, InexactValuesRoundToNearest) {
    for (const auto& c : RoundedValues) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(TReal6(c.Value).Bytes, c.Coded);
    }
    // The stored amount limit reads back within half a unit of its last place.
    const double limit = TReal6(99999.99).ToDouble();
    EXPECT_NEAR(limit, 99999.99, std::ldexp(1.0, 16 - 40));
    EXPECT_NE(limit, 99999.99);
}

TEST(Real6Test, ZeroAndValuesTooSmallAreSixZeroBytes) {
    for (const double v :
         {0.0, -0.0, TReal6::MinValue / 2, -TReal6::MinValue * 0.75, 1e-300,
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(TReal6(v).Bytes, Bytes{});
    }
    EXPECT_EQ(TReal6().ToDouble(), 0.0);
    EXPECT_FALSE(std::signbit(TReal6(-0.0).ToDouble()));
}

TEST(Real6Test, ExponentZeroIsZeroWhateverTheOtherBytes) {
    EXPECT_EQ(TReal6::Decode(Bytes{0, 0xFF, 0x12, 0x34, 0x56, 0xFF}), 0.0);
}

TEST(Real6Test, ValuesTooLargeSaturateWithTheirSign) {
    const double inf = std::numeric_limits<double>::infinity();
    const Bytes maxPos = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    const Bytes maxNeg = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(TReal6(1e39).Bytes, maxPos);
    EXPECT_EQ(TReal6(inf).Bytes, maxPos);
    EXPECT_EQ(TReal6(-1e300).Bytes, maxNeg);
    EXPECT_EQ(TReal6(-inf).Bytes, maxNeg);
    // Half a unit above the largest value is a tie, rounded away and out of range.
    EXPECT_EQ(TReal6(TReal6::MaxValue + std::ldexp(1.0, 126 - 40)).Bytes, maxPos);
}

// Every six-byte pattern with a nonzero exponent is a double that encodes back to itself.
TEST(Real6Test, EveryPatternSurvivesDecodeAndEncode) {
    std::mt19937_64 random(1992);
    for (int i = 0; i < 100000; ++i) {
        Bytes b;
        const std::uint64_t r = random();
        for (int k = 0; k < 6; ++k)
            b[k] = static_cast<std::uint8_t>(r >> (8 * k));
        if (b[0] == 0)
            b[0] = 1;
        ASSERT_EQ(TReal6(TReal6::Decode(b)).Bytes, b) << i;
    }
}

TEST(Real6Test, FromBytesAndConversion) {
    const Bytes b = {0x91, 0x52, 0xB8, 0xFE, 0x4F, 0x43};
    const TReal6 r = TReal6::FromBytes(b);
    EXPECT_EQ(r, TReal6(99999.99));
    EXPECT_EQ(static_cast<double>(r), r.ToDouble());
}

} // namespace
