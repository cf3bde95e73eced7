#pragma once

#include "ui/core/driver.h"
#include "ui/core/event_queue.h"
#include "ui/views/palette.h"
#include "ui/views/view_root.h"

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
class TProgram : public TViewRoot {
public:
    TProgram();
    ~TProgram() override;

    virtual void Run();
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void Draw() override;
    // Message boxes run on the desktop.
    TGroup* ModalHost() override;
    virtual void Idle();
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

    // True when an event waits, without waiting for one.
    bool EventAvail() override;
    // Lays the program out at the driver's screen size, after a resize that
    // a wait outside the event loop took from the driver.
    void Resized();

    virtual TStatusLine* InitStatusLine(TRect r);
    virtual TMenuBar* InitMenuBar(TRect r);
    virtual TDesktop* InitDesktop(TRect r);

protected:
    void InitProgram();

private:
    void Compose();
    // Turns driver input other than a resize into an event; false when it
    // yields none.
    bool TakeInput(TDriverInput& in, TEvent& event);

    TEventQueue Queue;
    std::deque<TEvent> Pending;
    std::deque<std::string> Pastes; // the texts of recent paste events
};

// The program with the standard desktop, menu bar and status line behaviour.
class TApplication : public TProgram {
public:
    TApplication() = default;
};
