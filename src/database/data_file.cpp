#include "database/data_file.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "database/receipt.h"
#include "dos/clock.h"
#include "dos/files.h"
#include "dos/paths.h"
#include "reports/printer/wait.h"
#include "tv/dialogs/message_box.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/memory.h"
#include "tv/objects/resource_file.h"

#include <cerrno>

bool ReplaceOldForm() {
    const TClockDate today = GetDate();
    return today.Year == 1992 && today.Month >= 1 && today.Month <= 11;
}

std::unique_ptr<TResourceFile> OpenDataFile(const std::string& name, std::uint16_t mode,
                                            bool* inUse) {
    if (inUse)
        *inUse = false;
    auto stream = std::make_unique<TBufStream>(name, mode, DataFileBufSize);
    // A file opened for changes is locked before its index is read: only
    // one program may change it. Readers need no lock, since a save
    // replaces the whole file in one step.
    if (stream->Status == stOk && mode == stOpen && !stream->Lock()) {
        if (inUse)
            *inUse = true;
        return nullptr;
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

// Writes the form and the collection to a new file and syncs it; false,
// with the file removed, when anything fails.
bool WriteTemporary(const std::string& name, const TObject& form,
                    const TDataCollection& collection) {
    std::unique_ptr<TResourceFile> temp = OpenDataFile(name, stCreate);
    if (!temp)
        return false;
    bool ok = temp->Put(&form, FormDialogKey) && temp->Put(&collection, FormDataKey);
    if (ok) {
        temp->Flush();
        temp->Stream()->Sync();
        ok = temp->Stream()->Status == stOk;
    }
    temp.reset();
    if (!ok)
        DeleteFile(name);
    return ok;
}

// Turns the data file as it is into the backup, leaving the data file in
// place: a second name for the same file where the file system allows it,
// otherwise a copy on the disk.
bool MakeBackup(const std::string& dataName, const std::string& bakName) {
    if (IsReadOnlyFile(bakName))
        return false;
    if (FileSystem().Unlink(bakName) != 0 && errno != ENOENT)
        return false;
    if (FileSystem().Link(dataName, bakName) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return CopyFile(dataName, bakName);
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
    const auto Error = [&report](std::string_view msg) {
        if (report)
            report(msg);
        else
            MessageBox(msg, mfError | mfOKButton);
    };
    // An emptied collection is written too: what counts is whether
    // anything changed.
    if (!file.Modified || !file.DataCollection)
        return TSaveResult::Saved;
    std::unique_ptr<TObject> form = FormToStore(file.FormDataFile.get());
    if (!form) {
        Error("Cannot find original file. Data not saved.");
        return TSaveResult::NotSaved;
    }
    const TPathParts parts = FSplit(file.FileName);
    const std::string base = parts.Dir + parts.Name;
    const std::string tempName = base + ".$$$";
    const std::string bakName = base + ".BAK";

    TWindow* wait = Wait("Saving ...");
    if (!WriteTemporary(tempName, *form, *file.DataCollection)) {
        CloseWait(wait);
        Error("Cannot create file. Data not saved.");
        return TSaveResult::NotSaved;
    }
    // The data file is closed while it changes names; it stays complete on
    // the disk throughout.
    file.FormDataFile.reset();
    const char* failure = nullptr;
    bool replaced = false;
    if (!MakeBackup(file.FileName, bakName)) {
        failure = "Cannot create .BAK file. Data not saved.";
    } else if (FileSystem().Rename(tempName, file.FileName) != 0) {
        failure = "Cannot replace original file. Data not saved.";
    } else {
        replaced = true;
        if (!SyncDir(parts.Dir))
            failure = "The disk did not confirm the save. Please save again.";
    }
    file.FormDataFile = OpenDataFile(file.FileName, stOpen);
    CloseWait(wait);
    if (replaced && !failure)
        file.Modified = false;
    if (failure)
        Error(failure);
    if (!file.FormDataFile) {
        if (replaced)
            file.Modified = false;
        Error("Cannot re-open original file.");
        return TSaveResult::Closed;
    }
    return failure ? TSaveResult::NotSaved : TSaveResult::Saved;
}
