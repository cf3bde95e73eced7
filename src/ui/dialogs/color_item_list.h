#pragma once

#include "ui/controls/list_viewer.h"
#include "ui/dialogs/color_group.h"

// The colours of one group in the colour dialog; focusing another item
// tells the owner (cmColorItemFocused).
class TColorItemList : public TListViewer {
public:
    TColorItemList(const TRect& bounds, TScrollBar* vScrollBar);

    // Shows the group's items with the one it last had focused; the owner
    // is not told, as it asked for the change. The group must outlive the
    // list or be replaced first.
    void SetGroup(const TColorGroup* group);
    const TColorGroup* Group() const { return Shown; }

    std::string GetText(int item, int maxLen) const override;
    void FocusItem(int item) override;

private:
    const TColorGroup* Shown = nullptr;
    bool Quiet = false;
};
