/*
 * Checks the text forms of dates: GetDateStr builds a text from year, month and day, and
 * ConvertDateStr rewrites a text from one DateType into another. The expected texts of one sample
 * date stand in a table that runs parallel to the list of formats, and both functions are held
 * against it. Conversions run under a fixture that fixes the clock and then calls InitDates,
 * because the century of a two-digit year depends on the recorded date. The closing tests send
 * whole ranges of dates through the formats and back to Reverse.
 */
#include "util/date_util.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "support/guards.h"

namespace {

// Today is fixed in 1992, so that two-digit years take the century 19.
class DateTextTest : public testing::Test {
protected:
    // A member is constructed before SetUp runs, so the clock is already fixed when InitDates
    // reads it. Each test gets a new fixture object, so it starts from this date even if another
    // test moved the clock.
    TFixedDate Today{1992, 3, 7};

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running on a date that was not set.
        ASSERT_TRUE(Today.Ok);
        InitDates();
    }
};

// Paired by index with March7, and its size bounds the loops over both. A new format needs its
// text at the same index there; a shorter March7 would be read past its end.
const DateType AllFormats[] = {
    DateType::Standard, DateType::ModStd,   DateType::Euro,     DateType::ModEuro,
    DateType::German,   DateType::FrCan,    DateType::Israeli,  DateType::Military,
    DateType::Calendar, DateType::CompactM, DateType::CompactY, DateType::Julian,
    DateType::Reverse,
};

// 7 March 1992 in each format, in the order of the formats.
const char* const March7[] = {
    "03/07/92",   "03/07/1992", "07/03/92",   "07/03/1992",     "07.03.1992",
    "1992-03-07", "07 03 1992", "07 Mar 92",  "March 07, 1992", "030792",
    "920307",     "92067",      "1992/03/07",
};

TEST(DateTextFormatTest, GetDateStrInEveryFormat) {
    for (std::size_t f = 0; f < std::size(AllFormats); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(GetDateStr(1992, 3, 7, AllFormats[f]), March7[f]);
    }
}

TEST(DateTextFormatTest, GetDateStrPadsMonthDayAndDayOfYear) {
    // Julian is two year digits and a three-digit day of the year: 1 January gives 001, and 31
    // December of the leap year 1992 gives 366.
    EXPECT_EQ(GetDateStr(1992, 1, 1, DateType::Julian), "92001");
    EXPECT_EQ(GetDateStr(1992, 12, 31, DateType::Julian), "92366");
    EXPECT_EQ(GetDateStr(2005, 1, 2, DateType::Military), "02 Jan 05");
    EXPECT_EQ(GetDateStr(1992, 11, 25, DateType::Standard), "11/25/92");
    // A format value outside the list is written as Standard. ConvertDateStr differs: it hands the
    // text back unchanged for such a target.
    EXPECT_EQ(GetDateStr(1992, 3, 7, static_cast<DateType>(13)), "03/07/92");
    EXPECT_EQ(GetDateStr(1992, 3, 7, static_cast<DateType>(255)), "03/07/92");
    // A year of fewer than four digits has fewer year digits to give.
    EXPECT_EQ(GetDateStr(992, 3, 7, DateType::Standard), "03/07/2");
    // The year is not filled up to four digits, not even in a format that writes it whole.
    EXPECT_EQ(GetDateStr(92, 3, 7, DateType::Reverse), "92/03/07");
    // No month name outside 1..12.
    EXPECT_EQ(GetDateStr(1992, 13, 7, DateType::Calendar), " 07, 1992");
    // The blanks around the missing name remain, hence two in a row.
    EXPECT_EQ(GetDateStr(1992, 0, 7, DateType::Military), "07  92");
}

TEST_F(DateTextTest, FromReverseAsTheReportsUseIt) {
    EXPECT_EQ(ConvertDateStr("1992/03/07", DateType::Reverse, DateType::ModStd), "03/07/1992");
    EXPECT_EQ(ConvertDateStr("1992/03/07", DateType::Reverse, DateType::Calendar),
              "March 07, 1992");
    EXPECT_EQ(ConvertDateStr("1993/06/30", DateType::Reverse, DateType::Calendar), "June 30, 1993");
}

