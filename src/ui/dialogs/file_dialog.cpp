/*
 * Lets the user walk through directories and settle on one path, with the name line as the input
 * that decides. Entries focused in the list are copied into that line while it is not selected. On
 * cmFileOpen, Valid reads the line and either moves Directory and WildCard and keeps the dialog
 * open, or passes the decision to the base class. GetFileName reads the same line to build the
 * path, which GetData packs into a record. A change to Directory or WildCard reaches the list only
 * through ReadDirectory.
 */
#include "ui/dialogs/file_dialog.h"

#include "platform/paths.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/dialogs/file_info_pane.h"
#include "ui/dialogs/file_list.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/typed_text.h"

#include <algorithm>
#include <cstring>

namespace {

// GetData stores the length in a single byte, so this must not exceed 255.
constexpr int NameMaxLen = TInputLine::MaxLimit;

bool HasWildCards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view title,
                         std::string_view inputName, std::uint16_t options, std::uint16_t historyId)
    : TDialog(TRect(0, 0, 49, 18), title), WildCard(wildCard),
      Directory(WithSlash(GetCurrentDir())) {
    Options |= ofCentered;

    FileName = new TInputLine(TRect(3, 3, 31, 4), NameMaxLen);
    Insert(FileName);
    Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputName) + 1, 3), inputName, FileName));
    Insert(new THistory(TRect(31, 3, 34, 4), FileName, historyId));

    auto* bar = new TScrollBar(TRect(31, 6, 32, 14));
    Insert(bar);
    FileList = new TFileList(TRect(3, 6, 31, 14), bar);
    Insert(FileList);
    Insert(new TLabel(TRect(2, 5, 10, 6), "~F~iles", FileList));
    InfoPane = new TFileInfoPane(TRect(1, 15, 48, 17));
    Insert(InfoPane);

    // Each button moves the next one down three rows. With both options OK is at 3, Open at 6 and
    // Cancel at 9; with neither, Open takes row 3 and is the default.
    int y = 3;
    if (options & fdOKButton) {
        Insert(new TButton(TRect(35, y, 45, y + 2), "O~K~", cmFileOpen, bfDefault));
        y += 3;
    }
    if ((options & fdOpenButton) || !(options & fdOKButton)) {
        Insert(new TButton(TRect(35, y, 45, y + 2), "~O~pen", cmFileOpen,
                           (options & fdOKButton) ? bfNormal : bfDefault));
        y += 3;
    }
    Insert(new TButton(TRect(35, y, 45, y + 2), "Cancel", cmCancel, bfNormal));

    SetNameText(WildCard);
    if (!(options & fdNoLoadDir))
        ReadDirectory();
    FileName->Select();
}

void TFileDialog::SetNameText(std::string_view text) {
    FileName->Data = std::string(text.substr(0, static_cast<std::size_t>(FileName->MaxLen)));
    FileName->SelectAll(true);
}

void TFileDialog::ReadDirectory() { FileList->ReadDirectory(Directory, WildCard); }

void TFileDialog::ChangeTo(const std::string& dir, std::string_view mask) {
    Directory = WithSlash(dir);
    WildCard = std::string(mask);
    ReadDirectory();
    // With the focus elsewhere the line is left to the list's cmFileFocused broadcasts.
    if (FileName->GetState(sfSelected))
        SetNameText(WildCard);
}

// Relative names start from the directory listed, which can differ from the process's current one
// once the user has moved.
std::string TFileDialog::Resolve(std::string_view text) const { return FExpand(text, Directory); }

void TFileDialog::GetFileName(std::string& s) const {
    const std::string path = Resolve(TrimBlanks(FileName->Data));
    const TPathParts parts = FSplit(path);
    // Candidates are tried in order, the name as typed first. Under the mask "*.RCT", "park" is
    // tried as "park" and then as "park.RCT"; a mask such as "*.*" has wildcards in its extension
    // and adds no second name.
    std::vector<std::string> names{parts.Name + parts.Ext};
    const std::string maskExt = FSplit(WildCard).Ext;
    if (parts.Ext.empty() && maskExt.size() > 1 && !HasWildCards(maskExt))
        names.push_back(parts.Name + maskExt);
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        const std::string found = FindFileNoCase(parts.Dir, name);
        if (!found.empty()) {
            s = parts.Dir + found;
            return;
        }
    }
    // Nothing on disk matched, so a name for a new file comes back as typed, made absolute.
    s = path;
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    // The base class ends a modal run only for OK, Cancel, Yes and No, so cmFileOpen arrives here
    // still unhandled.
    if (event.What == evCommand && event.Command == cmFileOpen && (State & sfModal)) {
        EndModal(cmFileOpen);
        ClearEvent(event);
    } else if (event.What == evBroadcast) {
        if (event.Command == cmFileDoubleClicked) {
            // As if the accepting button were pressed, which records the
            // name line's history first.
            Message(this, evBroadcast, cmRecordHistory, nullptr);
            PutEvent(TEvent::Message(evCommand, cmFileOpen));
        } else if (event.Command == cmFileFocused && !FileName->GetState(sfSelected)) {
            const auto* rec = static_cast<const TSearchRec*>(event.InfoPtr);
            if (!rec)
                SetNameText(WildCard);
            else if (rec->Directory)
                SetNameText(rec->Name + "/" + WildCard);
            else
                SetNameText(rec->Name);
        }
    }
}

bool TFileDialog::Valid(std::uint16_t command) {
    if (command != cmFileOpen)
        return TDialog::Valid(command);
    const std::string text(TrimBlanks(FileName->Data));
    // A blank line accepts nothing; it only reads the listing afresh.
    if (text.empty()) {
        ReadDirectory();
        return false;
    }
    auto refuse = [this] {
        MessageBox("Invalid drive or directory.", mfError | mfOKButton);
        FileName->Select();
        return false;
    };
    if (HasWildCards(text)) {
        const TPathParts parts = FSplit(text);
        const std::string dir = parts.Dir.empty() ? Directory : Resolve(parts.Dir);
        if (HasWildCards(parts.Dir) || !DirExists(dir))
            return refuse();
        ChangeTo(dir, parts.Name + parts.Ext);
        return false;
    }
    const std::string path = Resolve(text);
    // Tested before the path is taken as a file, so typing a directory's name enters it with the
    // mask unchanged.
    if (DirExists(path)) {
        ChangeTo(path, WildCard);
        return false;
    }
    // Only the directory has to exist. The file need not, which lets a caller ask for the name of
    // a file to be created.
    if (!DirExists(FSplit(path).Dir))
        return refuse();
    return TDialog::Valid(command);
}

std::size_t TFileDialog::DataSize() { return NameMaxLen + 1; }

void TFileDialog::GetData(void* rec) {
    std::string name;
    GetFileName(name);
    auto* p = static_cast<unsigned char*>(rec);
    // The record is a length byte followed by the characters. Clearing it first leaves zeros
    // behind a short name; a path longer than NameMaxLen is cut at its end.
    std::memset(p, 0, NameMaxLen + 1);
    const std::size_t n = std::min<std::size_t>(name.size(), NameMaxLen);
    p[0] = static_cast<unsigned char>(n);
    std::memcpy(p + 1, name.data(), n);
}

void TFileDialog::SetData(const void* rec) {
    const auto* p = static_cast<const unsigned char*>(rec);
    SetNameText(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}
