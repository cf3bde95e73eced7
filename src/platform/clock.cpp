/*
 * Tells the program what day it is and gives it a steady millisecond count. GetDate asks the fixed
 * date first, then the one from the environment, then the system clock. The first two are built by
 * MakeDate, which checks the day and computes the weekday, and they stay in file-wide variables
 * between calls.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

std::optional<TClockDate> fixedDate;
std::optional<TClockDate> environmentDate;
bool environmentRead = false;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The weekday by Sakamoto's method, for the Gregorian calendar carried back.
std::uint16_t WeekdayOf(int year, int month, int day) {
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        --year;
    // January and February count with the year before, so that a leap day ends its year. For
    // 2024-03-01 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
    return static_cast<std::uint16_t>(
        (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7);
}

std::optional<TClockDate> MakeDate(int year, int month, int day) {
    // The month is tested before DaysIn runs, because DaysIn uses it as an array index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return std::nullopt;
    return TClockDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                      static_cast<std::uint16_t>(day), WeekdayOf(year, month, day)};
}

} // namespace

bool ParseClockDate(std::string_view text, TClockDate& date) {
    // The length comes first: it makes each index used below valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (std::size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    const auto parsed = MakeDate(fields[0], fields[1], fields[2]);
    if (!parsed)
        return false;
    date = *parsed;
    return true;
}

void ReadClockEnvironment() {
    // Set even when the variable is missing or malformed, so GetDate doesn't look again at every
    // call.
    environmentRead = true;
    environmentDate.reset();
    TClockDate date;
    if (const char* value = std::getenv("TILLWRT_TODAY"); value && ParseClockDate(value, date))
        environmentDate = date;
}

TClockDate GetDate() {
    if (fixedDate)
        return *fixedDate;
    if (!environmentRead)
        ReadClockEnvironment();
    if (environmentDate)
        return *environmentDate;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm structure counts years from 1900 and months from 0.
    return TClockDate{static_cast<std::uint16_t>(local.tm_year + 1900),
                      static_cast<std::uint16_t>(local.tm_mon + 1),
                      static_cast<std::uint16_t>(local.tm_mday),
                      static_cast<std::uint16_t>(local.tm_wday)};
}

bool SetFixedDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    const auto date = MakeDate(year, month, day);
    if (date)
        fixedDate = date;
    return date.has_value();
}

void ClearFixedDate() { fixedDate.reset(); }

std::uint64_t MonotonicMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
