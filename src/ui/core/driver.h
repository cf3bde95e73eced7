#pragma once

#include "ui/core/draw_buffer.h"
#include "ui/core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// What a driver reads from the terminal. Mouse input is reported as the
// pointer's position and the buttons held now; the event queue turns changes
// of that state into button-down, button-up, move and auto-repeat events.
struct TDriverInput {
    enum EKind : std::uint8_t {
        None,      // nothing arrived within the timeout
        Key,       // KeyCode and ShiftState
        Mouse,     // Where and Buttons
        Resize,    // the screen has a new size
        Interrupt, // Ctrl-C or SIGINT: the user wants to quit
        Hangup,    // the terminal is gone or SIGTERM: end at once
        Paste,     // Text was pasted into the terminal
        Wheel,     // Where and WheelStep: one step of the mouse wheel
    };
    EKind Kind = None;
    std::uint16_t KeyCode = 0;
    std::uint8_t ShiftState = 0;
    TPoint Where;
    std::uint8_t Buttons = 0;
    std::int8_t WheelStep = 0; // for Wheel: -1 up, 1 down
    std::uint64_t TimeMs = 0;  // when it arrived, on the driver's clock
    int Signal = 0;            // for Hangup: SIGTERM or SIGHUP, 0 when the terminal is gone
    std::string Text;          // for Paste: code page 437
};

// The one interface between the framework and a terminal. The framework keeps
// the screen image and sends only changed cell runs.
class TDriver {
public:
    virtual ~TDriver() = default;

    virtual TPoint ScreenSize() const = 0;
    // 16 or more for full colour, 8 for dim colours only, 2 or less for none.
    virtual int ColorCount() const = 0;
    virtual void WriteRun(int x, int y, const TCell* cells, int count) = 0;
    // block selects the insert-mode cursor shape.
    virtual void SetCursor(int x, int y, bool visible, bool block) = 0;
    virtual void Flush() = 0;
    // Waits for input up to timeoutMs (-1: without limit). Returns false when
    // nothing arrived. Never busy-waits.
    virtual bool WaitInput(TDriverInput& in, int timeoutMs) = 0;
    virtual std::uint64_t NowMs() const = 0;
    // The descriptors that turn readable when WaitInput has input or a
    // signal to give, for a wait outside the event loop that must still hear
    // the user (a report held up by its printer). None for a driver without
    // them, whose input such a wait looks for now and then instead.
    virtual std::vector<int> WakeFds() const { return {}; }
};

// The driver the framework uses; set before the application is built.
TDriver* GetDriver();
void SetDriver(TDriver* d);
