#pragma once

#include "ui/dialogs/dialog.h"
#include "ui/dialogs/file_dialog_commands.h"

#include <string>
#include <string_view>

class TInputLine;
class TDirListBox;

// Changes the current directory: a directory line with its history, the
// directory tree, and the buttons OK (the default), Chdir, Revert and
// Cancel. The line follows the tree's focus while it does not have the
// focus itself.
//
// Chdir shows the tree of the directory in the line (or of the focused
// tree line, when the tree has the focus), as does choosing a tree line;
// Revert goes back to the directory the dialog started in. OK makes the
// directory in the line the current one; a directory that does not exist,
// or that cannot be entered, shows "Invalid directory" and the dialog stays
// open. Names are relative to the directory shown unless they begin with
// '/'.
class TChDirDialog : public TDialog {
public:
    TChDirDialog(std::uint16_t options, std::uint16_t historyId);

    TInputLine* DirInput;
    TDirListBox* DirList;
    // Where the dialog started, for Revert.
    std::string StartDir;

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;
    // No data of its own: what it changes is the current directory.
    std::size_t DataSize() override { return 0; }
    void GetData(void*) override {}
    void SetData(const void*) override {}

private:
    std::string Resolve(std::string_view text) const;
    // Shows dir's tree and puts dir in the line; false (and the message)
    // when dir is no directory.
    bool ShowDirectory(const std::string& dir);
    void SetLineText(std::string_view path);
    bool Refuse();
};
