#include "app/file_commands.h"

#include "app/new_file_stream.h"
#include "app/rcpt_app.h"
#include "database/data_file.h"
#include "database/list_dialog.h"
#include "database/receipt.h"
#include "fields/field_support.h"
#include "fields/key_input_line.h"
#include "fields/num_input_line.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "reports/register_reports.h"
#include "streams/memory.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_buttons.h"
#include "ui/dialogs/ch_dir_dialog.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/program/desktop.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>

void OpenListFile() {
    if (!RcptApp)
        return;
    auto* made = new TFileDialog("*.RCT", "Open File", "~N~ame", fdOpenButton, hlOpenListDlg);
    made->HelpCtx = hcFOpen;
    if (!RcptApp->ValidView(made))
        return;
    // The dialog goes when the command ends, whichever way it ends.
    std::unique_ptr<TFileDialog> dialog(made);
    if (Desktop->ExecView(dialog.get()) == cmCancel)
        return;
    std::string name;
    dialog->GetFileName(name);
    // A folder, a device or a pipe of that name is refused by the window,
    // which says so.
    struct stat st {};
    if (!FileExists(name) && FileSystem().Stat(name, &st) != 0) {
        MessageBox("Cannot find file (" + name + ").", mfError | mfOKButton);
        return;
    }
    if (LowMemory()) {
        RcptApp->OutOfMemory();
        return;
    }
    // A list window that has the file open already only comes to the front.
    if (TView* open = Message(Desktop, evBroadcast, cmEditingFile, &name)) {
        open->Select();
        return;
    }
    // Every window closes through its own checks; one that refuses still
    // takes the command, and is asked again until it lets itself close.
    while (Message(Desktop, evCommand, cmClose, nullptr)) {
    }
    // A window that could not be built says why as it is refused.
    RcptApp->InsertWindow(new TListDialog(name, ListWindowReports()));
    TView::EnableCommands(TCommandSet{cmDoPrintList, cmDoPrintCash, cmDoPrintAccts, cmDoRegister});
}

void ChangeDirectory() {
    if (!RcptApp)
        return;
    auto* dialog = new TChDirDialog(cdNormal, hlChangeDir);
    dialog->HelpCtx = hcFCChDirDBox;
    RcptApp->ExecuteDialog(dialog);
}

namespace {

// An initial is a letter or a digit, which every file system holds; any
// other character (a blank, a slash, a mark) would make a bad name, or one
// that leads out of the directory.
char InitialOf(char c) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return plain ? c : 'X';
}

// The dialog refuses, on its year line, a fiscal year that its fields
// accept one by one but that would end after the last year a date holds.
class TNewFileDialog : public TDialog {
public:
    using TDialog::TDialog;

    TNumInputLine* Year = nullptr;

    bool Valid(std::uint16_t command) override {
        if (!TDialog::Valid(command))
            return false;
        if (command == cmValid || command == cmCancel || !Year || DataSize() != sizeof(TNewFileRec))
            return true;
        TNewFileRec rec{};
        GetData(&rec);
        if (FiscalYearEndsInTime(rec.Year, rec.Month + 1))
            return true;
        ReportFieldError(*Year, Year->RangeMessage());
        Year->SelectAll(true);
        return false;
    }
};

} // namespace

bool FiscalYearEndsInTime(int year, int month) { return year < 9999 || month == 1; }

TDialog* NewFileDialog() {
    auto* d = new TNewFileDialog(TRect(0, 0, 35, 20), "Create Fiscal Year File");
    d->Options |= ofCentered;
    d->HelpCtx = hcFOFileNewDBox;
    auto* year = new TNumInputLine(TRect(12, 2, 20, 3), 4, 1900, 9999);
    d->Insert(year);
    d->Year = year;
    d->Insert(new TLabel(TRect(2, 2, 11, 3), "for ~y~ear ", year));
    auto* months = new TRadioButtons(TRect(2, 5, 19, 17),
                                     {"J~a~nuary", "~F~ebruary", "Ma~r~ch", "A~p~ril", "~M~ay",
                                      "~J~une", "Ju~l~y", "A~u~gust", "~S~eptember", "O~c~tober",
                                      "~N~ovember", "~D~ecember"});
    d->Insert(months);
    d->Insert(new TLabel(TRect(2, 4, 19, 5), "Beginning month", months));
    auto* name = new TKeyInputLine(TRect(18, 18, 33, 19), 80);
    d->Insert(name);
    d->Insert(new TLabel(TRect(2, 18, 16, 19), "Bus~i~ness name", name));
    d->Insert(new TButton(TRect(22, 7, 32, 9), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(22, 11, 32, 13), "Cancel", cmCancel, bfNormal));
    year->Select();
    return d;
}

