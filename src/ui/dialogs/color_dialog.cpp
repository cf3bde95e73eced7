/*
 * Edits one entry at a time of the palette copy in Pal. A group broadcast refills the item list,
 * an item broadcast loads the entry's attribute into the selectors and the sample, and a colour
 * broadcast writes the selectors back into Pal. EditIndex ties these together: it finds the entry
 * from Group and the Index remembered in that group, so ShowItem must store the focused item
 * before asking for it. Loading the selectors must not broadcast, or it would be taken for a
 * user's change.
 */
#include "ui/dialogs/color_dialog.h"

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/dialogs/color_commands.h"
#include "ui/dialogs/color_display.h"
#include "ui/dialogs/color_group_list.h"
#include "ui/dialogs/color_item_list.h"
#include "ui/dialogs/color_selector.h"
#include "ui/dialogs/mono_selector.h"
#include "ui/views/palette.h"

// The layout, 61 by 18:
//
//    Group           Item                  Foreground
//    Desktop        ▲ Color              ▲  ████████████
//    Menus          ■ Normal             ■  ████████████
//    ...            ▼ ...                ▼  ████████████
//                                           ████████████
//                                          Background
//                                           ████████████
//                                           ████████████
//
//                                           Text Text Text
//
//                                      OK  ▄     Cancel  ▄
TColorDialog::TColorDialog(const TPalette& palette, std::vector<TColorGroup> groups)
    : TDialog(TRect(0, 0, 61, 18), "Colors"), Pal(palette), Groups(std::move(groups)) {
    Options |= ofCentered;

    auto* groupBar = new TScrollBar(TRect(17, 3, 18, 15));
    Insert(groupBar);
    // The list keeps a reference, so it is given the member and not the constructor's parameter,
    // which has been moved from.
    GroupList = new TColorGroupList(TRect(3, 3, 17, 15), groupBar, Groups);
    Insert(GroupList);
    Insert(new TLabel(TRect(2, 2, 10, 3), "~G~roup", GroupList));

    auto* itemBar = new TScrollBar(TRect(40, 3, 41, 15));
    Insert(itemBar);
    ItemList = new TColorItemList(TRect(21, 3, 40, 15), itemBar);
    Insert(ItemList);
    Insert(new TLabel(TRect(20, 2, 28, 3), "~I~tem", ItemList));

    // Just one kind of selector is built; the other pointers stay null, and later code tests them
    // instead of AppPalette.
    if (AppPalette == apColor) {
        // Blocks are three cells wide, four to a row, so 12 columns by 4 rows hold the 16 colours;
        // the background's 2 rows hold 8.
        ForeSel = new TColorSelector(TRect(44, 3, 56, 7), TColorSelector::csForeground);
        Insert(ForeSel);
        Insert(new TLabel(TRect(43, 2, 56, 3), "~F~oreground", ForeSel));
        BackSel = new TColorSelector(TRect(44, 8, 56, 10), TColorSelector::csBackground);
        Insert(BackSel);
        Insert(new TLabel(TRect(43, 7, 56, 8), "~B~ackground", BackSel));
    } else {
        MonoSel = new TMonoSelector(TRect(43, 3, 59, 7));
        Insert(MonoSel);
        Insert(new TLabel(TRect(43, 2, 56, 3), "~S~tyle", MonoSel));
    }

    Display = new TColorDisplay(TRect(43, 11, 59, 14), "Text Text Text");
    Insert(Display);

    Insert(new TButton(TRect(36, 15, 46, 17), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(48, 15, 58, 17), "Cancel", cmCancel, bfNormal));

    SelectFirst();
    // Comes after all the insertions because it reaches the item list, the selectors and Display.
    ShowGroup(0);
}

std::uint8_t TColorDialog::EditIndex() const {
    if (Group < 0 || Group >= static_cast<int>(Groups.size()))
        return 0;
    const TColorGroup& g = Groups[static_cast<std::size_t>(Group)];
    if (g.Index < 0 || g.Index >= static_cast<int>(g.Items.size()))
        return 0;
    const std::uint8_t index = g.Items[static_cast<std::size_t>(g.Index)].Index;
    // Palette entries count from 1, which leaves 0 free to mean that nothing can be edited.
    return index >= 1 && index <= Pal.Size() ? index : 0;
}

void TColorDialog::ShowGroup(int group) {
    Group = group;
    const bool known = group >= 0 && group < static_cast<int>(Groups.size());
    // The item list receives a pointer into Groups, so resizing that vector would leave it
    // dangling. An unknown group empties the list.
    ItemList->SetGroup(known ? &Groups[static_cast<std::size_t>(group)] : nullptr);
    // Needed here because SetGroup keeps the item list silent, so no item broadcast will follow.
    ShowItem();
}

void TColorDialog::ShowItem() {
    // Remembers the focus for EditIndex below and for the next visit to this group. With an empty
    // list there is no item to record.
    if (Group >= 0 && Group < static_cast<int>(Groups.size()) && ItemList->Range > 0)
        Groups[static_cast<std::size_t>(Group)].Index = ItemList->Focused;
    const std::uint8_t index = EditIndex();
    // Without an editable entry the parts show 0x07, light grey on black; nothing is written to
    // the palette.
    const std::uint8_t attr = index ? Pal[index] : 0x07;
    if (ForeSel)
        ForeSel->SetColor(attr & 0x0F);
    // The mask drops the blink bit: 0x9E gives background 1, not 9.
    if (BackSel)
        BackSel->SetColor((attr >> 4) & 0x07);
    if (MonoSel)
        MonoSel->SetAttr(attr);
    Display->SetAttr(attr);
}

void TColorDialog::TakeColor() {
    // With no entry to edit, a colour choice is dropped, leaving Pal and the sample as they were.
    const std::uint8_t index = EditIndex();
    if (!index)
        return;
    std::uint8_t attr = Pal[index];
    if (MonoSel) {
        attr = MonoSel->Attr(attr);
    } else {
        // The blink bit has no selector; it stays as the entry had it.
        attr = static_cast<std::uint8_t>((attr & 0x80) | BackSel->Color << 4 | ForeSel->Color);
    }
    Pal[index] = attr;
    Display->SetAttr(attr);
}

void TColorDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What != evBroadcast)
        return;
    switch (event.Command) {
    case cmColorGroupFocused:
        ShowGroup(GroupList->Focused);
        break;
    case cmColorItemFocused:
        ShowItem();
        break;
    case cmColorChanged:
        TakeColor();
        break;
    default:
        // Returns before ClearEvent, so broadcasts meant for others stay intact.
        return;
    }
    ClearEvent(event);
}

std::size_t TColorDialog::DataSize() { return sizeof(TPalette); }

// This is an object assignment, so rec must point to a constructed TPalette.
void TColorDialog::GetData(void* rec) { *static_cast<TPalette*>(rec) = Pal; }

void TColorDialog::SetData(const void* rec) {
    Pal = *static_cast<const TPalette*>(rec);
    // The groups and the focus stay as they are; the parts just reload the current entry from the
    // new palette.
    ShowItem();
}
