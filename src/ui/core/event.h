#pragma once

#include "ui/core/geometry.h"

#include <cstdint>

class TView;

enum : std::uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020, // Wheel steps at Where; goes to the view under the pointer
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = 0x000F,
    evKeyboard = 0x0010,
    evMessage = 0xFF00,
};

enum : std::uint8_t {
    mbLeftButton = 0x01,
    mbRightButton = 0x02,
    mbMiddleButton = 0x04,
};

// One event. Only the fields of its kind carry meaning: the mouse fields for
// evMouse events, KeyCode and ShiftState for evKeyDown, Command and InfoPtr for
// commands and broadcasts. A view that handles an event clears it, which sets
// What to evNothing and InfoPtr to the view; that is how Message learns who
// answered a broadcast.
struct TEvent {
    std::uint16_t What = evNothing;

    TPoint Where;
    std::uint8_t Buttons = 0;
    bool Double = false;
    std::int8_t Wheel = 0; // for evMouseWheel: below 0 up, above 0 down

    std::uint16_t KeyCode = 0;
    std::uint8_t ShiftState = 0;

    std::uint16_t Command = 0;
    void* InfoPtr = nullptr;

    std::uint8_t CharCode() const { return static_cast<std::uint8_t>(KeyCode & 0xFF); }
    std::uint8_t ScanCode() const { return static_cast<std::uint8_t>(KeyCode >> 8); }

    static TEvent Key(std::uint16_t keyCode, std::uint8_t shift = 0) {
        TEvent e;
        e.What = evKeyDown;
        e.KeyCode = keyCode;
        e.ShiftState = shift;
        return e;
    }
    static TEvent Message(std::uint16_t what, std::uint16_t command, void* info = nullptr) {
        TEvent e;
        e.What = what;
        e.Command = command;
        e.InfoPtr = info;
        return e;
    }
};
