#pragma once

#include <string_view>

class TWindow;

// The small message window that stands on the desktop while a report, a
// load or a save runs inside a command handler: Wait puts it up, drawn on
// the terminal at once, and CloseWait takes it down again. Without a
// desktop Wait shows nothing and returns nullptr.
TWindow* Wait(std::string_view msg);
void CloseWait(TWindow* w);
// Adds a line to the window of the last Wait that is still up, drawn on the
// terminal at once, such as what a report waits for; nothing without one.
void WaitNote(std::string_view note);
