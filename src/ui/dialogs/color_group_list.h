#pragma once

#include "ui/controls/list_viewer.h"
#include "ui/dialogs/color_group.h"

#include <vector>

// The list of colour groups in the colour dialog; focusing another group
// tells the owner (cmColorGroupFocused).
class TColorGroupList : public TListViewer {
public:
    // The groups belong to the dialog and outlive the list.
    TColorGroupList(const TRect& bounds, TScrollBar* vScrollBar,
                    const std::vector<TColorGroup>& groups);

    std::string GetText(int item, int maxLen) const override;
    void FocusItem(int item) override;

private:
    const std::vector<TColorGroup>& Groups;
};
