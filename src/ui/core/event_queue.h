#pragma once

#include "ui/core/driver.h"
#include "ui/core/event.h"

#include <cstdint>

// Mouse settings shared by the whole program: the double-click interval in
// clock ticks of 1/18.2 s, and whether the left and right buttons are swapped.
extern std::uint16_t DoubleDelay;
extern bool MouseReverse;
// Ticks before a held button starts to repeat, and between repeats.
extern std::uint16_t RepeatDelay;

// Turns what the driver reports into framework events: keys pass through;
// changes of the mouse state become button-down (with double clicks judged by
// DoubleDelay), button-up and move events; a button held still produces
// auto-repeat events.
class TEventQueue {
public:
    // The timeout to wait with: -1 unless a held button must repeat.
    int WaitTimeout(std::uint64_t now) const;
    // Converts one driver input; false when it yields no event.
    bool Convert(const TDriverInput& in, TEvent& event);
    // The auto-repeat event due at now, if any, or an event held back by
    // Convert.
    bool AutoEvent(std::uint64_t now, TEvent& event);
    void Reset();

private:
    std::uint8_t Buttons = 0;
    TPoint Where{-1, -1};
    std::uint8_t LastDownButtons = 0;
    TPoint LastDownWhere{-1, -1};
    std::uint64_t LastDownTime = 0;
    bool LastWasDouble = false;
    std::uint64_t NextAuto = 0;
    // A key that came while a button seemed held: the release was lost, so
    // the click ends with a button-up first and the key follows.
    TEvent HeldKey;
};
