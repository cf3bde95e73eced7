/*
 * Checks the calendar arithmetic, the name and month tables, the record of today's date and the
 * reading of typed and stored dates. The arithmetic, table and reader tests pass in all they need,
 * while the tests of the record use a fixture that fixes the clock before InitDates copies it into
 * the Todays variables and DayLiteSavings. Several results are checked against each other, such as
 * the weekday formula against the day numbers. Typed dates are read within a fiscal year and
 * compared in the padded form that StoredDateText writes.
 */
#include "util/date_util.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "support/guards.h"

namespace {

// Today is fixed in 1992, so that two-digit years take the century 19.
class DateUtilTest : public testing::Test {
protected:
    TFixedDate Today{1992, 3, 7};

    void SetUp() override {
        ASSERT_TRUE(Today.Ok);
        // Must follow the fixing of the clock: the Todays variables keep what the clock showed at
        // this call.
        InitDates();
    }
};

TEST(DateArithmeticTest, LeapYearsAndMonthLengths) {
    // A century year is a leap year only if 400 divides it, so 1900 is not one, while 2000 and
    // year 0 are.
    EXPECT_FALSE(LeapYear(1900));
    EXPECT_TRUE(LeapYear(2000));
    EXPECT_TRUE(LeapYear(1992));
    EXPECT_FALSE(LeapYear(1993));
    EXPECT_TRUE(LeapYear(0));
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1992, 4), 30);
    EXPECT_EQ(DaysInMonth(1992, 12), 31);
    // Outside 1..12 there is no row entry to read.
    EXPECT_EQ(DaysInMonth(1992, 0), 0);
    EXPECT_EQ(DaysInMonth(1992, 13), 0);
}

TEST(DateArithmeticTest, DayOfYear) {
    struct TCase {
        std::uint16_t Y, M, D, Result;
    };
    // 7 March 1992 is 31 + 29 + 7 = 67. From March on, a leap year runs one day ahead, so 1 March
    // is 61 in 1992 and 60 in 1993.
    const TCase cases[] = {
        {1992, 1, 1, 1},   {1992, 3, 7, 67},    {1992, 3, 1, 61},
        {1993, 3, 1, 60},  {1992, 12, 31, 366}, {1993, 12, 31, 365},
        {1992, 2, 29, 60}, {2000, 12, 31, 366}, {1900, 12, 31, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Y << "-" << c.M << "-" << c.D);
        EXPECT_EQ(DayOfYear(c.Y, c.M, c.D), c.Result);
    }
    // Month 0 follows the formula: 1 + 61 - 91, as 16 bits.
    EXPECT_EQ(DayOfYear(1992, 0, 1), 65536 - 29);
}

TEST(DateArithmeticTest, RealDay) {
    // Days count from 1 January of year 1, which is day 1 and not day 0.
    EXPECT_EQ(RealDay(1, 1, 1), 1.0);
    EXPECT_EQ(RealDay(1992, 3, 7), 727264.0);
    EXPECT_EQ(RealDay(2000, 1, 1), 730120.0);
    // The difference is 2 because 29 February 1992 lies between the two dates.
    EXPECT_EQ(RealDay(1992, 3, 1) - RealDay(1992, 2, 28), 2.0);
    EXPECT_EQ(RealDay(1993, 1, 1) - RealDay(1992, 12, 31), 1.0);
}

TEST(DateArithmeticTest, DayOfWeek) {
    struct TCase {
        std::int16_t Y, M, D, Result;
    };
    // Sunday is 0 and Saturday 6; -1 means refused. The day is checked against 1 to 31 only, not
    // against the length of the month: 31 February 1992 is counted on to 2 March, a Monday, and
    // gives 1.
    const TCase cases[] = {
        {1992, 3, 7, 6},   {2000, 1, 1, 6},   {1992, 2, 31, 1}, {1992, 4, 1, 3},
        {1900, 1, 1, 1},   {2100, 12, 31, 5}, {2000, 2, 29, 2}, {1999, 12, 31, 5},
        {1992, 13, 1, -1}, {1992, 0, 1, -1},  {1992, 1, 0, -1}, {1992, 1, 32, -1},
        {-1, 1, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Y << "-" << c.M << "-" << c.D);
        EXPECT_EQ(DayOfWeek(c.Y, c.M, c.D), c.Result);
    }
}

