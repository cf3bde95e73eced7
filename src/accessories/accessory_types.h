#pragma once

#include <cstdint>

// Stream type numbers of the desk accessories. They are part of the stored
// layout of a calculator or calendar, so a number once given never changes.
enum : std::uint16_t {
    otCalendarView = 10020,
    otCalendarWindow = 10021,
    otCalcDisplay = 10040,
    otCalculator = 10041,
};
