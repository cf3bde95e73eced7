#include "reports/printer/wait.h"

#include "tv/app/desktop.h"
#include "tv/app/program.h"
#include "tv/controls/static_text.h"
#include "tv/core/commands.h"
#include "tv/views/window.h"

#include <string>

TWindow* Wait(std::string_view msg) {
    // Without a desktop there is nobody to show it to.
    if (!Desktop)
        return nullptr;
    auto* w = new TWindow(TRect(8, 2, 58, 8), "Message", 99);
    w->Palette = wpGrayWindow;
    w->State &= ~sfShadow;
    w->Options |= ofCentered;
    w->Flags = wfClose;
    w->Insert(new TStaticText(TRect(1, 2, 49, 5), "\x03" + std::string(msg)));
    Desktop->Insert(w);
    // The work runs without returning to the event loop; show the window now.
    if (Application)
        Application->Flush();
    return w;
}

void CloseWait(TWindow* w) {
    if (w)
        Message(w, evCommand, cmClose, nullptr);
}
