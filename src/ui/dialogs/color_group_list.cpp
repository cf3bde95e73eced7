#include "ui/dialogs/color_group_list.h"

#include "ui/dialogs/color_commands.h"
#include "ui/views/group.h"

#include <algorithm>

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* vScrollBar,
                                 const std::vector<TColorGroup>& groups)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Groups(groups) {
    SetRange(static_cast<int>(Groups.size()));
}

std::string TColorGroupList::GetText(int item, int maxLen) const {
    if (item < 0 || item >= static_cast<int>(Groups.size()))
        return {};
    return Groups[static_cast<std::size_t>(item)].Name.substr(
        0, static_cast<std::size_t>(std::max(0, maxLen)));
}

void TColorGroupList::FocusItem(int item) {
    // The scroll bar that follows the focus calls back here with the item
    // already focused, so the owner hears of each move once.
    const int before = Focused;
    TListViewer::FocusItem(item);
    if (Focused != before)
        Message(Owner, evBroadcast, cmColorGroupFocused, this);
}
