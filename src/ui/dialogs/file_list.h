#pragma once

#include "ui/controls/sorted_list_box.h"

#include <string>
#include <string_view>

struct TSearchRec;

// The list of a file dialog: the files of one directory that fit a mask,
// its subdirectories shown as "NAME/", and ".." to go up (except at the
// root). Names that begin with a dot are hidden unless the mask begins with
// one. Every change of the focused entry, and the focused entry when the
// list is selected, is broadcast to the owner as cmFileFocused, and
// choosing an entry (a double click or Space) as cmFileDoubleClicked, each
// with the entry.
class TFileList : public TSortedListBox {
public:
    TFileList(const TRect& bounds, TScrollBar* vScrollBar);

    // The directory listed, absolute and ending with '/'.
    std::string Directory;

    // Lists dir (absolute, ending with '/') through the mask. A directory
    // that cannot be read lists as empty, with ".." to leave it.
    void ReadDirectory(std::string_view dir, std::string_view mask);
    // The focused entry, or nullptr on an empty list.
    const TSearchRec* FocusedEntry() const;

    std::string GetText(int item, int maxLen) const override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    void NewList(TCollection* list) override;
    void SetState(std::uint16_t state, bool enable) override;

private:
    // The scroll bar calls FocusItem back while it runs; one move is one
    // broadcast.
    bool Focusing = false;
};
