#pragma once

#include <string_view>

class TWindow;

// The small message window that stands on the desktop while a report, a
// load or a save runs inside a command handler: Wait puts it up, drawn on
// the terminal at once, and CloseWait takes it down again. Without a
// desktop Wait shows nothing and returns nullptr.
TWindow* Wait(std::string_view msg);
void CloseWait(TWindow* w);
