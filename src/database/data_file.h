#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

class TDataCollection;
class TForm;
class TResourceFile;
class TStream;

// A data file holds two stored objects: the receipt form under "FormDialog"
// and the collection of receipts under "FormData".
inline constexpr std::string_view FormDialogKey = "FormDialog";
inline constexpr std::string_view FormDataKey = "FormData";

// The buffer of a data file's stream. It is not part of the file's format;
// a large one keeps the reading of a full year to a few system calls.
inline constexpr std::size_t DataFileBufSize = 64 * 1024;

// True while the system date lies in January to November 1992: forms are
// then built afresh instead of being read from the data files, and a save
// stores the new form in place of the old one.
bool ReplaceOldForm();

// How an opening of a data file went, and what the caller allows.
struct TDataFileOpening {
    // In: a file that may not be written (its mode, its file system) is
    // opened with stOpen for reading only instead of being refused.
    bool ReadOnlyWhenRefused = false;

    bool InUse = false;    // another program has the file open for changes
    bool ReadOnly = false; // opened for reading only; Error says why
    bool Unlocked = false; // open for changes, but the file system keeps no locks
    bool NotAFile = false; // the name is a folder, a device or a pipe
    mode_t Mode = 0;       // with NotAFile, what the name is (st_mode)
    int Error = 0;         // the system's reason for any of these, or for nullptr
};

// The data file name as a resource file on a buffered stream, opened with
// stCreate (a new, empty file), stOpenRead or stOpen (an existing one, for
// reading and writing); nullptr when the file cannot be opened, is no
// regular file, or its index is damaged. A file opened with stOpen is
// locked while it stays open, so that a second program cannot open it for
// changes too; the lock is on the file the name still holds once it is
// taken (a save that puts a new file in place between the opening and the
// lock is waited out). how (when given) tells why nothing was opened, and
// how the file was opened.
std::unique_ptr<TResourceFile> OpenDataFile(const std::string& name, std::uint16_t mode,
                                            TDataFileOpening* how = nullptr);
// The same, telling only whether a lock was the reason for nullptr.
std::unique_ptr<TResourceFile> OpenDataFile(const std::string& name, std::uint16_t mode,
                                            bool* inUse);

// Writes a new data file on stream (created by the caller, which decides
// what a stream failure shows): the form built for the fiscal year, and an
// empty collection of receipts. Sets the fiscal-year globals to the new
// file's. The stream is flushed to the disk and closed. False when the
// stream failed; the caller removes what was written.
bool WriteNewDataFile(std::unique_ptr<TStream> stream, std::string_view businessName,
                      std::uint16_t year, std::uint16_t month);

// Makes the fiscal year and business of a collection read from a data file
// the ones forms are built for (FFYear, FFMnth, FBusinessName).
void SetFiscalYearOf(const TDataCollection& collection);

// The receipt form of an open data file: a new one while forms are being
// replaced (for the fiscal year last set), otherwise the one the file holds;
// nullptr when there is none, or when its data record is not one of
// itemSize bytes (a damaged file: the form would read or write past a
// record).
std::unique_ptr<TForm> ReceiptForm(TResourceFile* dataFile, std::size_t itemSize);

// What a list window keeps of its open data file.
struct TListFile {
    std::string FileName;
    std::unique_ptr<TResourceFile> FormDataFile; // open while the window exists
    TDataCollection* DataCollection = nullptr;   // owned by the window's list box
    bool Modified = false;
    // Opened for reading only: changes and saves are refused with
    // ReadOnlyText and the system's reason.
    bool ReadOnly = false;
    std::string ReadOnlyReason = {};
};

// What a file opened for reading only answers to a change, before the
// reason on a line of its own.
inline constexpr std::string_view ReadOnlyText = "The file is open for reading only.";
// What the opening of a file that cannot be locked says once.
inline constexpr std::string_view UnlockedText =
    "Other programs cannot be kept out of this file while it is open.";

enum class TSaveResult {
    Saved,    // the data is safe on disk (or nothing needed writing)
    NotSaved, // nothing changed on disk; the user was told why
    Closed,   // the data file could not be opened again: the window must close
};

// How a save tells of a failure; by default in an error box.
using TSaveReport = std::function<void(std::string_view message)>;

// Saves the collection and the form when the window is modified, keeping
// the data file as it was before as the backup (name.BAK). The new data is
// written and synced to name.$$$ first, and replaces the data file in one
// step, so that a complete data file exists at every moment. A data file
// that is a link is saved through it: the temporary file, the backup and
// the new file lie beside its target, and the link stays. The lock is held
// throughout: the new file is locked before it takes the name, becomes the
// open data file, and only then is the old one let go. The new file keeps
// the old one's mode, owner and group (as far as the system lets it).
// Every failure is told through report, the system's reason on a line of
// its own after a "\r". After Closed, FormDataFile is empty and Modified
// tells whether the new data was lost (true) or saved (false).
TSaveResult SaveList(TListFile& file, const TSaveReport& report = nullptr);
