#pragma once

#include "ui/views/view.h"

// Restores the global command set when a test has changed it.
struct TCommandsGuard {
    TCommandsGuard() { TView::GetCommands(Saved); }
    ~TCommandsGuard() { TView::SetCommands(Saved); }
    TCommandSet Saved;
};
