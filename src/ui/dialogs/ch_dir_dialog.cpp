/*
 * Lets the user browse to a directory and makes it current when the dialog is accepted. Tree
 * choices, Chdir and Revert all go through ShowDirectory, which reloads the tree and copies its
 * directory into the line. Browsing leaves the process's directory alone; ChangeDir is called from
 * Valid, on OK. The text in the line, not the tree's focus, decides where OK goes.
 */
#include "ui/dialogs/ch_dir_dialog.h"

#include "platform/paths.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/dialogs/dir_list_box.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/typed_text.h"

TChDirDialog::TChDirDialog(std::uint16_t options, std::uint16_t historyId)
    : TDialog(TRect(0, 0, 50, 18), "Change Directory"), StartDir(FExpand(GetCurrentDir())) {
    Options |= ofCentered;

    DirInput = new TInputLine(TRect(3, 3, 43, 4), TInputLine::MaxLimit);
    Insert(DirInput);
    Insert(new TLabel(TRect(2, 2, 19, 3), "Directory ~n~ame", DirInput));
    Insert(new THistory(TRect(43, 3, 46, 4), DirInput, historyId));

    // The bar is created first because the list takes it as a constructor argument.
    auto* bar = new TScrollBar(TRect(33, 6, 34, 16));
    Insert(bar);
    DirList = new TDirListBox(TRect(3, 6, 33, 16), bar);
    Insert(DirList);
    Insert(new TLabel(TRect(2, 5, 19, 6), "Directory ~t~ree", DirList));

    Insert(new TButton(TRect(36, 6, 46, 8), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(36, 9, 46, 11), "~C~hdir", cmChDir, bfNormal));
    Insert(new TButton(TRect(36, 12, 46, 14), "~R~evert", cmRevert, bfNormal));
    Insert(new TButton(TRect(36, 15, 46, 17), "Cancel", cmCancel, bfNormal));

    // The existence test comes first so that a missing start directory does not raise the error
    // box while the dialog is being built.
    if (!(options & cdNoLoadDir) && DirExists(StartDir))
        ShowDirectory(StartDir);
    DirInput->Select();
}

void TChDirDialog::SetLineText(std::string_view path) {
    // The line shows a directory without its final slash, except the root.
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    // Data is assigned directly, so the cut to MaxLen has to be made here.
    DirInput->Data = std::string(path.substr(0, static_cast<std::size_t>(DirInput->MaxLen)));
    DirInput->SelectAll(true);
}

std::string TChDirDialog::Resolve(std::string_view text) const {
    // Until a tree has been loaded, as with cdNoLoadDir, the list has no directory and StartDir
    // serves as the base for relative names.
    return FExpand(TrimBlanks(text), DirList->Directory.empty() ? StartDir : DirList->Directory);
}

// Returns false so that callers can report the error and fail in one statement; the focus goes to
// the line for correction.
bool TChDirDialog::Refuse() {
    MessageBox("Invalid directory", mfError | mfOKButton);
    DirInput->Select();
    return false;
}

bool TChDirDialog::ShowDirectory(const std::string& dir) {
    if (!DirExists(dir))
        return Refuse();
    DirList->NewDirectory(dir);
    // Reads the path back from the list rather than using dir, so the line matches what the tree
    // holds.
    SetLineText(DirList->Directory);
    return true;
}

void TChDirDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What == evCommand) {
        if (event.Command == cmRevert) {
            ShowDirectory(StartDir);
            ClearEvent(event);
        } else if (event.Command == cmChDir) {
            // The result can be ignored: on failure the message has been shown and the tree and
            // line are unchanged.
            ShowDirectory(Current == DirList ? DirList->PathOf(DirList->Focused)
                                             : Resolve(DirInput->Data));
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast) {
        // The InfoPtr comparison ignores selections made in other lists. The broadcast is left
        // uncleared.
        if (event.Command == cmListItemSelected && event.InfoPtr == DirList) {
            ShowDirectory(DirList->PathOf(DirList->Focused));
        } else if (event.Command == cmDirFocused && event.InfoPtr &&
                   !DirInput->GetState(sfSelected)) {
            SetLineText(*static_cast<const std::string*>(event.InfoPtr));
        }
    }
}

bool TChDirDialog::Valid(std::uint16_t command) {
    if (command != cmOK)
        return TDialog::Valid(command);
    const std::string dir = Resolve(DirInput->Data);
    // The order matters: ChangeDir has a lasting effect and runs only once the directory is known
    // to exist. A failure of either keeps the dialog open.
    if (!DirExists(dir) || !ChangeDir(dir))
        return Refuse();
    return TDialog::Valid(command);
}
