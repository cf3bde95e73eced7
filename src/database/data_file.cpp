#include "database/data_file.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "database/receipt.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "printer/wait.h"
#include "streams/buf_stream.h"
#include "streams/memory.h"
#include "streams/resource_file.h"
#include "ui/dialogs/message_box.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

bool ReplaceOldForm() {
    const TClockDate today = GetDate();
    return today.Year == 1992 && today.Month >= 1 && today.Month <= 11;
}

namespace {

// How often an opening for changes starts again when a save put a new file
// in place between its opening and its lock; each save does that once.
constexpr int LockAttempts = 100;

// The descriptor of name opened as mode asks, locked for stOpen; -1 when it
// cannot be, with how telling why. A pipe or a device is refused before it
// is opened, and one that takes the name meanwhile is opened without
// waiting and refused then.
int OpenHandle(const std::string& name, std::uint16_t mode, TDataFileOpening& how) {
    TFileSystem& fs = FileSystem();
    struct stat first {};
    if (fs.Stat(name, &first) == 0 && !S_ISREG(first.st_mode)) {
        how.NotAFile = true;
        how.Mode = first.st_mode;
        how.Error = S_ISDIR(first.st_mode) ? EISDIR : ENODEV;
        return -1;
    }
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int writable = mode == stOpen && !how.ReadOnly ? O_RDWR : O_RDONLY;
        const int fd = Uninterrupted(
            [&] { return fs.Open(name, writable | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
        if (fd < 0) {
            how.Error = errno;
            how.NotAFile = errno == EISDIR;
            if (how.NotAFile)
                how.Mode = S_IFDIR;
            if (writable == O_RDWR && how.ReadOnlyWhenRefused &&
                (errno == EACCES || errno == EROFS || errno == EPERM)) {
                how.ReadOnly = true;
                --attempt;
                continue;
            }
            return -1;
        }
        const auto fail = [&](int error) {
            fs.Close(fd);
            how.Error = error;
            return -1;
        };
        struct stat opened {};
        if (fs.Fstat(fd, &opened) != 0)
            return fail(errno);
        if (!S_ISREG(opened.st_mode)) {
            how.NotAFile = true;
            how.Mode = opened.st_mode;
            return fail(S_ISDIR(opened.st_mode) ? EISDIR : ENODEV);
        }
        // The descriptor waits again, as file streams expect.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (writable != O_RDWR)
            return fd;
        if (Uninterrupted([&] { return fs.Lock(fd, LOCK_EX | LOCK_NB); }) != 0) {
            if (!LocksUnsupported(errno)) {
                how.InUse = errno == EWOULDBLOCK;
                return fail(errno);
            }
            how.Unlocked = true;
            how.Error = errno;
            return fd;
        }
        // A save may have put a new file under the name since it was
        // opened: the lock then holds a file no one opens any more.
        struct stat named {};
        if (fs.Stat(name, &named) == 0 && SameFile(named, opened))
            return fd;
        fs.Close(fd);
    }
    how.InUse = true;
    how.Error = EWOULDBLOCK;
    return -1;
}

} // namespace

std::unique_ptr<TResourceFile> OpenDataFile(const std::string& name, std::uint16_t mode,
                                            TDataFileOpening* how) {
    TDataFileOpening ignored;
    TDataFileOpening& h = how ? *how : ignored;
    std::unique_ptr<TBufStream> stream;
    if (mode == stOpen || mode == stOpenRead) {
        // A file opened for changes is locked before its index is read:
        // only one program may change it. Readers need no lock, since a
        // save replaces the whole file in one step.
        const int fd = OpenHandle(name, mode, h);
        if (fd < 0)
            return nullptr;
        stream = std::make_unique<TBufStream>(fd, DataFileBufSize);
    } else {
        stream = std::make_unique<TBufStream>(name, mode, DataFileBufSize);
    }
    // An empty file is no data file; taken as a new container, it would be
    // written to when it closes.
    if (mode != stCreate && stream->Status == stOk && stream->GetSize() == 0)
        return nullptr;
    auto file = std::make_unique<TResourceFile>(std::move(stream));
    if (file->Stream()->Status != stOk)
        return nullptr;
    return file;
}

std::unique_ptr<TResourceFile> OpenDataFile(const std::string& name, std::uint16_t mode,
                                            bool* inUse) {
    TDataFileOpening how;
    std::unique_ptr<TResourceFile> file = OpenDataFile(name, mode, &how);
    if (inUse)
        *inUse = how.InUse;
    return file;
}

namespace {

// The collection of a new data file: empty, room for a thousand receipts.
std::unique_ptr<TDataCollection> NewReceiptCollection(std::string_view businessName,
                                                      std::uint16_t year, std::uint16_t month) {
    auto c = std::make_unique<TDataCollection>(1000, 1000, sizeof(TDataRec), DataKeyType,
                                               businessName, ReceiptKey2Ofs, year, month);
    c->Duplicates = AllowDuplicates;
    return c;
}

// The form a save stores: a new one while forms are being replaced,
// otherwise the one the data file holds.
std::unique_ptr<TObject> FormToStore(TResourceFile* dataFile) {
    if (ReplaceOldForm())
        return std::unique_ptr<TObject>(MakeForm());
    if (!dataFile)
        return nullptr;
    return std::unique_ptr<TObject>(dataFile->Get(FormDialogKey));
}

// The system's reason for a failure, as a line of its own after a message.
std::string Reason(int error) { return error > 0 ? std::string("\r") + std::strerror(error) : ""; }

// The file a data file's name stands for: a link's target, so that a save
// replaces the target and the link stays.
std::string Target(const std::string& name) {
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (!resolved)
        return name;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Creates the temporary file name afresh (whatever stood there is a
// leftover or was planted, since the data file's lock is held), never
// through a link, with the data file's owner, group and mode, and locks it.
// A new resource file on it, or nullptr with error set.
std::unique_ptr<TResourceFile> CreateTemporary(const std::string& name, const struct stat& data,
                                               int& error) {
    TFileSystem& fs = FileSystem();
    if (Uninterrupted([&] { return fs.Unlink(name); }) != 0 && errno != ENOENT) {
        error = errno;
        return nullptr;
    }
    const int fd = Uninterrupted(
        [&] { return fs.Open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); });
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    const auto fail = [&](int e) -> std::unique_ptr<TResourceFile> {
        fs.Close(fd);
        fs.Unlink(name);
        error = e;
        return nullptr;
    };
    // Only the administrator may give a file away; anyone may keep the
    // group of a file they may write, if they belong to it.
    mode_t mode = data.st_mode & 0777;
    if (Uninterrupted([&] { return fs.Fchown(fd, data.st_uid, data.st_gid); }) != 0) {
        if (errno != EPERM)
            return fail(errno);
        if (Uninterrupted([&] { return fs.Fchown(fd, static_cast<uid_t>(-1), data.st_gid); }) !=
            0) {
            if (errno != EPERM)
                return fail(errno);
            // The group's rights were meant for another group.
            mode &= ~static_cast<mode_t>(070);
        }
    }
    if (Uninterrupted([&] { return fs.Fchmod(fd, mode); }) != 0 && errno != EPERM)
        return fail(errno);
    if (Uninterrupted([&] { return fs.Lock(fd, LOCK_EX | LOCK_NB); }) != 0 &&
        !LocksUnsupported(errno))
        return fail(errno);
    auto file = std::make_unique<TResourceFile>(std::make_unique<TBufStream>(fd, DataFileBufSize));
    if (file->Stream()->Status != stOk) {
        error = file->Stream()->ErrorInfo;
        file.reset();
        fs.Unlink(name);
        return nullptr;
    }
    return file;
}

// Writes the form and the collection to a new temporary file and syncs it;
// nullptr, with the file removed and error set, when anything fails. The
// file stays open and locked.
std::unique_ptr<TResourceFile> WriteTemporary(const std::string& name, const struct stat& data,
                                              const TObject& form,
                                              const TDataCollection& collection, int& error) {
    std::unique_ptr<TResourceFile> temp = CreateTemporary(name, data, error);
    if (!temp)
        return nullptr;
    bool ok = temp->Put(&form, FormDialogKey) && temp->Put(&collection, FormDataKey);
    if (ok) {
        temp->Flush();
        temp->Stream()->Sync();
    }
    TStream& stream = *temp->Stream();
    if (ok && stream.Status == stOk)
        return temp;
    // A failed system call leaves its number; a file that takes no more
    // bytes, none.
    error = stream.Status == stOk || stream.Status == stPutError ? 0 : stream.ErrorInfo;
    temp.reset();
    FileSystem().Unlink(name);
    return nullptr;
}

// Turns the data file as it is into the backup, leaving the data file in
// place: a second name for the same file where the file system allows it,
// otherwise a copy on the disk, read through the open data file. A link or
// a folder of the backup's name is never written through.
bool MakeBackup(int dataFd, const std::string& dataName, const std::string& bakName,
                const struct stat& data, int& error) {
    TFileSystem& fs = FileSystem();
    error = 0;
    if (IsReadOnlyFile(bakName)) {
        error = EACCES;
        return false;
    }
    if (Uninterrupted([&] { return fs.Unlink(bakName); }) != 0 && errno != ENOENT) {
        error = errno;
        return false;
    }
    if (Uninterrupted([&] { return fs.Link(dataName, bakName); }) == 0)
        return true;
    if (errno == EEXIST) {
        error = errno;
        return false;
    }
    if (CopyFile(dataFd, bakName, data.st_mode))
        return true;
    error = errno;
    return false;
}

// The data file just put in place, read afresh through the handle that
// holds its lock; nullptr, with error set, when it cannot be read.
std::unique_ptr<TResourceFile> Reopen(std::unique_ptr<TResourceFile> temp, int& error) {
    TFileSystem& fs = FileSystem();
    auto* stream = dynamic_cast<TDosStream*>(temp->Stream());
    const int fd = stream ? fs.Dup(stream->GetHandle()) : -1;
    error = fd < 0 ? errno : 0;
    // The copy of the handle keeps the lock.
    temp.reset();
    if (fd < 0)
        return nullptr;
    if (fs.Seek(fd, 0, SEEK_SET) != 0) {
        error = errno;
        fs.Close(fd);
        return nullptr;
    }
    errno = 0;
    auto file = std::make_unique<TResourceFile>(std::make_unique<TBufStream>(fd, DataFileBufSize));
    if (file->Stream()->Status != stOk || file->Count() == 0) {
        error = errno;
        return nullptr;
    }
    return file;
}

} // namespace

void SetFiscalYearOf(const TDataCollection& collection) {
    FBusinessName = collection.BusinessName ? std::string(PStrText(collection.BusinessName)) : "";
    FFYear = collection.FiscalYear;
    FFMnth = collection.FiscalMonth;
}

std::unique_ptr<TForm> ReceiptForm(TResourceFile* dataFile, std::size_t itemSize) {
    std::unique_ptr<TForm> form;
    if (ReplaceOldForm())
        form.reset(MakeForm());
    else if (dataFile)
        form = OwnedAs<TForm>(dataFile->Get(FormDialogKey));
    if (form && form->DataSize() != itemSize)
        form.reset();
    return form;
}

bool WriteNewDataFile(std::unique_ptr<TStream> stream, std::string_view businessName,
                      std::uint16_t year, std::uint16_t month) {
    TResourceFile file(std::move(stream));
    FFYear = year;
    FFMnth = month;
    FBusinessName = std::string(businessName);
    std::unique_ptr<TForm> form(MakeForm());
    file.Put(form.get(), FormDialogKey);
    std::unique_ptr<TDataCollection> collection = NewReceiptCollection(businessName, year, month);
    file.Put(collection.get(), FormDataKey);
    file.Flush();
    file.Stream()->Sync();
    return file.Stream()->Status == stOk;
}

TSaveResult SaveList(TListFile& file, const TSaveReport& report) {
    const auto Error = [&report](const std::string& msg) {
        if (report)
            report(msg);
        else
            MessageBox(msg, mfError | mfOKButton);
    };
    // An emptied collection is written too: what counts is whether
    // anything changed.
    if (!file.Modified || !file.DataCollection)
        return TSaveResult::Saved;
    if (file.ReadOnly) {
        Error(std::string(ReadOnlyText) + "\r" + file.ReadOnlyReason);
        return TSaveResult::NotSaved;
    }
    std::unique_ptr<TObject> form = FormToStore(file.FormDataFile.get());
    auto* held =
        file.FormDataFile ? dynamic_cast<TDosStream*>(file.FormDataFile->Stream()) : nullptr;
    struct stat data {};
    if (!form || !held || FileSystem().Fstat(held->GetHandle(), &data) != 0) {
        Error("Cannot find original file. Data not saved." + Reason(form && held ? errno : 0));
        return TSaveResult::NotSaved;
    }
    const int dataFd = held->GetHandle();
    const std::string target = Target(file.FileName);
    const TPathParts parts = FSplit(target);
    const std::string base = parts.Dir + parts.Name;
    const std::string tempName = base + ".$$$";
    const std::string bakName = base + ".BAK";

    TWindow* wait = Wait("Saving ...");
    int error = 0;
    std::unique_ptr<TResourceFile> temp =
        WriteTemporary(tempName, data, *form, *file.DataCollection, error);
    if (!temp) {
        CloseWait(wait);
        Error("Cannot create file. Data not saved." + Reason(error));
        return TSaveResult::NotSaved;
    }
    // The lock keeps every program that honours it away; one that does not
    // may have put something else under the name. The new data then stays
    // where it was written.
    struct stat named {};
    const bool statted = Uninterrupted([&] { return FileSystem().Stat(target, &named); }) == 0;
    if (!statted || !SameFile(named, data)) {
        const std::string why = statted ? target + " is no longer the file that was opened"
                                        : target + ": " + std::strerror(errno);
        temp.reset();
        CloseWait(wait);
        Error("Cannot replace original file. Data not saved.\r" + why +
              "; the new data is kept in " + tempName + ".");
        return TSaveResult::NotSaved;
    }
    // The new data stays in the temporary file, as a save that stopped
    // dead would leave it; the next save starts it afresh.
    const auto abandon = [&](const std::string& msg) {
        temp.reset();
        CloseWait(wait);
        Error(msg + Reason(error));
        return TSaveResult::NotSaved;
    };
    if (!MakeBackup(dataFd, target, bakName, data, error))
        return abandon("Cannot create .BAK file. Data not saved.");
    if (Uninterrupted([&] { return FileSystem().Rename(tempName, target); }) != 0) {
        error = errno;
        return abandon("Cannot replace original file. Data not saved.");
    }
    // The new data is the data file from here, and locked as it.
    std::string failure;
    if (!SyncDir(parts.Dir))
        failure = "The disk did not confirm the save. Please save again." + Reason(errno);
    std::unique_ptr<TResourceFile> reopened = Reopen(std::move(temp), error);
    // Only now is the old file, the backup, let go.
    file.FormDataFile = std::move(reopened);
    CloseWait(wait);
    file.Modified = !failure.empty();
    if (!failure.empty())
        Error(failure);
    if (!file.FormDataFile) {
        file.Modified = false;
        Error("Cannot re-open original file.\rThe data was saved; the file cannot be opened "
              "again." +
              Reason(error));
        return TSaveResult::Closed;
    }
    return failure.empty() ? TSaveResult::Saved : TSaveResult::NotSaved;
}
