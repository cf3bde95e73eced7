#pragma once

#include "tv/core/event_queue.h"
#include "tv/views/group.h"
#include "tv/views/screen_buffer.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TDesktop;
class TMenuBar;
class TStatusLine;
class TProgram;

extern TProgram* Application;
extern TDesktop* Desktop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;

// The screen modes and so the application palettes.
enum : int { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };
extern int AppPalette;

// Raised out of the event loop when the terminal is gone or the program is
// told to terminate; main catches it and ends the program.
struct TProgramHangup {
    int Signal = 0; // SIGTERM or SIGHUP, 0 when the terminal went away
};

// The root of the view tree: the whole screen, with a desktop, a menu bar and
// a status line, and the loop that gets events and dispatches them.
//
// The constructor cannot call the virtual Init functions of a derived program,
// so a concrete program calls InitProgram first thing in its own constructor.
class TProgram : public TGroup {
public:
    TProgram();
    ~TProgram() override;

    virtual void Run();
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void Draw() override;
    virtual void Idle();
    virtual void OutOfMemory() {}
    // Inserts the view into the desktop when it is valid; discards it and
    // returns nullptr otherwise.
    TView* InsertWindow(TView* window);
    // Returns the view when it is valid, or destroys it and returns nullptr:
    // a view that fails its own Valid(cmValid) check or that was built while
    // memory is low.
    TView* ValidView(TView* view);
    // Runs a dialog on the desktop and destroys it; returns how it ended.
    std::uint16_t ExecuteDialog(TView* dialog, void* data = nullptr);

    // Brings the terminal up to date now, for work that runs long inside a
    // command handler.
    void Flush();
    // Discards the screen buffers, so the next frame repaints every cell.
    void DoneMemory();
    void SetScreenMode(int mode);

    // Keeps the view until the loop of the given level (the current one for
    // -1) or an outer loop fetches its next event, when none of the view's
    // handlers can still be running.
    void DeferDestroy(std::unique_ptr<TView> view, int level = -1);
    bool IsDeferred(const TView* view) const;
    // True when an event waits, without waiting for one.
    bool EventAvail() override;

    virtual TStatusLine* InitStatusLine(TRect r);
    virtual TMenuBar* InitMenuBar(TRect r);
    virtual TDesktop* InitDesktop(TRect r);

    // The screen image, for views that draw into it.
    TScreenBuffer& Screen() { return ScreenBuf; }

protected:
    void InitProgram();

private:
    friend class TGroup;

    void Compose();
    void Resized();
    // Turns driver input other than a resize into an event; false when it
    // yields none.
    bool TakeInput(TDriverInput& in, TEvent& event);
    void DestroyDeferred();

    TScreenBuffer ScreenBuf;
    TEventQueue Queue;
    std::deque<TEvent> Pending;
    std::deque<std::string> Pastes; // the texts of recent paste events
    std::vector<std::pair<int, std::unique_ptr<TView>>> Deferred;
    int Depth = 0;
};

// The program with the standard desktop, menu bar and status line behaviour.
class TApplication : public TProgram {
public:
    TApplication() = default;
};

// Standard application palettes of 63 entries: colour, black-and-white, monochrome.
const TPalette& StandardAppPalette(int mode);
