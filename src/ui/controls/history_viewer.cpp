#include "ui/controls/history_viewer.h"

#include "ui/controls/history_list.h"

namespace {

// Entries 6 and 7 of the history window's palette: the texts and the
// focused text; entry 8 for a divider, which one column never draws.
const TPalette HistoryViewerPalette{6, 6, 7, 7, 8};

} // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, std::uint16_t historyId)
    : TListViewer(bounds, 1, nullptr, vScrollBar), HistoryId(historyId) {
    SetRange(HistoryCount(historyId));
}

const TPalette* THistoryViewer::GetPalette() const { return &HistoryViewerPalette; }

std::string THistoryViewer::GetText(int item, int maxLen) const {
    std::string text = HistoryStr(HistoryId, item);
    if (maxLen >= 0 && text.size() > static_cast<std::size_t>(maxLen))
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

void THistoryViewer::SelectItem(int) { EndModal(cmOK); }

void THistoryViewer::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && event.KeyCode == kbEnter) {
        EndModal(cmOK);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}