// The weekday formula agrees with the day numbers over two centuries.
TEST(DateArithmeticTest, DayOfWeekFollowsTheDayNumber) {
    for (std::uint16_t y = 1900; y <= 2100; ++y)
        for (std::uint16_t m = 1; m <= 12; ++m)
            for (std::uint16_t d = 1; d <= DaysInMonth(y, m); ++d) {
                // The remainder by 7 needs no offset, as day 1 is a Monday: 727264 for 7 March
                // 1992 leaves 6, a Saturday. RealDay returns a double, which % does not accept,
                // hence the inner cast.
                const auto expected =
                    static_cast<std::int16_t>(static_cast<long>(RealDay(y, m, d)) % 7);
                ASSERT_EQ(DayOfWeek(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m),
                                    static_cast<std::int16_t>(d)),
                          expected)
                    << y << "-" << m << "-" << d;
            }
}

TEST(DateArithmeticTest, ValidDate) {
    // The result names the part at fault: 0 for a valid date, 1 for the month, 2 for the day.
    EXPECT_EQ(ValidDate(1992, 2, 30), 2);
    EXPECT_EQ(ValidDate(1992, 2, 29), 0);
    EXPECT_EQ(ValidDate(1993, 2, 29), 2);
    EXPECT_EQ(ValidDate(1992, 0, 10), 1);
    // The month is judged first, so a date with both parts wrong reports 1.
    EXPECT_EQ(ValidDate(1992, 13, 40), 1);
    EXPECT_EQ(ValidDate(1992, 4, 0), 2);
    EXPECT_EQ(ValidDate(0, 1, 1), 0);
}

TEST(DateArithmeticTest, ValidFiscalDate) {
    struct TCase {
        std::uint16_t Y, M, D, FYear, FMonth;
        bool Result;
    };
    // A fiscal year bears the number of the year it starts in: 1992 with month 7 runs from 1 July
    // 1992 to 30 June 1993. With month 3 it ends on the last day of February, and with month 1 it
    // is the calendar year.
    const TCase cases[] = {
        {1992, 6, 30, 1992, 7, false},  {1992, 7, 1, 1992, 7, true},  {1993, 6, 30, 1992, 7, true},
        {1993, 7, 1, 1992, 7, false},   {1992, 1, 1, 1992, 1, true},  {1992, 12, 31, 1992, 1, true},
        {1991, 12, 31, 1992, 1, false}, {1993, 1, 1, 1992, 1, false}, {1993, 2, 28, 1992, 3, true},
        {1993, 3, 1, 1992, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Y << "-" << c.M << "-" << c.D << " in " << c.FYear << "/" << c.FMonth);
        EXPECT_EQ(ValidFiscalDate(c.Y, c.M, c.D, c.FYear, c.FMonth), c.Result);
    }
    // A damaged fiscal month reads no table out of range.
    EXPECT_FALSE(ValidFiscalDate(1992, 7, 1, 1992, 200));
}

TEST(DateArithmeticTest, InRangeAndFindCentury) {
    // Both bounds belong to the range.
    EXPECT_TRUE(InRange(5, 5, 5));
    EXPECT_FALSE(InRange(4, 5, 9));
    EXPECT_FALSE(InRange(10, 5, 9));
    // Months from the starting month on fall in the starting year, earlier ones in the next.
    // Leading blanks are accepted, but a text that is no month from 1 to 12, such as "abc", "13"
    // or "7 " with its trailing blank, gets the later year.
    const std::pair<const char*, std::uint16_t> july1992[] = {
        {"3", 1993},   {"11", 1992}, {"7", 1992},  {"6", 1993},  {"12", 1992},
        {"abc", 1993}, {"0", 1993},  {"13", 1993}, {"7 ", 1993}, {" 7", 1992},
    };
    for (const auto& [text, year] : july1992) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FindCentury(text, 1992, 7), year);
    }
    // A fiscal year that starts in January has no earlier months, so no month moves to the next
    // year.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FindCentury(std::to_string(m), 1992, 1), 1992) << m;
}

TEST(DateTablesTest, NamesAndMonthLengths) {
    // Month tables are indexed by the month number from 1, weekday names from 0 for Sunday, as
    // DayOfWeek returns them.
    EXPECT_EQ(LongMonthName[9], "September");
    EXPECT_EQ(ShortMonthName[12], "Dec");
    EXPECT_EQ(DayOfWeekName[0], "Sunday");
    EXPECT_EQ(DayOfWeekName[6], "Saturday");
    // Season names are padded with blanks to one width.
    for (const auto& name : SeasonName)
        EXPECT_EQ(name.size(), 6u);
    EXPECT_EQ(SeasonName[static_cast<std::size_t>(SeasonType::Fall)], "Fall  ");
    // Row 0 holds the month lengths of a common year, row 1 those of a leap year.
    int common = 0, leap = 0;
    for (int m = 1; m <= 12; ++m) {
        common += MonthsDays[0][m];
        leap += MonthsDays[1][m];
    }
    EXPECT_EQ(common, 365);
    EXPECT_EQ(leap, 366);
}

