#include "util/money.h"

#include "util/decimal.h"
#include "util/str_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Failures show the amount, not its bytes.
void PrintTo(TMoney m, std::ostream* os) {
    const TMoney::Units u = m.InUnits();
    *os << m.Text() << " (" << static_cast<long long>(u / TMoney::UnitsPerDollar) << " + "
        << static_cast<long long>(u % TMoney::UnitsPerDollar) << "e-10)";
}

namespace {

using Units = TMoney::Units;

constexpr Units Dollars(long long whole) { return Units{whole} * TMoney::UnitsPerDollar; }

struct TReadCase {
    std::string Text;
    std::optional<long long> Units; // in 10^-10 dollars; nullopt: unreadable
};

TEST(MoneyTest, ReadMoneyReadsTheRealGrammarExactly) {
    const TReadCase cases[] = {
        {"0", 0},
        {"5", 50'000'000'000},
        {"+5", 50'000'000'000},
        {"-5", -50'000'000'000},
        {"   12.25", 122'500'000'000},
        {"00012.50", 125'000'000'000},
        {".5", 5'000'000'000},
        {"5.", 50'000'000'000},
        {"-.5", -5'000'000'000},
        {"1e3", 10'000'000'000'000},
        {"1E+3", 10'000'000'000'000},
        {"1.5e-2", 150'000'000},
        {"12345e-4", 12'345'000'000},
        {"-0", 0},
        {"0e99999999999", 0},
        // No binary real holds these; the sum of a report must.
        {"1.005", 10'050'000'000},
        {"0.1", 1'000'000'000},
        // Past ten decimals: rounded at the tenth, half away from zero.
        {"0.00000000005", 1},
        {"-0.00000000005", -1},
        {"0.000000000049999", 0},
        {"0.12345678901", 1'234'567'890},
        {"0.12345678905", 1'234'567'891},
        {"9.99999999995", 100'000'000'000},
        {"1e-400", 0},
        {"5e-11", 1},
        {"4e-11", 0},
        // Leading zeros past the digits an amount may have, and exponents past the limit.
        {"000000000000000000000000000000000000000012.5", 125'000'000'000},
        {"-000000000000000000000000000000000000000.5", -5'000'000'000},
        {".00000000000000000000000000000000000000001e43", 1'000'000'000'000},
        {"1e-99999999999", 0},
        {"0e99999999999", 0},
        // Unreadable, as the decimal conversion finds them.
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"5 ", std::nullopt},
        {"\t5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {".e5", std::nullopt},
        {"  -", std::nullopt},
        {"+.", std::nullopt},
        {"- 5", std::nullopt},
        {"-.e5", std::nullopt},
        {"$5", std::nullopt},
        {"1,234", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--5", std::nullopt},
        {"1e5.0", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.Text + "\"");
        const std::optional<TMoney> m = ReadMoney(c.Text);
        ASSERT_EQ(m.has_value(), c.Units.has_value());
        if (m) {
            EXPECT_EQ(*m, TMoney::FromUnits(*c.Units));
        }
    }
}

TEST(MoneyTest, ReadMoneyRefusesAmountsOf1e20OrMore) {
    const Units limit = Dollars(10'000'000'000) * 10'000'000'000; // 1e20 dollars
    const struct {
        const char* Text;
        std::optional<Units> Value;
    } cases[] = {
        {"1e19", limit / 10},
        {"-99999999999999999999.99999999994", -(limit - 1)},
        {"99999999999999999999.99999999994", limit - 1},
        // Rounding carries it to the limit.
        {"99999999999999999999.99999999995", std::nullopt},
        {"1e20", std::nullopt},
        {"-1e20", std::nullopt},
        {"100000000000000000000", std::nullopt},
        {"1e400", std::nullopt},
        {"1e99999999999", std::nullopt},
        {"0000000000000000000000000000000000000000100000000000000000000", std::nullopt},
        {"0.000000000000000000000000000001e50", std::nullopt},
        {"0.000000000000000000000000000001e49", limit / 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<TMoney> m = ReadMoney(c.Text);
        ASSERT_EQ(m.has_value(), c.Value.has_value());
        if (m) {
            EXPECT_EQ(*m, TMoney::FromUnits(*c.Value));
        }
    }
}

TEST(MoneyTest, ReadMoneyFindsTheSameTextsReadableAsTheDecimalConversion) {
    // Readable by ReadMoney exactly when ValReal reads it to a magnitude below 1e20.
    const std::string texts[] = {
        "0",     "12",     "-12.5",  "+.5",   "5.",        "  7",    "1e3",      "1E-3",
        "2e+2",  "1e400",  "1e-400", "1e25",  "-1e25",     "",       " ",        "-",
        "+",     ".",      "+.",     ".e1",   "e1",        "1e",     "1e-",      "1 ",
        " 1 ",   "\t1",    "1,0",    "$10",   "0x10",      "nan",    "inf",      "INF",
        "1_000", "1.2.3",  "1e2e3",  "++1",   "-+1",       "1-",     "1e1.5",    "\xe0",
        "1d3",   "12.50x", "000",    "00.00", "0.0000001", "1e0000", "99999.99",
    };
    for (const std::string& s : texts) {
        SCOPED_TRACE("\"" + s + "\"");
        int code = 0;
        const double v = ValReal(s, code);
        EXPECT_EQ(ReadMoney(s).has_value(), code == 0 && std::fabs(v) < 1e20);
    }
}

TEST(MoneyTest, TextRoundsToTheCentHalfAwayFromZero) {
    const struct {
        Units Value;
        const char* Text;
    } cases[] = {
        {0, "0.00"},
        {Dollars(1250), "1250.00"},
        {123'450'000'000, "12.35"},
        {-123'450'000'000, "-12.35"},
        {123'449'999'999, "12.34"},
        {-123'449'999'999, "-12.34"},
        {-40'000'000, "0.00"},
        {-49'999'999, "0.00"},
        {-50'000'000, "-0.01"},
        {50'000'000, "0.01"},
        {500'000'000, "0.05"},
        {99'950'000'000, "10.00"},
        {-99'950'000'000, "-10.00"},
        {Dollars(10'000'000'000) * 1'000'000'000, "10000000000000000000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TMoney::FromUnits(c.Value).Text(), c.Text);
    }
    // Where a binary real holds the amount exactly, RealStr writes the same text.
    for (const double x : {0.125, -0.125, 2.5, 0.375, -1234.5, 0.0}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ReadMoney(RealStr(x, 0, 10))->Text(), RealStr(x, 0, 2).View());
    }
}

// Amounts held in more than 64 bits, of units or of cents, are written by the
// long division; those below by the short one.
TEST(MoneyTest, TextIsTheSameEitherSideOf64Bits) {
    const Units two64 = Units{1} << 64;
    const struct {
        Units Value;
        const char* Text;
    } cases[] = {
        {two64 - 1, "1844674407.37"},
        {two64, "1844674407.37"},
        {two64 + 1, "1844674407.37"},
        {-two64, "-1844674407.37"},
        // Halfway between cents, 1844674407.365 just below 2^64 units and
        // 1844674407.375 just above.
        {two64 - 59'551'616, "1844674407.37"},
        {two64 + 40'448'384, "1844674407.38"},
        {-(two64 + 40'448'384), "-1844674407.38"},
        // Cents either side of 2^64.
        {(two64 - 1) * TMoney::UnitsPerCent, "184467440737095516.15"},
        {two64 * TMoney::UnitsPerCent, "184467440737095516.16"},
        {(two64 + 1) * TMoney::UnitsPerCent, "184467440737095516.17"},
        {-(two64 + 1) * TMoney::UnitsPerCent, "-184467440737095516.17"},
        {(two64 - 1) * TMoney::UnitsPerCent + TMoney::UnitsPerCent / 2, "184467440737095516.16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TMoney::FromUnits(c.Value).Text(), c.Text);
    }
}

// The value of a text without an exponent by the full reader alone: an
// exponent of 0 changes no value, and no text with an exponent has the
// shape of a stored amount.
std::optional<TMoney> ReadInFull(std::string_view s) { return ReadMoney(std::string(s) + "e0"); }

std::string WithoutCommas(std::string_view s) {
    std::string t(s);
    std::erase(t, ',');
    return t;
}

void ExpectReadersAgree(std::string_view s) {
    SCOPED_TRACE("\"" + std::string(s) + "\"");
    EXPECT_EQ(ReadMoney(s), ReadInFull(s));
    EXPECT_EQ(ReadAmount(s), ReadInFull(WithoutCommas(s)));
    EXPECT_EQ(DollarMoney(s), ReadInFull(WithoutCommas(s.substr(0, 12))).value_or(TMoney{}));
}

// Stored amounts read the short way where they have the common shape, and
// by the full reader otherwise: both give every text the same value.
TEST(MoneyTest, StoredAmountsReadTheSameTheShortWayAndTheFullWay) {
    const std::string texts[] = {
        // The common shape and its near misses.
        "1,234.50",
        "1234.50",
        "0.00",
        ".50",
        "-.50",
        "+.50",
        ",.50",
        "-1,234.50",
        "+1,234.50",
        "   1,234.50",
        "  -0.01",
        "-0.00",
        "1,2,3.45",
        ",,1.00",
        "-,5.00",
        ",-5.00",
        " ,5.00",
        ", 5.00",
        "- 5.00",
        "1,234.5",
        "1,234.",
        "1,234",
        "1234",
        "1,234.500",
        "1.2,3",
        "1,234.5,0",
        "1,234.,50",
        "12.3a",
        "a2.34",
        "1.2.34",
        "1,234.50 ",
        " ",
        "",
        ".",
        "-.",
        ".5",
        "5.",
        "--1.00",
        "+-1.00",
        "1\t.00",
        "\xFF"
        "1.00",
        // Many digits: past 64 bits of cents, and to 1e20 dollars and beyond.
        "12345678901234567.89",
        "123456789012345678.90",
        "99999999999999999.99",
        "999999999999999999.99",
        "9999999999999999999.99",
        "99999999999999999999.99",
        "100000000000000000000.00",
        "-99999999999999999999.99",
        "00000000000000000000000001.00",
        "9,999,999,999,999,999,999.99",
        "18446744073709551615.00",
        "1844674407370955161.60",
        // Past the 12 characters that Dollar reads.
        "12,345,678.91",
        "123,456,789.12",
        "1,234,567,890.12",
    };
    for (const std::string& s : texts)
        ExpectReadersAgree(s);

    // Every short text of the characters that make or break the shape.
    constexpr std::string_view Chars = "019,.-+ ";
    std::string s;
    const auto sweep = [&](auto&& self, std::size_t left) -> void {
        ExpectReadersAgree(s);
        if (left == 0)
            return;
        for (const char c : Chars) {
            s.push_back(c);
            self(self, left - 1);
            s.pop_back();
        }
    };
    sweep(sweep, 6);
}

TEST(MoneyTest, SumsThatDriftInBinaryRealsAreExact) {
    EXPECT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(*ReadMoney("0.1") + *ReadMoney("0.2"), *ReadMoney("0.3"));

    // A day of ten thousand receipts of a cent balances against its total.
    double drifting = 0;
    TMoney exact;
    for (int i = 0; i < 10'000; ++i) {
        drifting += Dollar("0.01");
        exact += DollarMoney("0.01");
    }
    EXPECT_NE(drifting - 100.0, 0.0);
    EXPECT_EQ(exact - DollarMoney("100.00"), TMoney{});
    EXPECT_EQ(exact, TMoney::FromCents(10'000));

    // Receipts in and out leave exactly the difference.
    TMoney drawer = DollarMoney("1,234.56");
    drawer -= DollarMoney("1,000.01");
    drawer += -DollarMoney("234.55");
    EXPECT_EQ(drawer, TMoney{});
    EXPECT_EQ(drawer.Text(), "0.00");
    EXPECT_LT(-TMoney::FromCents(1), TMoney{});
    EXPECT_GT(TMoney::FromCents(1), TMoney::FromUnits(9'999'999));
    EXPECT_EQ(TMoney::FromCents(-1234), *ReadMoney("-12.34"));
}

TEST(MoneyTest, DollarMoneyReadsWhatDollarReads) {
    const struct {
        const char* Text;
        const char* Amount;
    } cases[] = {
        {"1,234.50", "1234.50"},
        {"  -1,234.56", "-1234.56"},
        {"12,345,678.91", "12345678.90"}, // the first 12 characters: 12,345,678.9
        {"123,456,789.12345", "123456789.00"},
        {"1,234.50 ", "0.00"}, // a trailing blank
        {"", "0.00"},
        {"abc", "0.00"},
        {".00", "0.00"},
        {"1,2,3", "123.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DollarMoney(c.Text).Text(), c.Amount);
        EXPECT_EQ(RealStr(Dollar(c.Text), 0, 2).View(), c.Amount);
    }
    // Held exactly where the real is not.
    EXPECT_EQ(DollarMoney("1.005"), *ReadMoney("1.005"));
    EXPECT_EQ(DollarMoney("1.005").Text(), "1.01");
    // An amount beyond what can be held reads as nothing.
    EXPECT_EQ(DollarMoney("9e99"), TMoney{});
}

TEST(MoneyTest, MoneyStrGroupsTheDigits) {
    const struct {
        const char* Amount;
        const char* Printed;
    } cases[] = {
        {"0", "0.00"},
        {"-0.004", "0.00"},
        {"999.995", "1,000.00"},
        {"1250", "1,250.00"},
        {"-123", "-123.00"},
        {"-1234567.891", "-1,234,567.89"},
        {"100000", "100,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Amount);
        EXPECT_EQ(MoneyStr(*ReadMoney(c.Amount)), c.Printed);
    }
}

} // namespace