TEST_F(DateTextTest, FromReverseIntoEveryFormat) {
    for (std::size_t f = 0; f < std::size(AllFormats); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(ConvertDateStr("1992/03/07", DateType::Reverse, AllFormats[f]), March7[f]);
    }
}

TEST_F(DateTextTest, PartsAreNeitherPaddedNorRenumbered) {
    // Parts travel as text, so "3" stays "3". Only a target that needs a number computes one: for
    // Julian 31 + 29 + 7 = 67, written 067.
    EXPECT_EQ(ConvertDateStr("1992/3/7", DateType::Reverse, DateType::ModStd), "3/7/1992");
    EXPECT_EQ(ConvertDateStr("3/7/92", DateType::Standard, DateType::ModStd), "3/7/1992");
    EXPECT_EQ(ConvertDateStr("1992/3/7", DateType::Reverse, DateType::Julian), "92067");
    // Month 13 and day 45 are not checked against the calendar, only moved to their new places.
    EXPECT_EQ(ConvertDateStr("1992/13/45", DateType::Reverse, DateType::ModEuro), "45/13/1992");
    // A missing separator leaves a part of one blank.
    EXPECT_EQ(ConvertDateStr("1992", DateType::Reverse, DateType::ModStd), " / /1992");
}

TEST_F(DateTextTest, MonthNamesCompareExactly) {
    EXPECT_EQ(ConvertDateStr("07 Mar 92", DateType::Military, DateType::Reverse), "1992/03/07");
    // A name that matches no entry does not fail the conversion; the month comes out as 12. The
    // same happens to "Sept", which is not a full month name.
    EXPECT_EQ(ConvertDateStr("07 MAR 92", DateType::Military, DateType::Calendar),
              "December 07, 1992");
    EXPECT_EQ(ConvertDateStr("07 Xyz 92", DateType::Military, DateType::ModStd), "12/07/1992");
    EXPECT_EQ(ConvertDateStr("Sept 07, 1992", DateType::Calendar, DateType::ModStd), "12/07/1992");
}

TEST_F(DateTextTest, TheCenturyIsTodays) {
    EXPECT_EQ(ConvertDateStr("07/03/05", DateType::Euro, DateType::Reverse), "1905/03/07");
    ASSERT_TRUE(SetFixedDate(2024, 1, 1));
    // SetFixedDate alone leaves the recorded TodaysYear as it was; InitDates records the new date,
    // and 05 then reads as 2005 instead of 1905.
    InitDates();
    EXPECT_EQ(ConvertDateStr("07/03/05", DateType::Euro, DateType::Reverse), "2005/03/07");
}

TEST_F(DateTextTest, FromCalendarTheYearLosesItsBlank) {
    // Were the blank after the comma kept as part of the year, taking off the two century
    // characters would leave "992" and not "92".
    EXPECT_EQ(ConvertDateStr("March 07, 1992", DateType::Calendar, DateType::Standard), "03/07/92");
    EXPECT_EQ(ConvertDateStr("March 07, 1992", DateType::Calendar, DateType::Julian), "92067");
    EXPECT_EQ(ConvertDateStr("March 07, 1992", DateType::Calendar, DateType::Military),
              "07 Mar 92");
    EXPECT_EQ(ConvertDateStr("March 07,1992", DateType::Calendar, DateType::Reverse), "1992/03/07");
}