TEST_F(DateUtilTest, StartUpRecordsTodayAndDaylightSaving) {
    EXPECT_EQ(TodaysYear, 1992);
    EXPECT_EQ(TodaysMonth, 3);
    EXPECT_EQ(TodaysDay, 7);
    EXPECT_EQ(TodaysDayOfWeek, 6);
    // Entries 1 and 2 hold days of the year, for the first Sunday in April and the last in
    // October: 31 + 29 + 31 + 5 = 96.
    EXPECT_EQ(DayLiteSavings[1], 96);  // 5 April
    EXPECT_EQ(DayLiteSavings[2], 299); // 25 October
    // 1 April 2001 is a Sunday, 31 October 2004 too.
    ASSERT_TRUE(SetFixedDate(2001, 6, 1));
    InitDates();
    // The two later years test the edges, where the Sunday falls on the very first or the very
    // last day of the month.
    EXPECT_EQ(DayLiteSavings[1], DayOfYear(2001, 4, 1));
    ASSERT_TRUE(SetFixedDate(2004, 6, 1));
    InitDates();
    EXPECT_EQ(DayLiteSavings[2], DayOfYear(2004, 10, 31));
}

TEST_F(DateUtilTest, DateStrReadsTheClockAtEveryCall) {
    EXPECT_EQ(DateStr(DateType::Reverse), "1992/03/07");
    // No InitDates follows, so the new date reaches DateStr through the clock alone.
    ASSERT_TRUE(SetFixedDate(1993, 12, 25));
    EXPECT_EQ(DateStr(DateType::Calendar), "December 25, 1993");
    EXPECT_EQ(TodaysYear, 1992); // the start-up record stays
}

} // namespace

namespace {

TEST(FiscalDateReaderTest, ReadsTheDateEveryEntryStores) {
    // A fiscal year from July 1992 to June 1993, a field of ten characters.
    const struct {
        const char* Typed;
        const char* Stored; // nullptr: refused
    } cases[] = {
        {"3/7/93", "1993/03/07"},
        {"12/25/92", "1992/12/25"},
        {"10/27/92", "1992/10/27"},
        {"03/07/1993", "1993/03/07"},
        {" 3/16/93", "1993/03/16"},
        {"7-1-1992", "1992/07/01"},
        {"1993/3/15", "1993/03/15"},
        {"1993-3-5", "1993/03/05"},
        {"1992.08.01", "1992/08/01"},
        // The century comes from the fiscal year, the two digits as typed.
        {"3/7/92", nullptr},
        {"8/1/19", nullptr},
        {"3/7/1992", nullptr},
        {"2/29/93", nullptr},
        {"1993/3/155", nullptr},
        {"93/3/15", nullptr},
        {"3/7/993", nullptr},
        {"1/2/3/4", nullptr},
        {"3/7", nullptr},
        {"", nullptr},
        // Longer than the field: refused, never cut.
        {"08/15/1992x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The 10 is the field length; 1992 and 7 are the year and month in which the fiscal year
        // starts. A date outside it is refused even if it exists: "3/7/1992" lies before July
        // 1992.
        const std::optional<DateRec> date = ReadFiscalDate(c.Typed, 10, 1992, 7);
        // Fatal, so a wrong refusal or acceptance ends the test here, before the stored texts are
        // compared.
        ASSERT_EQ(date.has_value(), c.Stored != nullptr);
        if (date) {
            EXPECT_EQ(StoredDateText(*date), c.Stored);
        }
    }
    // A fiscal year that runs into 9999 reads its last dates.
    EXPECT_EQ(ReadFiscalDate("12/31/99", 10, 9999, 1), (DateRec{9999, 12, 31}));
}

TEST(FiscalDateReaderTest, StoredDatesOfAnyPaddingReadAsTheirDate) {
    // The year must come first, but month and day may be padded with a zero, a blank or nothing.
    EXPECT_EQ(ReadStoredDate("1993/3/15"), (DateRec{1993, 3, 15}));
    EXPECT_EQ(ReadStoredDate("1993/ 3/16"), (DateRec{1993, 3, 16}));
    EXPECT_EQ(ReadStoredDate("1993/03/05"), (DateRec{1993, 3, 5}));
    // The form fits, yet a day that the month does not have is refused.
    EXPECT_EQ(ReadStoredDate("1993/02/30"), std::nullopt);
    EXPECT_EQ(ReadStoredDate("03/15/1993"), std::nullopt);
    EXPECT_EQ(ReadStoredDate(""), std::nullopt);
}

} // namespace
