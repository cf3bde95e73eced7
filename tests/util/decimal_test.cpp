#include "util/decimal.h"
#include "util/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TIntCase {
    const char* Text;
    std::int32_t Value;
    int Code;
};

const TIntCase IntCases[] = {
    {"123", 123, 0},
    {"007", 7, 0},
    {"   -42", -42, 0},
    {"+7", 7, 0},
    {"2147483647", 2147483647, 0},
    {"-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
    {"$FF", 255, 0},
    {"$ff", 255, 0},
    {" -$10", -16, 0},
    {"$FFFFFFFF", -1, 0},
    {"$80000000", std::numeric_limits<std::int32_t>::min(), 0},
    // Unreadable: 0, and the position of the first character that does not fit.
    {"12 ", 0, 3},
    {" 1 2", 0, 3},
    {"1.5", 0, 2},
    {"abc", 0, 1},
    {"0x10", 0, 2},
    {"$G", 0, 2},
    {"2147483648", 0, 10},
    {"-2147483649", 0, 11},
    {"$100000000", 0, 10},
    // Ending too early: length + 1.
    {"", 0, 1},
    {"   ", 0, 4},
    {"-", 0, 2},
    {"$", 0, 2},
};

TEST(DecimalTest, ValIntReadsIntegersAndReportsThePosition) {
    for (const auto& c : IntCases) {
        SCOPED_TRACE(c.Text);
        int code = -1;
        EXPECT_EQ(ValInt(c.Text, code), c.Value);
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(ValInt(c.Text), c.Value);
    }
}

struct TRealCase {
    const char* Text;
    double Value;
    int Code;
};

const TRealCase RealCases[] = {
    {"1234.5", 1234.5, 0},
    {"  12", 12.0, 0},
    {".5", 0.5, 0},
    {"5.", 5.0, 0},
    {"-0.25", -0.25, 0},
    {"+3", 3.0, 0},
    {"1e3", 1000.0, 0},
    {"1E+3", 1000.0, 0},
    {"25e-1", 2.5, 0},
    {"0.1", 0.1, 0},
    {"1234567.89", 1234567.89, 0},
    {"99999.99", 99999.99, 0},
    {"1e-999", 0.0, 0}, // too small for a double: 0
    {"12 ", 0.0, 3},
    {"1,234", 0.0, 2},
    {"1.2.3", 0.0, 4},
    {"$10", 0.0, 1},
    {"e5", 0.0, 1},
    {"1e5x", 0.0, 4},
    {"", 0.0, 1},
    {".", 0.0, 2},
    {"-", 0.0, 2},
    {"1e", 0.0, 3},
    {"1e+", 0.0, 4},
    {"1e999", 0.0, 6}, // too large for a double
    // The edges of the shared scan: a sign or a point alone, a blank after the sign, leading
    // zeros past any double's digits, and exponents past the scan's limit.
    {"  -", 0.0, 4},
    {"+.", 0.0, 3},
    {".e5", 0.0, 2},
    {"- 5", 0.0, 2},
    {"-.5e1", -5.0, 0},
    {"000000000000000000000000000000000000000012.5", 12.5, 0},
    {"0000000000000000000000000000000000000001e308", 1e308, 0},
    {"0000000000000000000000000000000000000010e308", 0.0, 45},
    {".00000000000000000000000000000000000000001e330", 1e289, 0},
    {"1e99999999999", 0.0, 14},
    {"1e-99999999999", 0.0, 0},
    {"0e99999999999", 0.0, 0},
};

TEST(DecimalTest, ValRealReadsRealsAndReportsThePosition) {
    for (const auto& c : RealCases) {
        SCOPED_TRACE(c.Text);
        int code = -1;
        EXPECT_EQ(ValReal(c.Text, code), c.Value); // exact: the nearest double
        EXPECT_EQ(code, c.Code);
    }
}

struct TScanCase {
    const char* Text;
    bool Negative;
    const char* Whole;
    const char* Decimals;
    long Exponent;
    std::size_t End;
    bool Complete;
};

TEST(DecimalTest, ScanDecimalSplitsTheTextOnce) {
    const TScanCase cases[] = {
        {"  -12.50e+3", true, "12", "50", 3, 11, true},
        {"+0007.", false, "0007", "", 0, 6, true},
        {".5", false, "", "5", 0, 2, true},
        {"1e-99999999999", false, "1", "", -TDecimalScan::ExponentLimit, 14, true},
        // Stopped where the grammar fails.
        {"", false, "", "", 0, 0, false},
        {"-", true, "", "", 0, 1, false},
        {".", false, "", "", 0, 1, false},
        {"-.e5", true, "", "", 0, 2, false},
        {"1e", false, "1", "", 0, 2, false},
        {"1e-x", false, "1", "", 0, 3, false},
        {"1,234", false, "1", "", 0, 1, false},
        {"1.2.3", false, "1", "2", 0, 3, false},
        {"12 ", false, "12", "", 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TDecimalScan scan = ScanDecimal(c.Text);
        EXPECT_EQ(scan.Negative, c.Negative);
        EXPECT_EQ(scan.Whole, c.Whole);
        EXPECT_EQ(scan.Decimals, c.Decimals);
        EXPECT_EQ(scan.Exponent, c.Exponent);
        EXPECT_EQ(scan.End, c.End);
        EXPECT_EQ(scan.Complete, c.Complete);
    }
}

struct TIntStrCase {
    std::int64_t Value;
    int Width;
    const char* Text;
};

TEST(DecimalTest, IntStrWritesDecimalRightJustified) {
    const TIntStrCase cases[] = {
        {0, 0, "0"},       {-5, 0, "-5"},
        {42, 6, "    42"}, {123456, 3, "123456"}, // never cut
        {1992, 4, "1992"}, {-2147483648LL, 0, "-2147483648"},
        {7, -3, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(IntStr(c.Value, c.Width), c.Text);
    }
    EXPECT_EQ(IntStr(1, 300).size(), 255u);
}

struct TRealStrCase {
    double Value;
    int Width;
    int Decimals;
    const char* Text;
};

const TRealStrCase RealStrCases[] = {
    {1234.5, 12, 2, "     1234.50"},
    {0.0, 12, 2, "        0.00"},
    {99999.99, 12, 2, "    99999.99"},
    {-1234.5, 10, 1, "   -1234.5"},
    {123456.0, 3, 2, "123456.00"}, // never cut
    {1.0 / 3.0, 0, 10, "0.3333333333"},
    {1e20, 0, 2, "100000000000000000000.00"},
    {7.0, 0, -1, "7"}, // negative decimals count as none
    // Exact halves go away from zero; to-even would give 2, 0.12, 0.62 and -2.
    {2.5, 0, 0, "3"},
    {3.5, 0, 0, "4"},
    {-0.5, 0, 0, "-1"},
    {-2.5, 0, 0, "-3"},
    {0.125, 0, 2, "0.13"},
    {0.625, 0, 2, "0.63"},
    {0.25, 0, 1, "0.3"},
    // Decided on the binary value: 1.005 and 2.675 lie just below their halves.
    {1.005, 0, 2, "1.00"},
    {2.675, 0, 2, "2.67"},
    {1.015, 0, 2, "1.01"},
    {1.025, 0, 2, "1.02"},
    // A result of zero has no sign.
    {-0.004, 0, 2, "0.00"},
    {-0.0, 5, 0, "    0"},
    {-0.4, 0, 0, "0"},
};

TEST(DecimalTest, RealStrWritesFixedPointRoundedHalfAway) {
    for (const auto& c : RealStrCases) {
        SCOPED_TRACE(testing::Message() << c.Value << ":" << c.Width << ":" << c.Decimals);
        EXPECT_EQ(RealStr(c.Value, c.Width, c.Decimals), c.Text);
    }
}

// The amount limit comes back from its six bytes a little above 99999.99 and still writes
// as the figure the user knows.
TEST(DecimalTest, RealStrOfAStoredLimit) {
    EXPECT_EQ(RealStr(TReal6(99999.99).ToDouble(), 12, 2), "    99999.99");
}

TEST(DecimalTest, RealStrOfValuesOutsideTheUsualRange) {
    EXPECT_EQ(RealStr(std::numeric_limits<double>::infinity(), 5, 2), "  INF");
    EXPECT_EQ(RealStr(-std::numeric_limits<double>::infinity(), 0, 2), "-INF");
    EXPECT_EQ(RealStr(std::nan(""), 0, 2), "NAN");
    // 1e300 has 301 digits: the text keeps its first 255 bytes.
    const TNumText big = RealStr(1e300, 0, 2);
    EXPECT_EQ(big.size(), 255u);
    EXPECT_EQ(big.View().substr(0, 3), "100");
}

} // namespace
