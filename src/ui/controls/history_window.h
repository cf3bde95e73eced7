#pragma once

#include "ui/views/window.h"

#include <string>

class THistoryViewer;

// The small framed window that shows an input history under its input line,
// run modally inside the dialog. It ends with cmOK when a text is picked and
// with cmCancel on Esc, its close icon or a click outside it.
class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, std::uint16_t historyId);

    THistoryViewer* Viewer = nullptr;

    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The focused text, or an empty one when the history is empty.
    std::string GetSelection() const;
};
