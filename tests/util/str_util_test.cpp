/*
 * Runs tables of inputs and expected texts through the helpers that pad, split, squeeze and
 * compare strings and that write and read money text. The trace in each loop names the failing
 * row. One table of separators serves two tests, which hold the copying and the in-place split to
 * the same results. The remaining cases pin down the edges: empty text, a missing separator,
 * counts beyond a byte and results that fill a whole string.
 */
#include "util/str_util.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// N is wider than the byte the functions take, so a row can hold 256 and show what the narrowing
// cast makes of it.
struct TTextCase {
    std::string S;
    unsigned N;
    std::string Result;
};

TEST(StrUtilTest, DupStrRepeatsThePatternToN) {
    const TTextCase cases[] = {
        {"ab", 5, "ababa"},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {".", 4, "...."},
        {"", 3, "   "}, // an empty pattern fills with blanks
        {"-", 255, std::string(255, '-')},
        {"-", 256, ""}, // a count is its low byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.S + "/" + std::to_string(c.N));
        EXPECT_EQ(DupStr(c.S, static_cast<std::uint8_t>(c.N)), c.Result);
    }
}

TEST(StrUtilTest, RightStrJustifiesOrCutsTheEnd) {
    // Short text is padded on the left, but text that is too long keeps its beginning: 1234567 in
    // six places gives 123456.
    const TTextCase cases[] = {
        {"12", 6, "    12"}, {"1234567", 6, "123456"}, {"123456", 6, "123456"},
        {"", 3, "   "},      {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.S);
        EXPECT_EQ(RightStr(c.S, static_cast<std::uint8_t>(c.N)), c.Result);
    }
}

TEST(StrUtilTest, CenterStrPutsTheOddBlankRight) {
    // abc in 8 leaves five blanks, two to the left and three to the right.
    const TTextCase cases[] = {
        {"abc", 8, "  abc   "},
        {"abcd", 4, "abcd"},
        {"ab", 5, " ab  "},
        {"", 3, "   "},
        {"abcdef", 4, "abcdef"}, // longer than N: unchanged
        {std::string(100, 'x'), 80, std::string(100, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.S);
        EXPECT_EQ(CenterStr(c.S, static_cast<std::uint8_t>(c.N)), c.Result);
    }
}

struct TSplitCase {
    const char* S;
    const char* Sub;
    const char* Before;
    const char* After;
};

// A separator at the very end gives an empty After, which differs from the single blank of a
// separator that is not found.
const TSplitCase SplitCases[] = {
    {"1992/03/07", "/", "1992", "03/07"},
    {"abc", "/", "abc", " "}, // not found: S whole, and one blank
    {"abc/", "/", "abc", ""},
    {"/abc", "/", "", "abc"},
    {"March 07, 1992", ", ", "March 07", "1992"},
    {"", "/", "", " "},
    {"abc", "", "abc", " "}, // an empty Sub is never found
};

TEST(StrUtilTest, BeforeAndAfterSplitAtTheFirstSeparator) {
    for (const auto& c : SplitCases) {
        SCOPED_TRACE(std::string(c.S) + " at " + c.Sub);
        EXPECT_EQ(Before(c.S, c.Sub), c.Before);
        EXPECT_EQ(After(c.S, c.Sub), c.After);
    }
}

// The date routines keep the parts they cut: a part must lie in the text itself, except
// the blank of a separator that is not there.
TEST(StrUtilTest, BeforeViewAndAfterViewAreTheSamePartsInPlace) {
    for (const auto& c : SplitCases) {
        SCOPED_TRACE(std::string(c.S) + " at " + c.Sub);
        // Both calls get this one view, so the pointers compared below belong to the same text.
        const std::string_view s = c.S;
        const std::string_view before = BeforeView(s, c.Sub);
        const std::string_view after = AfterView(s, c.Sub);
        EXPECT_EQ(before, c.Before);
        EXPECT_EQ(after, c.After);
        EXPECT_EQ(before.data(), s.data());
        // find reports an empty Sub at position 0, while AfterView treats it as not found and
        // returns its blank, so that row has to be excluded separately.
        if (s.find(c.Sub) != std::string_view::npos && *c.Sub != '\0') {
            EXPECT_GE(after.data(), s.data());
            // The end may be touched but not passed: for abc/ the part after the separator is
            // empty and starts right at the end of the text.
            EXPECT_LE(after.data() + after.size(), s.data() + s.size());
        }
    }
}

TEST(StrUtilTest, DollarStrMakesMoneyText) {
    // Characters that are not money characters are dropped first, so $1 234.5x becomes 1234.5.
    // Decimals are filled up to two but never cut, and a minus does not count as a digit: -123456
    // gets one comma and -123.45 none.
    const std::pair<const char*, const char*> cases[] = {
        {"1234.5", "1,234.50"}, {"       1234.50", "1,234.50"}, {"1234567", "1,234,567.00"},
        {"0", "0.00"},          {"12.345", "12.345"},           {"1,234", "1,234.00"},
        {"-123.45", "-123.45"}, {"-123456", "-123,456.00"},     {"", ".00"},
        {"abc", ".00"},         {"99999.99", "99,999.99"},      {"100", "100.00"},
        {"1000", "1,000.00"},   {"$1 234.5x", "1,234.50"},      {"-1234567.891", "-1,234,567.891"},
        {"1.5.", "1.5."}, // only the first point counts
    };
    for (const auto& [text, money] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DollarStr(text), money);
    }
}

