#pragma once

#include "ui/controls/list_viewer.h"

// The pick list of an input history: the texts of one history number, most
// recent first. Enter, Space or a double click ends the modal run of its
// window with cmOK; the window reads the focused text.
class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, std::uint16_t historyId);

    std::uint16_t HistoryId;

    const TPalette* GetPalette() const override;
    std::string GetText(int item, int maxLen) const override;
    void HandleEvent(TEvent& event) override;
    void SelectItem(int item) override;
};