TEST_F(DateTextTest, FromJulianTheDayOfTheYearGivesMonthAndDay) {
    EXPECT_EQ(ConvertDateStr("92067", DateType::Julian, DateType::Reverse), "1992/03/07");
    // Day 60 of 1993 is 60 - 31 - 28 = 1 March; in a leap year the same number would be 29
    // February.
    EXPECT_EQ(ConvertDateStr("93060", DateType::Julian, DateType::ModStd), "03/01/1993");
    EXPECT_EQ(ConvertDateStr("92366", DateType::Julian, DateType::Calendar), "December 31, 1992");
    EXPECT_EQ(ConvertDateStr("92067", DateType::Julian, DateType::Julian), "92067");
    // Outside the year: month and day 00, and the day of the year as read.
    EXPECT_EQ(ConvertDateStr("93366", DateType::Julian, DateType::Reverse), "1993/00/00");
    EXPECT_EQ(ConvertDateStr("92000", DateType::Julian, DateType::Calendar), " 00, 1992");
    EXPECT_EQ(ConvertDateStr("92abc", DateType::Julian, DateType::Julian), "92abc");
}

TEST_F(DateTextTest, UnknownFormats) {
    // An unknown source reads empty texts and the numbers 1.
    EXPECT_EQ(ConvertDateStr("1992/03/07", static_cast<DateType>(13), DateType::Calendar),
              "January , ");
    EXPECT_EQ(ConvertDateStr("1992/03/07", static_cast<DateType>(13), DateType::Julian), "001");
    // An unknown target returns the text unchanged.
    EXPECT_EQ(ConvertDateStr("any text", DateType::Reverse, static_cast<DateType>(99)), "any text");
}

TEST_F(DateTextTest, ShortAndEmptyTexts) {
    // The century is put in front even when the two year digits are missing, so 19 stands alone.
    // Reverse carries its own four digits, so an empty text there gains no century.
    EXPECT_EQ(ConvertDateStr("", DateType::CompactM, DateType::Reverse), "19//");
    EXPECT_EQ(ConvertDateStr("0307", DateType::CompactM, DateType::ModStd), "03/07/19");
    EXPECT_EQ(ConvertDateStr("", DateType::Reverse, DateType::ModStd), " / /");
    // A text beyond 255 characters is cut first, and the result again at 255.
    const Str255 cut = ConvertDateStr(std::string(300, '9'), DateType::Reverse, DateType::ModStd);
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(cut.View().substr(0, 5), " / /9");
}

// Every date of 1900 to 2100 goes into each format that keeps the day, the month and the
// four-digit year, and comes back to Reverse unchanged.
TEST_F(DateTextTest, RoundTripThroughFourDigitYearFormats) {
    const DateType formats[] = {DateType::ModStd, DateType::ModEuro, DateType::German,
                                DateType::FrCan,  DateType::Israeli, DateType::Calendar,
                                DateType::Reverse};
    // The range holds 1900 and 2100, which are not leap years, and 2000, which is.
    for (std::uint16_t y = 1900; y <= 2100; ++y)
        for (std::uint16_t m = 1; m <= 12; ++m)
            for (std::uint16_t d = 1; d <= DaysInMonth(y, m); ++d) {
                const Str255 reverse = GetDateStr(y, m, d, DateType::Reverse);
                // The assertion is fatal and ends the test at the first mismatch, so one fault
                // does not print a message for tens of thousands of dates.
                for (const DateType f : formats)
                    ASSERT_EQ(ConvertDateStr(GetDateStr(y, m, d, f), f, DateType::Reverse), reverse)
                        << static_cast<int>(f);
            }
}

// With two year digits the century is today's: the dates of today's century come back too.
TEST_F(DateTextTest, RoundTripThroughTwoDigitYearFormats) {
    const DateType formats[] = {DateType::Standard, DateType::Euro,     DateType::Military,
                                DateType::CompactM, DateType::CompactY, DateType::Julian};
    // The range stops at 1999 because 2000 would be written as 00 and come back as 1900.
    for (std::uint16_t y = 1900; y <= 1999; ++y)
        for (std::uint16_t m = 1; m <= 12; ++m)
            for (std::uint16_t d = 1; d <= DaysInMonth(y, m); ++d) {
                const Str255 reverse = GetDateStr(y, m, d, DateType::Reverse);
                for (const DateType f : formats)
                    ASSERT_EQ(ConvertDateStr(GetDateStr(y, m, d, f), f, DateType::Reverse), reverse)
                        << static_cast<int>(f);
            }
}

} // namespace
