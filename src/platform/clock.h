#pragma once

#include <cstdint>
#include <string_view>

// The system date as the operating system reports it: local time.
struct TClockDate {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;     // 1..12
    std::uint16_t Day = 0;       // 1..31
    std::uint16_t DayOfWeek = 0; // 0 = Sunday .. 6 = Saturday

    friend bool operator==(const TClockDate&, const TClockDate&) = default;
};

// Today's date. The first source that is set wins:
// 1. a date fixed by SetFixedDate (unit and scenario tests);
// 2. the environment variable TILLWRT_TODAY=YYYY-MM-DD, read once at the first call (or by
//    ReadClockEnvironment), so that terminal tests can run the real program on a known day.
//    A value that is not a valid date in that form is ignored;
// 3. the local date of the system clock, read at every call.
TClockDate GetDate();

// Fixes the date that GetDate returns until ClearFixedDate; the weekday is computed.
// An impossible date (year 0, month outside 1..12, day outside the month) is refused:
// the result is false and the date in force stays.
bool SetFixedDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
void ClearFixedDate();

// Reads TILLWRT_TODAY again (GetDate does this once by itself).
void ReadClockEnvironment();

// Reads a date written YYYY-MM-DD (four digits, two, two), valid in the Gregorian calendar
// and in year 1 or later, and fills in its weekday. False leaves Date unchanged.
bool ParseClockDate(std::string_view text, TClockDate& date);

// Milliseconds from a fixed start that never goes backwards (for double clicks and repeats).
std::uint64_t MonotonicMs();
