#pragma once

// Data files in a scratch directory on the headless desktop, as a list
// window keeps them open, and the messages their saves show.
#include "database/data_file.h"
#include "database/file_contents.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "database/receipt.h"
#include "database/register_database.h"
#include "fields/register_fields.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "streams/buf_stream.h"
#include "streams/memory.h"
#include "streams/resource_file.h"
#include "support/dialog_scenario.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The messages a save may show.
inline const char* const SaveMessages[] = {
    "Cannot find original file. Data not saved.",
    "Cannot create file. Data not saved.",
    "Cannot create .BAK file. Data not saved.",
    "Cannot replace original file. Data not saved.",
    "The disk did not confirm the save. Please save again.",
    "Cannot re-open original file.",
};

inline TDataRec* NewReceipt(std::string_view date, std::string_view acct, std::string_view name) {
    auto* r = static_cast<TDataRec*>(MemAlloc(sizeof(TDataRec)));
    std::memset(r, 0, sizeof(TDataRec));
    SetFieldText(r->RcptDate, date);
    SetFieldText(r->Acct, acct);
    SetFieldText(r->Name, name);
    SetFieldText(r->RcptAmnt, "12.50");
    return r;
}

inline const std::vector<std::string> OldReceipts{"Alpha", "Beta"};
inline const std::vector<std::string> NewReceipts{"Alpha", "Beta", "Gamma"};

class DataFileScenario : public StreamScenario {
protected:
    TFixedDate Today{2026, 12, 23};
    TScratchDir Scratch{"data"};
    std::string Dir = Scratch.Path().string() + "/";

    void SetUp() override {
        StreamScenario::SetUp();
        ASSERT_TRUE(RegisterFields());
        ASSERT_TRUE(RegisterDatabase());
    }

    void NewFile(const std::string& name, std::string_view business = "Acme Tools") {
        WriteNewDataFile(std::make_unique<TBufStream>(name, stCreate, DataFileBufSize), business,
                         1992, 7);
    }

    // An open data file in the state a list window keeps it.
    struct TOpenFile {
        TListFile File;
        std::unique_ptr<TDataCollection> Collection;
    };
    std::unique_ptr<TOpenFile> Open(const std::string& name) {
        auto open = std::make_unique<TOpenFile>();
        open->File.FileName = name;
        open->File.FormDataFile = OpenDataFile(name, stOpen);
        if (!open->File.FormDataFile)
            return nullptr;
        open->Collection.reset(
            dynamic_cast<TDataCollection*>(open->File.FormDataFile->Get(FormDataKey)));
        if (!open->Collection)
            return nullptr;
        open->File.DataCollection = open->Collection.get();
        return open;
    }
    void Add(TOpenFile& f, std::string_view name, std::string_view date = "1992/08/01") {
        ASSERT_TRUE(f.Collection->Insert(NewReceipt(date, "    12", name)));
        f.File.Modified = true;
    }

    // A data file with the old receipts and no backup.
    void OldFile(const std::string& name) {
        NewFile(name);
        auto f = Open(name);
        ASSERT_TRUE(f);
        Add(*f, "Alpha", "1992/07/01");
        Add(*f, "Beta", "1992/07/02");
        ASSERT_EQ(SaveList(f->File), TSaveResult::Saved);
        f.reset();
        std::filesystem::remove(FSplit(name).Dir + FSplit(name).Name + ".BAK");
    }

    // Answers every message box the save shows with Enter and notes its text
    // in seen. The answering step lives as long as the test: one may still
    // wait in the input queue when a save ends without a box.
    std::set<std::string>* Seen = nullptr;
    std::function<void()> Answer = [this] {
        const std::string words = ScreenWords(Screen);
        for (const char* m : SaveMessages)
            if (Seen && words.find(m) != std::string::npos)
                Seen->insert(m);
        Screen.Key(kbEnter);
        Screen.Then(Answer);
    };
    bool AnswerQueued = false;
    TSaveResult Save(TListFile& file, std::set<std::string>& seen) {
        Seen = &seen;
        if (!AnswerQueued)
            Screen.Then(Answer);
        AnswerQueued = true;
        Screen.StepsMayStay = 1;
        const TSaveResult result = SaveList(file);
        Seen = nullptr;
        return result;
    }
};