TEST(StrUtilTest, DollarStrOfAFullTextStaysInBounds) {
    // 255 divides by three, so the first group is a full 999. The commas take room from the
    // digits, and the result still has to stop at 255 characters.
    const std::string digits(255, '9');
    const Str255 money = DollarStr(digits);
    EXPECT_EQ(money.size(), 255u);
    EXPECT_EQ(money.View().substr(0, 4), "999,"); // no room for the point: grouped from the end
}

TEST(StrUtilTest, DollarReadsMoneyText) {
    // Leading blanks are accepted, but a trailing one makes the whole text read as zero, as
    // letters do.
    const std::pair<const char*, double> cases[] = {
        {"1,234.50", 1234.5},
        {"   12", 12.0},
        {"12 ", 0.0},
        {"", 0.0},
        {"99,999.99", 99999.99},
        {".5", 0.5},
        {"1,234,567.891", 1234567.89}, // cut to 12 characters first
        {"-1,234.00", -1234.0},
        {"abc", 0.0},
        {",,,", 0.0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Dollar(text), value);
    }
}

TEST(StrUtilTest, MoneyCharsAreDigitsCommaMinusAndPoint) {
    for (int c = 0; c < 256; ++c) {
        // Above 127 this cast gives a negative value where char is signed, so the sweep covers
        // those bytes as well.
        const char ch = static_cast<char>(c);
        EXPECT_EQ(IsMoneyChar(ch), MoneyChars.find(ch) != std::string_view::npos) << c;
    }
    // The loop only shows that the function and the list agree; the size, ten digits and three
    // signs, also catches a character added to both.
    EXPECT_EQ(MoneyChars.size(), 13u);
}

TEST(StrUtilTest, EqualIgnoringCaseFoldsOnlyTheLettersAToZ) {
    const struct {
        const char* A;
        const char* B;
        bool Equal;
    } cases[] = {
        {"Cash", "CASH", true}, {"check", "Check", true}, {"", "", true},
        {"Cash", "Cas", false}, {"Cash ", "Cash", false}, {"\x80", "\x87", false}, // Ç and ç
        {"[", "{", false},      {"1", "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " / " + c.B);
        EXPECT_EQ(EqualIgnoringCase(c.A, c.B), c.Equal);
    }
}

TEST(StrUtilTest, SqueezedRunsBlanksTogetherAndTrimsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"Number must be from         0.00 to      9999.99.",
         "Number must be from 0.00 to 9999.99."},
        {"  a  b  ", "a b"},
        {"", ""},
        {"   ", ""},
        {"ab", "ab"},
        {"a\t\tb", "a\t\tb"}, // only blanks
    };
    for (const auto& [s, squeezed] : cases) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Squeezed(s), squeezed);
    }
}

} // namespace
