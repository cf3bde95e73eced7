#pragma once

#include "ui/controls/list_box.h"

#include <string>
#include <string_view>

// The directory tree of a change-directory dialog: the root, each directory
// on the way down to the one shown, and that one's subdirectories (names
// beginning with a dot left out), drawn as a tree:
//   /
//   └─home
//     └─acme
//       ├─1992
//       └─1993
// Every change of the focused line is broadcast to the owner as
// cmDirFocused with the line's full path (a std::string); choosing a line
// (a double click or Space) is the list's cmListItemSelected.
class TDirListBox : public TListBox {
public:
    TDirListBox(const TRect& bounds, TScrollBar* vScrollBar);

    // The directory shown, absolute and ending with '/'.
    std::string Directory;

    // Shows the tree of dir (absolute) with the focus on dir's own line.
    void NewDirectory(std::string_view dir);
    // The full path of a line, ending with '/'; empty out of range.
    std::string PathOf(int item) const;

    std::string GetText(int item, int maxLen) const override;
    void FocusItem(int item) override;

private:
    // The scroll bar calls FocusItem back while it runs; one move is one
    // broadcast.
    bool Focusing = false;
};
