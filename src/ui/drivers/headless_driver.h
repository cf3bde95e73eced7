#pragma once

#include "ui/core/driver.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised when a program asks the headless driver for input after the test
// has run out of input and steps: a test that would hang fails instead.
struct THeadlessExhausted : std::runtime_error {
    THeadlessExhausted() : std::runtime_error("headless driver: no more input") {}
};

// A screen in memory for tests. Tests queue input and steps; a step runs when
// the program waits for input and none is queued before it, after the screen
// has been brought up to date, so a step sees what the user would see at that
// moment. Input and steps queued by a running step come before the steps that
// were queued after it.
class THeadlessDriver : public TDriver {
public:
    THeadlessDriver(int width = 80, int height = 25, int colors = 16);

    TPoint ScreenSize() const override { return {Width, Height}; }
    int ColorCount() const override { return Colors; }
    void WriteRun(int x, int y, const TCell* cells, int count) override;
    void SetCursor(int x, int y, bool visible, bool block) override;
    void Flush() override { ++Flushes; }
    bool WaitInput(TDriverInput& in, int timeoutMs) override;
    std::uint64_t NowMs() const override { return Clock; }

    // Input.
    void Key(std::uint16_t keyCode, std::uint8_t shift = 0);
    void Keys(std::initializer_list<std::uint16_t> keyCodes, std::uint8_t shift = 0);
    // Each character of a code page 437 text as a key.
    void Type(std::string_view text);
    void MouseDown(int x, int y, std::uint8_t buttons = 1);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y, std::uint8_t buttons);
    void Click(int x, int y, std::uint8_t buttons = 1);
    // Turns the wheel at (x, y) by steps: below 0 up, above 0 down.
    void Wheel(int x, int y, int steps);
    void Resize(int width, int height);
    void Interrupt();
    void Then(std::function<void()> step);
    // Moves the clock; input queued afterwards carries the later time.
    void Advance(std::uint64_t ms) { Clock += ms; }
    // Each queued input moves the clock by this much (default 50 ms).
    std::uint64_t Spacing = 50;

    // The screen.
    std::string Line(int y) const;            // one row as UTF-8
    std::vector<std::string> Lines() const;   // every row as UTF-8
    std::string Text() const;                 // rows joined with newlines
    std::string Region(const TRect& r) const; // part of the screen, rows joined with newlines
    std::vector<std::string> Rows(const TRect& r) const; // part of the screen, a row each
    TCell At(int x, int y) const;
    std::uint8_t AttrAt(int x, int y) const { return At(x, y).Attr; }
    bool Contains(std::string_view utf8) const;
    TPoint CursorPos() const { return Cursor; }
    bool CursorVisible() const { return CursorShown; }
    int Flushes = 0;

private:
    struct TQueued {
        TDriverInput Input;
        std::function<void()> Step;
    };
    void Queue(TDriverInput in);
    void Push(TQueued q);

    int Width, Height, Colors;
    std::vector<TCell> Cells;
    std::deque<TQueued> Pending;
    TPoint Cursor;
    bool CursorShown = false;
    std::uint64_t Clock = 1000;
    std::optional<std::size_t> StepInsert; // where a running step's input goes
};
