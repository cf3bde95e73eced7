/*
 * Shows the items of a group owned elsewhere and reports focus moves to the owner. SetGroup swaps
 * the group with Quiet set, which makes FocusItem hold back its broadcast.
 */
#include "ui/dialogs/color_item_list.h"

#include "ui/dialogs/color_commands.h"
#include "ui/views/group.h"

#include <algorithm>

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 1, nullptr, vScrollBar) {}

void TColorItemList::SetGroup(const TColorGroup* group) {
    Quiet = true;
    // Set before the range, so that any text fetched during the update comes from the new group.
    Shown = group;
    SetRange(group ? static_cast<int>(group->Items.size()) : 0);
    if (group)
        FocusItemNum(group->Index);
    // Cleared last, so focus changes from both calls above stay silent.
    Quiet = false;
}

std::string TColorItemList::GetText(int item, int maxLen) const {
    if (!Shown || item < 0 || item >= static_cast<int>(Shown->Items.size()))
        return {};
    return Shown->Items[static_cast<std::size_t>(item)].Name.substr(
        0, static_cast<std::size_t>(std::max(0, maxLen)));
}

void TColorItemList::FocusItem(int item) {
    // As in the group list: the scroll bar's echo finds the item focused.
    const int before = Focused;
    TListViewer::FocusItem(item);
    if (Focused != before && !Quiet)
        Message(Owner, evBroadcast, cmColorItemFocused, this);
}
