/*
 * Plays queued input and steps to a program from one queue, Pending, and keeps what the program
 * draws in a cell array that tests read back as UTF-8. The input methods build a TDriverInput and
 * go through Queue, which stamps the time, while Then goes straight to Push. WaitInput takes
 * entries from the front, handing over input or running a step. The clock moves by queueing and
 * Advance, not by waiting.
 */
#include "ui/drivers/headless_driver.h"

#include "platform/cp437.h"
#include "ui/core/keys.h"

THeadlessDriver::THeadlessDriver(int width, int height, int colors)
    : Width(width), Height(height), Colors(colors),
      Cells(static_cast<std::size_t>(width * height)) {}

void THeadlessDriver::WriteRun(int x, int y, const TCell* cells, int count) {
    if (y < 0 || y >= Height)
        return;
    // Clipping is per cell: a run of 5 at x = -2 puts cells[2] to cells[4] in columns 0 to 2.
    for (int i = 0; i < count; ++i)
        if (x + i >= 0 && x + i < Width)
            Cells[static_cast<std::size_t>(y * Width + x + i)] = cells[i];
}

void THeadlessDriver::SetCursor(int x, int y, bool visible, bool) {
    Cursor = {x, y};
    CursorShown = visible;
}

bool THeadlessDriver::WaitInput(TDriverInput& in, int timeoutMs) {
    // A look without waiting neither runs steps nor runs out.
    if (timeoutMs == 0 && (Pending.empty() || Pending.front().Step)) {
        in = TDriverInput{};
        in.TimeMs = Clock;
        return false;
    }
    while (!Pending.empty()) {
        // The entry leaves the queue before its step runs, because the step may insert at the
        // front.
        TQueued q = std::move(Pending.front());
        Pending.pop_front();
        if (q.Step) {
            // What the step queues comes before the steps after it.
            StepInsert = 0;
            q.Step();
            // Input queued after the step goes to the back again.
            StepInsert.reset();
            // A step usually queues more input; give the program the chance
            // to redraw before the next step runs.
            in = TDriverInput{};
            in.TimeMs = Clock;
            return false;
        }
        in = q.Input;
        // The new size counts from delivery, not from queueing, and blanks every cell, so the
        // program must redraw.
        if (in.Kind == TDriverInput::Resize) {
            Width = in.Where.X;
            Height = in.Where.Y;
            Cells.assign(static_cast<std::size_t>(Width * Height), TCell{});
        }
        return true;
    }
    throw THeadlessExhausted();
}

void THeadlessDriver::Queue(TDriverInput in) {
    // The clock moves before the stamp: from 1000, two keys carry 1050 and 1100, and NowMs gives
    // 1100 before either is read.
    Clock += Spacing;
    in.TimeMs = Clock;
    Push({in, nullptr});
}

void THeadlessDriver::Push(TQueued q) {
    // The index grows with each insertion to keep the step's own order: A and B queued ahead of a
    // waiting C give A, B, C.
    if (StepInsert)
        Pending.insert(Pending.begin() + static_cast<std::ptrdiff_t>((*StepInsert)++),
                       std::move(q));
    else
        Pending.push_back(std::move(q));
}

void THeadlessDriver::Key(std::uint16_t keyCode, std::uint8_t shift) {
    TDriverInput in;
    in.Kind = TDriverInput::Key;
    in.KeyCode = keyCode;
    in.ShiftState = shift;
    Queue(in);
}

void THeadlessDriver::Keys(std::initializer_list<std::uint16_t> keyCodes, std::uint8_t shift) {
    for (std::uint16_t k : keyCodes)
        Key(k, shift);
}

void THeadlessDriver::Type(std::string_view text) {
    for (unsigned char c : text)
        Key(KeyCodeOfChar(c));
}

void THeadlessDriver::MouseMove(int x, int y, std::uint8_t buttons) {
    TDriverInput in;
    in.Kind = TDriverInput::Mouse;
    in.Where = {x, y};
    in.Buttons = buttons;
    Queue(in);
}

void THeadlessDriver::MouseDown(int x, int y, std::uint8_t buttons) { MouseMove(x, y, buttons); }
void THeadlessDriver::MouseUp(int x, int y) { MouseMove(x, y, 0); }

// Two inputs, so the release comes one Spacing after the press.
void THeadlessDriver::Click(int x, int y, std::uint8_t buttons) {
    MouseDown(x, y, buttons);
    MouseUp(x, y);
}

void THeadlessDriver::Wheel(int x, int y, int steps) {
    // Each notch is an input of its own: -3 queues three with WheelStep -1, and 0 queues none.
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
        TDriverInput in;
        in.Kind = TDriverInput::Wheel;
        in.Where = {x, y};
        in.WheelStep = steps < 0 ? -1 : 1;
        Queue(in);
    }
}

void THeadlessDriver::Resize(int width, int height) {
    TDriverInput in;
    in.Kind = TDriverInput::Resize;
    in.Where = {width, height};
    Queue(in);
}

void THeadlessDriver::Interrupt() {
    TDriverInput in;
    in.Kind = TDriverInput::Interrupt;
    Queue(in);
}

void THeadlessDriver::Then(std::function<void()> step) { Push({{}, std::move(step)}); }

TCell THeadlessDriver::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return {};
    return Cells[static_cast<std::size_t>(y * Width + x)];
}

std::vector<std::string> THeadlessDriver::Rows(const TRect& r) const {
    std::vector<std::string> rows;
    for (int y = r.A.Y; y < r.B.Y; ++y) {
        std::string& row = rows.emplace_back();
        for (int x = r.A.X; x < r.B.X; ++x) {
            const unsigned char c = At(x, y).Ch;
            // A zero character becomes a space, so that text keeps one character per column.
            AppendUtf8(row, c == 0 ? U' ' : Cp437ToUnicode(c));
        }
    }
    return rows;
}

// The rectangle is one row high whatever y is, so front() has a row to return.
std::string THeadlessDriver::Line(int y) const { return Rows({0, y, Width, y + 1}).front(); }

std::vector<std::string> THeadlessDriver::Lines() const { return Rows({0, 0, Width, Height}); }

std::string THeadlessDriver::Text() const { return Region({0, 0, Width, Height}); }

std::string THeadlessDriver::Region(const TRect& r) const {
    const std::vector<std::string> rows = Rows(r);
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += rows[i];
    }
    return out;
}

bool THeadlessDriver::Contains(std::string_view utf8) const {
    // Rows are joined by newlines, so text that runs over a row's end is found only if utf8 has
    // the newline too.
    return Text().find(utf8) != std::string::npos;
}
