#include "printer/wait.h"

#include "ui/controls/static_text.h"
#include "ui/core/commands.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "ui/views/window.h"

#include <string>

namespace {

// The window of the last Wait and its text, while it is up: a window taken
// down some other way is no longer on the desktop.
TWindow* Current = nullptr;
std::string CurrentMsg;

} // namespace

TWindow* Wait(std::string_view msg) {
    // Without a desktop there is nobody to show it to.
    if (!Desktop)
        return nullptr;
    auto* w = new TWindow(TRect(8, 2, 58, 8), "Message", 99);
    w->Palette = wpGrayWindow;
    w->State &= ~sfShadow;
    w->Options |= ofCentered;
    w->Flags = wfClose;
    auto* text = new TStaticText(TRect(1, 2, 49, 5), "\x03" + std::string(msg));
    w->Insert(text);
    Desktop->Insert(w);
    Current = w;
    CurrentMsg = text->Text;
    // The work runs without returning to the event loop; show the window now.
    if (Application)
        Application->Flush();
    return w;
}

void CloseWait(TWindow* w) {
    if (w && w == Current)
        Current = nullptr;
    if (w)
        Message(w, evCommand, cmClose, nullptr);
}

void WaitNote(std::string_view note) {
    if (!Current || !Desktop || Desktop->IndexOf(Current) < 0)
        return;
    auto* text = static_cast<TStaticText*>(
        Current->FirstThat([](TView* v) { return dynamic_cast<TStaticText*>(v) != nullptr; }));
    if (!text)
        return;
    text->Text = CurrentMsg + "\r\x03" + std::string(note);
    text->DrawView();
    if (Application)
        Application->Flush();
}
