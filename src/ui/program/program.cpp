/*
 * Runs the root of the view tree: it turns driver input into events and draws a frame when no
 * input waits. GetEvent takes from Pending first, then from Queue and the driver, and shows the
 * event to the status line before the caller dispatches it. Compose draws the tree into ScreenBuf,
 * works out the cursor from the chain of current views and flushes both to the driver.
 */
#include "ui/program/program.h"

#include "streams/memory.h"
#include "ui/core/driver.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/status_line.h"
#include "ui/program/desktop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

TProgram* Application = nullptr;
TDesktop* Desktop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;

namespace {

TRect ScreenRect() {
    TDriver* d = GetDriver();
    const TPoint s = d ? d->ScreenSize() : TPoint{80, 25};
    return {0, 0, s.X, s.Y};
}

} // namespace

TProgram::TProgram() : TViewRoot(ScreenRect()) {
    Application = this;
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
    SetCommands(InitialCommands());
    const char* noColor = std::getenv("NO_COLOR");
    const TDriver* d = GetDriver();
    if ((noColor && *noColor) || (d && d->ColorCount() < 8))
        AppPalette = apBlackWhite;
    else
        AppPalette = apColor;
}

TProgram::~TProgram() {
    // Windows first, while the desktop and the bars still exist.
    DropDeferred();
    // Remove hands back ownership and the result is dropped, so each view is destroyed at once,
    // while this object is still whole.
    while (Count() > 0)
        Remove(First());
    Desktop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
    if (Application == this)
        Application = nullptr;
}

void TProgram::InitProgram() {
    const TRect r = GetExtent();
    // Insert order sets the stacking: later views lie in front, so a mouse event is offered to the
    // menu bar before the status line, and to the desktop last. An Init function may return
    // nullptr to leave its part out.
    if ((Desktop = InitDesktop(r)))
        Insert(Desktop);
    if ((StatusLine = InitStatusLine(r)))
        Insert(StatusLine);
    if ((MenuBar = InitMenuBar(r)))
        Insert(MenuBar);
}

TStatusLine* TProgram::InitStatusLine(TRect) { return nullptr; }
TMenuBar* TProgram::InitMenuBar(TRect) { return nullptr; }

TDesktop* TProgram::InitDesktop(TRect r) {
    // One row stays free at the top and one at the bottom: on 25 rows the desktop covers rows 1 to
    // 23.
    r.A.Y += 1;
    r.B.Y -= 1;
    return new TDesktop(r);
}

void TProgram::Run() {
    ++Depth;
    try {
        Execute();
    } catch (...) {
        --Depth;
        throw;
    }
    --Depth;
}

void TProgram::PutEvent(const TEvent& event) { Pending.push_back(event); }

