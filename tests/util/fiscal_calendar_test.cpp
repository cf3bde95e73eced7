#include "util/fiscal_calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

TEST(FiscalCalendarTest, MonthsAndEndsRunFromTheFirstMonthIntoTheNextYear) {
    // July 1991 to June 1992: the February of a leap year, and the turn of the year.
    const TFiscalCalendar c(1991, 7);
    EXPECT_EQ(c.Months, (std::array<std::uint16_t, 12>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.FirstDay(), "1991/07/01");
    EXPECT_EQ(c.MonthEnd[0], "1991/07/31");
    EXPECT_EQ(c.MonthEnd[5], "1991/12/31");
    EXPECT_EQ(c.MonthEnd[7], "1992/02/29");
    EXPECT_EQ(c.MonthEnd[11], "1992/06/30");
    EXPECT_EQ(c.QuarterEnd,
              (std::array<std::string, 4>{"1991/09/30", "1991/12/31", "1992/03/31", "1992/06/30"}));
}

TEST(FiscalCalendarTest, ACalendarYearAndAYearThatBeginsInDecember) {
    const TFiscalCalendar january(1993, 1);
    EXPECT_EQ(january.FirstDay(), "1993/01/01");
    EXPECT_EQ(january.MonthEnd[1], "1993/02/28");
    EXPECT_EQ(january.QuarterEnd,
              (std::array<std::string, 4>{"1993/03/31", "1993/06/30", "1993/09/30", "1993/12/31"}));

    const TFiscalCalendar december(1992, 12);
    EXPECT_EQ(december.FirstDay(), "1992/12/01");
    EXPECT_EQ(december.MonthEnd[0], "1992/12/31");
    EXPECT_EQ(december.MonthEnd[1], "1993/01/31");
    EXPECT_EQ(december.MonthEnd[11], "1993/11/30");
}

TEST(FiscalCalendarTest, MonthAndQuarterOfAStoredDate) {
    const TFiscalCalendar c(1991, 7);
    const struct {
        std::string_view Date;
        int Month;   // with 5 as the current month
        int Quarter; // with 2 as the current quarter
    } cases[] = {
        {"1991/07/01", 1, 1},
        {"1991/09/30", 3, 1},
        {"1991/10/01", 4, 2},
        {"1992/01/15", 7, 3},
        {"1992/06/30", 12, 4},
        // The month is characters 6 and 7; the year plays no part.
        {"1999/02/01", 8, 3},
        // No month there that reads, or none of the year: the current one stays.
        {"1992/3/15", 5, 2},
        {"1992/13/01", 5, 2},
        {"1992/00/01", 5, 2},
        {"1992/", 5, 2},
        {"", 5, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.Date));
        EXPECT_EQ(c.FiscalMonthOf(k.Date, 5), k.Month);
        EXPECT_EQ(c.FiscalQuarterOf(k.Date, 2), k.Quarter);
    }
}

TEST(FiscalCalendarTest, QuarterNames) {
    EXPECT_EQ(QuarterName(1), "1st Quarter");
    EXPECT_EQ(QuarterName(2), "2nd Quarter");
    EXPECT_EQ(QuarterName(3), "3rd Quarter");
    EXPECT_EQ(QuarterName(4), "4th Quarter");
    EXPECT_EQ(QuarterName(0), "");
    EXPECT_EQ(QuarterName(5), "");
}

} // namespace
