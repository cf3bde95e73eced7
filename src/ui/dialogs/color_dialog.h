#pragma once

#include "ui/dialogs/color_group.h"
#include "ui/dialogs/dialog.h"

#include <vector>

class TColorDisplay;
class TColorGroupList;
class TColorItemList;
class TColorSelector;
class TMonoSelector;

// Edits a copy of a palette. The user picks a group, then an item of it;
// the item's palette entry is the one being edited. On a colour screen a
// foreground grid (16 colours) and a background grid (8 colours) set the
// entry; on a black-and-white or monochrome screen (AppPalette when the
// dialog is built) four looks take their place: normal, highlight,
// underline and inverse. A sample shows the entry's attribute at once.
//
// The dialog's data record is a TPalette object (not raw bytes): SetData
// copies the palette to edit, GetData gives the edited copy. Nothing the
// program shows changes until its caller applies that copy, so Cancel
// leaves everything as it was.
class TColorDialog : public TDialog {
public:
    TColorDialog(const TPalette& palette, std::vector<TColorGroup> groups);

    TPalette Pal;
    // The lists point into it: it keeps its size while the dialog exists.
    std::vector<TColorGroup> Groups;

    TColorGroupList* GroupList = nullptr;
    TColorItemList* ItemList = nullptr;
    TColorSelector* ForeSel = nullptr; // colour screens only
    TColorSelector* BackSel = nullptr; // colour screens only
    TMonoSelector* MonoSel = nullptr;  // other screens only
    TColorDisplay* Display = nullptr;

    void HandleEvent(TEvent& event) override;
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    // The palette entry being edited, or 0 when the group shown has no
    // items or the item names an entry the palette lacks.
    std::uint8_t EditIndex() const;

private:
    void ShowGroup(int group);
    // Brings the selectors and the sample to the focused item's entry.
    void ShowItem();
    // Writes what the selectors show into the entry being edited.
    void TakeColor();

    int Group = 0;
};
