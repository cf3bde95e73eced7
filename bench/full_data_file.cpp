/*
 * Builds a data file on disk for benchmarks in two passes: it writes a new, empty file, then
 * reopens it, fills its collection with made-up receipts and saves the list. The stored types are
 * registered before the first stream is touched, since reading the collection back depends on
 * them. Any step that fails aborts the program.
 */
#include "full_data_file.h"

#include "database/data_collection.h"
#include "database/data_file.h"
#include "database/receipt.h"
#include "database/register_database.h"
#include "fields/register_fields.h"
#include "streams/buf_stream.h"
#include "streams/memory.h"
#include "streams/resource_file.h"
#include "ui/controls/register_controls.h"
#include "ui/dialogs/register_dialogs.h"
#include "ui/views/register_views.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

TFullDataFile::TFullDataFile(std::string dir, int receipts) {
    if (receipts < 0 || receipts > MaxCollectionSize)
        std::abort();
    RegisterViews();
    RegisterControls();
    RegisterDialogs();
    RegisterFields();
    RegisterDatabase();
    if (dir.empty()) {
        Scratch = std::make_unique<TScratchDir>("bench");
        dir = Scratch->Path().string();
    }
    // The back() call needs a non-empty dir, which the scratch path above ensures.
    Path = dir.back() == '/' ? dir : dir + "/";
    Data = Path + "AT199207.RCT";
    if (!WriteNewDataFile(std::make_unique<TBufStream>(Data, stCreate, DataFileBufSize),
                          "Acme Tools", 1992, 7))
        std::abort();
    TListFile file;
    file.FileName = Data;
    file.FormDataFile = OpenDataFile(Data, stOpen);
    if (!file.FormDataFile)
        std::abort();
    std::unique_ptr<TDataCollection> c(
        dynamic_cast<TDataCollection*>(file.FormDataFile->Get(FormDataKey)));
    if (!c)
        std::abort();
    char text[16];
    for (int i = 0; i < receipts; ++i) {
        auto* r = static_cast<TDataRec*>(MemAlloc(sizeof(TDataRec)));
        // Clears the raw memory, so fields not set below hold zeros.
        std::memset(r, 0, sizeof *r);
        // Months stay within 7 to 12 and days within 1 to 28, so every date is valid: i = 30 gives
        // 1992/07/03.
        std::snprintf(text, sizeof text, "1992/%02d/%02d", 7 + i % 6, 1 + i % 28);
        SetFieldText(r->RcptDate, text);
        std::snprintf(text, sizeof text, "%6d", i);
        SetFieldText(r->Acct, text);
        SetFieldText(r->Name, "Customer of the business with a long name");
        SetFieldText(r->RcptAmnt, "1,234.50");
        SetFieldText(r->RcptAddr, "1200 Main Street, Springfield");
        c->Insert(r);
    }
    file.DataCollection = c.get();
    file.Modified = true;
    if (SaveList(file) != TSaveResult::Saved)
        std::abort();
}

TFullDataFile::~TFullDataFile() = default;

TFullDataFile& FullDataFile() {
    // Destroyed at normal program exit.
    static TFullDataFile file;
    return file;
}
