#pragma once

#include "ui/core/driver.h"
#include "ui/drivers/key_decoder.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TSignalPipe;
class TTerminalRestore;
struct screen;

// The terminal cannot run the program: its type is unset or unknown, or it
// cannot place the cursor. what() is one line for the user.
struct TTerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The driver of a real terminal: output through ncursesw, input read from the
// terminal itself and decoded by TKeyDecoder, so that keys and mouse reports
// mean the same whatever the terminal description says.
//
// The terminal is in raw mode: Ctrl-C arrives as a byte and becomes an
// interrupt, Ctrl-S and Ctrl-Q reach the program as keys, and Ctrl-Z stops
// the program as SIGTSTP does where the shell has job control (elsewhere it
// is a key). SIGINT is an interrupt, SIGTERM and SIGHUP a hangup, SIGWINCH a
// resize. Stopped, the program leaves the terminal as the shell had it;
// continued (also after SIGSTOP), it takes it back and repaints it all. The
// terminal is restored when the driver is destroyed and on a crash.
class TNcursesDriver : public TDriver {
public:
    // A lone Esc counts as the Esc key once this long has passed without
    // the rest of a sequence.
    static constexpr int EscDelayMs = 50;
    // A paste that stops for this long without its end mark is over.
    static constexpr int PasteDelayMs = 1000;

    // Opens the terminal on the given descriptors; termName, when given,
    // stands for $TERM. Throws TTerminalError when there is no usable
    // terminal.
    explicit TNcursesDriver(int inFd = 0, int outFd = 1, const char* termName = nullptr);
    ~TNcursesDriver() override;
    TNcursesDriver(const TNcursesDriver&) = delete;
    TNcursesDriver& operator=(const TNcursesDriver&) = delete;

    TPoint ScreenSize() const override { return Size; }
    // The terminal's number of colours; 0 when it has none.
    int ColorCount() const override { return Colors; }
    bool HasColors() const { return Colors > 0; }
    void WriteRun(int x, int y, const TCell* cells, int count) override;
    void SetCursor(int x, int y, bool visible, bool block) override;
    void Flush() override;
    bool WaitInput(TDriverInput& in, int timeoutMs) override;
    std::uint64_t NowMs() const override;
    std::vector<int> WakeFds() const override;

    // How an attribute byte shows on a terminal with the given number of
    // colours: curses colour numbers (-1 without colour) and video
    // attributes.
    struct TStyle {
        int Fg = -1;
        int Bg = -1;
        bool Bold = false;
        bool Dim = false;
        bool Reverse = false;
        bool Underline = false;
    };
    static TStyle StyleOf(std::uint8_t attr, int colors);

private:
    bool TakeReady(TDriverInput& in);
    void ApplyResize();
    int PairOf(int fg, int bg);
    void WriteTerminal(const std::string& s) const;
    // Stops the program the way SIGTSTP would, the terminal left as the
    // shell had it, and takes the terminal back once it runs again.
    void Suspend();
    void Resume();
    void TakeSignals();

    int InFd, OutFd;
    std::FILE* InFile = nullptr;
    std::FILE* OutFile = nullptr;
    screen* Screen = nullptr;
    std::unique_ptr<TSignalPipe> Signals;
    std::unique_ptr<TTerminalRestore> Restore;
    TKeyDecoder Decoder;
    std::uint64_t EscDeadline = 0;
    bool HangupPending = false, InterruptPending = false, ResizePending = false;
    int HangupSignal = 0; // the signal that ended the session, 0 when the terminal went away

    TPoint Size;
    int Colors = 0;
    bool Mouse = false;
    std::string LeaveModes; // mouse and paste reports off, keypad mode off
    std::string EnterModes; // the same on again
    bool SuspendPending = false, ContinuePending = false;
    // Video attributes and colour pair of each attribute byte, worked out
    // when the byte is first drawn; pairs are allocated as combinations
    // appear.
    std::array<std::uint64_t, 256> CellAttrs{};
    std::array<short, 256> CellPairs{};
    std::array<bool, 256> CellKnown{};
    std::array<short, 256> Pairs{};
    int NextPair = 1;

    TPoint Cursor;
    bool CursorShown = false;
    bool CursorBlock = false;
    int CursorMode = -1;
};
