#include "ui/controls/history_window.h"

#include "ui/controls/history_viewer.h"
#include "ui/controls/scroll_bar.h"

namespace {

// Entries of the dialog palette: the frame in the input line's colours (19,
// 19, 21), the scroll bar in the history's (24, 25), the texts as an input
// line's text and selection (19, 20), and the divider (21).
const TPalette HistoryWindowPalette{19, 19, 21, 24, 25, 19, 20, 21};

} // namespace

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint16_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    auto* bar = new TScrollBar(TRect(Size.X - 1, 1, Size.X, Size.Y - 1));
    Insert(bar);
    Viewer = new THistoryViewer(TRect(1, 1, Size.X - 1, Size.Y - 1), bar, historyId);
    Insert(Viewer);
}

const TPalette* THistoryWindow::GetPalette() const { return &HistoryWindowPalette; }

void THistoryWindow::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown && !ContainsMouse(event)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
    // What the viewer left: Esc, and the cancel that the close icon sends
    // to a modal window.
    if ((event.What == evKeyDown && event.KeyCode == kbEsc) ||
        (event.What == evCommand && event.Command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
    }
}

std::string THistoryWindow::GetSelection() const {
    if (!Viewer || Viewer->Range <= 0)
        return {};
    return Viewer->GetText(Viewer->Focused, 255);
}
