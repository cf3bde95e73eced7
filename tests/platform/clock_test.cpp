/*
 * Checks where the current date comes from: a fixed date wins, then one from the environment, then
 * the system's local date. The fixed date and the environment outlast a single test, so the
 * fixture clears both before and after each of its tests. A change to the variable is followed by
 * ReadClockEnvironment before GetDate is asked. Separate tests cover the strict parsing of date
 * texts and the millisecond counter, which need no such clearing.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

// Starts and leaves without a fixed date or an environment date.
class ClockTest : public testing::Test {
protected:
    // Clears first as well, so that a date set in the shell that started the tests does not reach
    // them.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        ClearFixedDate();
        unsetenv("TILLWRT_TODAY");
        // Has to follow the unset, so that the clock reads the variable as absent.
        ReadClockEnvironment();
    }
};

TEST_F(ClockTest, FixedDateWinsAndCarriesItsWeekday) {
    // The last number is the weekday, counted from 0 for Sunday. SetFixedDate is given only the
    // other three, so the clock must work it out: 7 March 1992 was a Saturday, 6.
    const TClockDate cases[] = {
        {1992, 3, 7, 6},   {2000, 1, 1, 6}, {2024, 2, 29, 4}, {1900, 1, 1, 1},
        {2100, 12, 31, 5}, {1, 1, 1, 1},    {1992, 4, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
        ASSERT_TRUE(SetFixedDate(c.Year, c.Month, c.Day));
        EXPECT_EQ(GetDate(), c);
    }
}

TEST_F(ClockTest, ImpossibleFixedDateIsRefused) {
    ASSERT_TRUE(SetFixedDate(1992, 3, 7));
    EXPECT_FALSE(SetFixedDate(1993, 2, 29));
    EXPECT_FALSE(SetFixedDate(1992, 13, 1));
    EXPECT_FALSE(SetFixedDate(1992, 4, 31));
    EXPECT_FALSE(SetFixedDate(0, 1, 1));
    // A refused date leaves the one set before in force.
    EXPECT_EQ(GetDate(), (TClockDate{1992, 3, 7, 6}));
}

TEST_F(ClockTest, WithoutAFixedDateTheLocalDateIsGiven) {
    ASSERT_TRUE(SetFixedDate(1992, 3, 7));
    ClearFixedDate();
    // Read the system's date around the call, so that midnight cannot fail the test.
    const auto local = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        // The C library counts years from 1900 and months from 0, while its weekday already starts
        // with Sunday as 0.
        return TClockDate{static_cast<std::uint16_t>(tm.tm_year + 1900),
                          static_cast<std::uint16_t>(tm.tm_mon + 1),
                          static_cast<std::uint16_t>(tm.tm_mday),
                          static_cast<std::uint16_t>(tm.tm_wday)};
    };
    const TClockDate before = local();
    const TClockDate today = GetDate();
    const TClockDate after = local();
    EXPECT_TRUE(today == before || today == after);
}

TEST_F(ClockTest, EnvironmentDateComesAfterTheFixedDate) {
    setenv("TILLWRT_TODAY", "2001-09-09", 1);
    ReadClockEnvironment();
    EXPECT_EQ(GetDate(), (TClockDate{2001, 9, 9, 0}));
    ASSERT_TRUE(SetFixedDate(1992, 3, 7));
    EXPECT_EQ(GetDate().Year, 1992);
    // Clearing uncovers the environment date again without a second read of the variable.
    ClearFixedDate();
    EXPECT_EQ(GetDate().Year, 2001);
}

TEST_F(ClockTest, InvalidEnvironmentDateIsIgnored) {
    ASSERT_TRUE(SetFixedDate(1992, 3, 7));
    ClearFixedDate();
    const TClockDate system = GetDate();
    setenv("TILLWRT_TODAY", "1993-02-29", 1);
    ReadClockEnvironment();
    // The year is enough to tell the system's date from the refused one of 1993, which was no leap
    // year.
    EXPECT_EQ(GetDate().Year, system.Year);
}

TEST(ClockParseTest, OnlyIsoDatesOfTheCalendarRead) {
    struct TCase {
        const char* Text;
        bool Ok;
    };
    const TCase cases[] = {
        {"1992-03-07", true},   {"2000-02-29", true},
        {"0001-01-01", true},   {"1900-02-29", false},
        {"1992-3-07", false},   {"1992/03/07", false},
        {"19920307", false},    {"1992-03-07 ", false},
        {" 1992-03-07", false}, {"0000-01-01", false},
        {"1992-00-10", false},  {"1992-03-00", false},
        {"abcd-ef-gh", false},  {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Values that no case spells out, so that a refused text which still wrote to the result
        // would show.
        TClockDate date{1, 2, 3, 4};
        EXPECT_EQ(ParseClockDate(c.Text, date), c.Ok);
        if (!c.Ok) {
            EXPECT_EQ(date, (TClockDate{1, 2, 3, 4}));
        }
    }
    TClockDate date;
    ASSERT_TRUE(ParseClockDate("1992-03-07", date));
    EXPECT_EQ(date, (TClockDate{1992, 3, 7, 6}));
}

TEST(ClockMonotonicTest, NeverGoesBackAndAdvances) {
    const std::uint64_t start = MonotonicMs();
    std::uint64_t last = start;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t now = MonotonicMs();
        // Equal readings are allowed, since many calls fit into one millisecond.
        ASSERT_GE(now, last);
        last = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(MonotonicMs() - start, 20u);
}

} // namespace