void TProgram::GetEvent(TEvent& event) {
    DestroyDeferred();
    event = TEvent{};
    if (!Pending.empty()) {
        event = Pending.front();
        Pending.pop_front();
    } else {
        TDriver& d = *GetDriver();
        for (;;) {
            if (Queue.AutoEvent(d.NowMs(), event))
                break;
            Idle();
            // Idle work, or a test step, may have put an event.
            if (!Pending.empty()) {
                event = Pending.front();
                Pending.pop_front();
                break;
            }
            // Input that is already there is handled before the screen is
            // drawn, so a paste or a fast typist costs one frame, not one a
            // key.
            TDriverInput in;
            if (!d.WaitInput(in, 0)) {
                Compose();
                // With the frame drawn, the wait lasts only as long as Queue allows; when it runs
                // out, the loop starts over so that AutoEvent and Idle get another turn.
                if (!d.WaitInput(in, Queue.WaitTimeout(d.NowMs())))
                    continue;
            }
            if (in.Kind == TDriverInput::Resize) {
                Resized();
                continue;
            }
            if (TakeInput(in, event))
                break;
        }
    }
    // The status line sees every key first, and presses of the left button
    // over it.
    if (StatusLine) {
        // A press counts only when the status line is the frontmost view under the mouse, so a
        // view lying over it keeps its presses.
        if ((event.What & evKeyDown) ||
            ((event.What & evMouseDown) && event.Buttons == mbLeftButton &&
             FirstThat([&](TView* v) { return v->ContainsMouse(event); }) == StatusLine))
            StatusLine->HandleEvent(event);
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown) {
        const char c = GetAltChar(event.KeyCode);
        if (c >= '1' && c <= '9') {
            // The digit travels as the pointer value itself, not as an address: Alt+3 sends 3. A
            // non-null answer means that a view took it.
            void* number = reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'));
            if (Message(Desktop, evBroadcast, cmSelectWindowNum, number))
                ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    // Tested after the group's dispatch, so a view that clears cmQuit keeps the program running.
    // EndModal only sets EndState here; Execute still asks Valid(cmQuit) before it returns.
    if (event.What == evCommand && event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

TGroup* TProgram::ModalHost() { return Desktop ? static_cast<TGroup*>(Desktop) : this; }

const TPalette* TProgram::GetPalette() const { return &StandardAppPalette(AppPalette); }

void TProgram::Draw() {
    const TPoint s = ScreenBuf.Size();
    for (int y = 0; y < s.Y; ++y)
        for (int x = 0; x < s.X; ++x)
            ScreenBuf.Put(x, y, TCell{' ', 0x07}, this);
    TGroup::Draw();
}

void TProgram::Idle() {
    // Take the safety reserve back once the memory it gave out is free again.
    if (LowMemory())
        RestoreReserve();
    if (StatusLine)
        StatusLine->Update();
    if (CommandSetChanged) {
        // Cleared before the broadcast, so a command change made by a receiver is announced in the
        // next idle pass.
        CommandSetChanged = false;
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

void TProgram::Compose() {
    TDriver* d = GetDriver();
    if (!d)
        return;
    // Drawing must come first: the cursor test below asks which view wrote the cell in this frame.
    Draw();

    // The cursor shows only where the focused view asks for it and nothing
    // in front of that view covers the spot.
    TView* v = this;
    // Follows Current down to the innermost view, stopping at a view that is no group or at a
    // group without a current view.
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->Current)
            break;
        v = g->Current;
    }
    bool shown = false;
    TPoint at;
    if (v != this && (v->State & sfCursorVis) && (v->State & sfFocused)) {
        TPoint org;
        TRect clip;
        if (v->GlobalClip(org, clip)) {
            at = org + v->Cursor;
            shown = clip.Contains(at) && ScreenBuf.OwnerAt(at.X, at.Y) == v;
        }
    }
    ScreenBuf.Flush(*d);
    d->SetCursor(at.X, at.Y, shown, (v->State & sfCursorIns) != 0);
    d->Flush();
}

void TProgram::Flush() { Compose(); }

void TProgram::DoneMemory() { ScreenBuf.Invalidate(); }

void TProgram::SetScreenMode(int mode) {
    AppPalette = mode;
    DoneMemory();
    DrawView();
}

void TProgram::Resized() {
    const TRect r = ScreenRect();
    // The buffer gets its new size before the views are laid out and drawn into it.
    ScreenBuf.Resize(r.B);
    ChangeBounds(r);
}

TView* TProgram::ValidView(TView* view) {
    if (!view)
        return nullptr;
    if (LowMemory()) {
        // A view with an owner is held by that owner's list, so it goes through Destroy; one
        // without an owner is deleted directly.
        if (view->Owner)
            Destroy(view);
        else
            delete view;
        OutOfMemory();
        return nullptr;
    }
    if (!view->Valid(cmValid)) {
        if (view->Owner)
            Destroy(view);
        else
            delete view;
        return nullptr;
    }
    return view;
}

TView* TProgram::InsertWindow(TView* window) {
    if (!ValidView(window))
        return nullptr;
    if (Desktop)
        Desktop->Insert(window);
    return window;
}

std::uint16_t TProgram::ExecuteDialog(TView* dialog, void* data) {
    if (!ValidView(dialog))
        return cmCancel;
    if (data)
        dialog->SetData(data);
    const std::uint16_t result = ModalHost()->ExecView(dialog);
    if (result != cmCancel && data)
        dialog->GetData(data);
    // ExecView gives an ownerless dialog back alive, which lets GetData read it first and leaves
    // the delete to this function.
    delete dialog;
    return result;
}

bool TProgram::EventAvail() {
    if (!Pending.empty())
        return true;
    TDriver* d = GetDriver();
    TDriverInput in;
    TEvent event;
    // Input read here cannot be put back, so its event is kept in Pending for GetEvent. Input that
    // yields no event is used up and the loop looks further.
    while (d && d->WaitInput(in, 0)) {
        if (in.Kind == TDriverInput::Resize)
            Resized();
        else if (TakeInput(in, event))
            Pending.push_back(event);
        if (!Pending.empty())
            return true;
    }
    return false;
}

bool TProgram::TakeInput(TDriverInput& in, TEvent& event) {
    switch (in.Kind) {
    case TDriverInput::Interrupt:
        event = TEvent::Message(evCommand, cmQuit);
        return true;
    case TDriverInput::Hangup:
        throw TProgramHangup{in.Signal};
    case TDriverInput::Paste:
        // The text stays here while views may still look at it; a few
        // pastes back are more than any handler holds on to.
        Pastes.push_back(std::move(in.Text));
        // Adding or removing at the ends of a deque leaves its other elements in place, so the
        // pointer in a paste event holds until the eighth later paste drops its text.
        if (Pastes.size() > 8)
            Pastes.pop_front();
        event = TEvent::Message(evCommand, cmPaste, &Pastes.back());
        return true;
    default:
        return Queue.Convert(in, event);
    }
}
