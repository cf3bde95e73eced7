#pragma once

#include <ctime>
#include <string>
#include <sys/time.h>

// Sets a file's last change to a moment of local time; false when the
// system refuses.
inline bool SetFileTime(const std::string& name, int year, int month, int day, int hour,
                        int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const timeval times[2] = {{t, 0}, {t, 0}};
    return ::utimes(name.c_str(), times) == 0;
}
