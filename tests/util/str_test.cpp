/*
 * Builds, compares, joins and edits fixed-capacity strings and checks what remains when text does
 * not fit: the end is cut without an error. A concatenation is limited to 255 characters, not to
 * the capacity of its operands. The editing test carries one string through a chain of calls, so
 * its steps depend on their order.
 */
#include "util/str.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "util/decimal.h"

namespace {

TEST(StrTest, MadeFromTextsAndCutAtCapacity) {
    const Str5 fromLiteral = "abcdefg";
    const Str5 fromString = std::string("xy");
    const Str10 fromView = std::string_view("0123456789ABC");
    const Str10 fromNumber = IntStr(42, 6);
    const Str5 fromWider = Str255("longer text");
    EXPECT_EQ(fromLiteral, "abcde");
    EXPECT_EQ(fromString, "xy");
    EXPECT_EQ(fromView, "0123456789");
    EXPECT_EQ(fromNumber, "    42");
    EXPECT_EQ(fromWider, "longe");
    // StrDte holds eight characters, so a ten-character date loses its day.
    EXPECT_EQ(StrDte("1992/03/07"), "1992/03/");
    EXPECT_TRUE(Str80().empty());
    EXPECT_EQ(Str10(3, '-'), "---");
}

TEST(StrTest, PassesAsAViewAndAString) {
    const Str20 s = "Tillwright";
    const std::string_view v = s;
    EXPECT_EQ(v, "Tillwright");
    EXPECT_EQ(s.Str(), std::string("Tillwright"));
    EXPECT_EQ(std::string("Tillwright"), s);
    EXPECT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0], 'T');
    EXPECT_EQ(std::string(s.begin(), s.end()), "Tillwright");
}

TEST(StrTest, ComparesByByteValue) {
    // Code page 437 letters above 127 sort after ASCII, as unsigned bytes do.
    EXPECT_LT(Str10("zebra"), Str10("\x80"));
    EXPECT_LT(Str10("1992/03/07"), std::string_view("1992/12/25"));
    EXPECT_LT(Str5("ab"), Str10("abc"));
    EXPECT_EQ(Str5("abc"), Str255("abc"));
    EXPECT_NE(Str5("abc"), Str5("abd"));
}

TEST(StrTest, ConcatenationIsCutAt255) {
    const Str10 a = "for ";
    EXPECT_EQ(a + "03/07/1992" + " to " + Str10("06/30/1993"), "for 03/07/1992 to 06/30/1993");
    EXPECT_EQ("x" + a, "xfor ");
    EXPECT_EQ(a + ',', "for ,");
    const Str255 full(255, 'a');
    EXPECT_EQ((full + "b").size(), 255u);
    EXPECT_EQ((full + "b").back(), 'a');
}

TEST(StrTest, EditingKeepsTheCapacity) {
    Str5 s = "abc";
    s += "def";
    EXPECT_EQ(s, "abcde");
    // The insertion makes aXYbcde, and the capacity of five then drops the old tail, not the new
    // text.
    s.Insert(1, "XY");
    EXPECT_EQ(s, "aXYbc");
    s.Erase(1, 2);
    EXPECT_EQ(s, "abc");
    // A position past the end appends for Insert; for Erase, below, it removes nothing.
    s.Insert(99, "!");
    EXPECT_EQ(s, "abc!");
    s.Erase(10);
    s.Erase(2);
    EXPECT_EQ(s, "ab");
    s.Resize(4, '.');
    EXPECT_EQ(s, "ab..");
    s.Resize(1);
    EXPECT_EQ(s, "a");
    // 200 is held to the capacity, so four blanks, the default fill, follow the a.
    s.Resize(200);
    EXPECT_EQ(s, "a    ");
    Str5 t = s;
    s.Clear();
    EXPECT_EQ(t, "a    ");
    const Str5& same = t;
    t = same;
    EXPECT_EQ(t, "a    ");
}

} // namespace
