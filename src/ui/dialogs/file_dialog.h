#pragma once

#include "ui/dialogs/dialog.h"
#include "ui/dialogs/file_dialog_commands.h"

#include <string>
#include <string_view>

class TInputLine;
class TFileList;
class TFileInfoPane;

// Chooses a file: a name line with its history, the list of the files of the
// dialog's directory that fit the mask (with its subdirectories and ".."),
// a pane about the focused entry, the accepting button (cmFileOpen, the
// default) and Cancel. The name line follows the list's focus while it does
// not have the focus itself.
//
// Accepting (Enter, the button, or a double click on an entry) looks at the
// name line: a mask ("*.RCT", "data/*.RCT") changes the directory and the
// mask, a directory ("SUB/*.RCT" from the list, "..", "/home") is walked
// into, and in both cases the dialog stays open; anything else ends it with
// cmFileOpen, unless its directory does not exist. Names are relative to
// the dialog's directory unless they begin with '/'.
class TFileDialog : public TDialog {
public:
    TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
                std::uint16_t options, std::uint16_t historyId);

    TInputLine* FileName;
    TFileList* FileList;
    TFileInfoPane* InfoPane;
    std::string WildCard;
    // The directory listed, absolute and ending with '/'.
    std::string Directory;

    // The full path of the chosen file. A file that does not exist as typed
    // is looked for with letter case aside, and with the mask's extension
    // when the name has none; failing both, the path as typed. The path may
    // be longer than the program takes: the caller decides.
    void GetFileName(std::string& s) const;
    // Reads Directory through WildCard again.
    void ReadDirectory();

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;
    // The record is the chosen file's full path as a text field of 255
    // characters; SetData puts a name in the name line.
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

private:
    // A typed name as an absolute path.
    std::string Resolve(std::string_view text) const;
    // Lists dir through mask; the name line shows the mask when it has the
    // focus.
    void ChangeTo(const std::string& dir, std::string_view mask);
    void SetNameText(std::string_view text);
};