std::string FiscalYearFileName(std::string_view businessName, int year, int month) {
    std::string initials = "XX";
    if (!businessName.empty()) {
        // The first character, then the one after the first blank, or
        // without a blank the second character; what is missing is an X.
        const std::size_t blank = businessName.find(' ');
        const std::size_t second = blank == std::string_view::npos ? 1 : blank + 1;
        initials[0] = InitialOf(businessName[0]);
        initials[1] = second < businessName.size() ? InitialOf(businessName[second]) : 'X';
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%4d%02d", year, month);
    return initials + digits + ".RCT";
}

bool CreateDataFile(const std::string& name, std::string_view businessName, std::uint16_t year,
                    std::uint16_t month, const std::function<void(int code, int info)>& report,
                    bool& exists) {
    exists = false;
    TFileSystem& fs = FileSystem();
    const std::string temp = name + ".$$$";
    // No data file has this name yet, so whatever holds the temporary name
    // is a leftover, or was planted.
    if (Uninterrupted([&] { return fs.Unlink(temp); }) != 0 && errno != ENOENT) {
        report(stInitError, errno);
        return false;
    }
    const int fd = Uninterrupted(
        [&] { return fs.Open(temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
    if (fd < 0) {
        report(stInitError, errno);
        return false;
    }
    if (!WriteNewDataFile(std::make_unique<TNewFileStream>(fd, DataFileBufSize, report),
                          businessName, year, month)) {
        fs.Unlink(temp);
        return false;
    }
    bool linked = Uninterrupted([&] { return fs.Link(temp, name); }) == 0;
    int error = errno;
    if (!linked && (error == EPERM || error == EOPNOTSUPP || error == ENOSYS)) {
        // A file system without second names: the temporary file is
        // renamed, once the name is seen to be free still.
        struct stat taken {};
        if (fs.Stat(name, &taken) == 0) {
            error = EEXIST;
        } else {
            linked = Uninterrupted([&] { return fs.Rename(temp, name); }) == 0;
            error = errno;
        }
    }
    fs.Unlink(temp);
    if (!linked) {
        exists = error == EEXIST;
        if (!exists)
            report(stWriteError, error);
        return false;
    }
    // The new name lasts through a crash only once its folder is synced.
    if (!SyncDir(FSplit(name).Dir)) {
        const int syncError = errno != 0 ? errno : EIO;
        fs.Unlink(name);
        report(stWriteError, syncError);
        return false;
    }
    return true;
}

void CreateFiscalYearFile() {
    if (!RcptApp)
        return;
    TNewFileRec rec{};
    rec.Year = GetDate().Year;
    if (RcptApp->ExecuteDialog(NewFileDialog(), &rec) == cmCancel)
        return;
    const std::string business(FieldText(rec.BusinessName));
    const std::string name = FiscalYearFileName(business, rec.Year, rec.Month + 1);
    if (FileExists(name)) {
        MessageBox("There is already a file for this fiscal year.", mfError | mfOKButton);
        return;
    }
    // The stream error with the system's reason.
    const auto report = [](int code, int info) {
        MessageBox(StreamErrorText(code, info) +
                       (info > 0 ? std::string("\r") + std::strerror(info) : std::string()),
                   mfError | mfOKButton);
    };
    bool exists = false;
    if (!CreateDataFile(name, business, static_cast<std::uint16_t>(rec.Year),
                        static_cast<std::uint16_t>(rec.Month + 1), report, exists) &&
        exists)
        MessageBox("There is already a file for this fiscal year.", mfError | mfOKButton);
}
