#pragma once

// A list window on the headless desktop, over a data file in a scratch
// directory.
#include "database/data_collection.h"
#include "database/data_file.h"
#include "database/file_contents.h"
#include "database/list_dialog.h"
#include "database/register_database.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "streams/memory.h"
#include "streams/resource_file.h"
#include "streams/stream.h"

#include "database/form_scenario.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <filesystem>
#include <fstream>

class ListScenario : public ReceiptScenario {
protected:
    // Forms are read from the data file, not built afresh as in 1992.
    TFixedDate Today{2026, 12, 23};
    TScratchDir Scratch{"list"};
    std::string Dir = Scratch.Path().string() + "/";
    std::string Name = Dir + "AT199207.RCT"; // the data file

    void SetUp() override {
        ReceiptScenario::SetUp();
        ASSERT_TRUE(RegisterDatabase());
        InitRecordGlobals();
    }
    void TearDown() override {
        App.reset(); // the windows go, and their files close
        ReceiptScenario::TearDown();
    }

    struct TFileContents {
        bool Form = true;       // the file holds the form
        bool Collection = true; // and the collection
        int Limit = 100;
        int Delta = 100;
        bool Duplicates = true;
    };

    // A data file of the fiscal year from July 1992 with these receipts.
    void MakeFile(const std::vector<TDataRec>& receipts, TFileContents contents) {
        std::unique_ptr<TResourceFile> file = OpenDataFile(Name, stCreate);
        ASSERT_TRUE(file);
        if (contents.Form) {
            std::unique_ptr<TForm> form(MakeForm());
            ASSERT_TRUE(file->Put(form.get(), FormDialogKey));
        }
        if (contents.Collection) {
            TDataCollection c(contents.Limit, contents.Delta, sizeof(TDataRec), StringKey,
                              "Acme Tools", ReceiptKey2Ofs, 1992, 7);
            c.Duplicates = contents.Duplicates;
            for (const TDataRec& r : receipts) {
                void* block = MemAlloc(sizeof(TDataRec));
                std::memcpy(block, &r, sizeof r);
                ASSERT_TRUE(c.Insert(block));
            }
            ASSERT_TRUE(file->Put(&c, FormDataKey));
        }
    }
    void MakeFile(const std::vector<TDataRec>& receipts = {}) {
        MakeFile(receipts, TFileContents{});
    }

    static TDataRec Receipt(std::string_view date, std::string_view name,
                            std::string_view acct = "    12") {
        return ::Receipt(date, acct, name, "12.50", "", CashSale, Cash);
    }

    // The list window for the data file on the desktop, or nullptr when it
    // was refused.
    TListDialog* OpenWindow(const TListReports& reports = {}) {
        return static_cast<TListDialog*>(Application->InsertWindow(new TListDialog(Name, reports)));
    }

    // The names of the receipts the data file holds on disk, read afresh.
    std::vector<std::string> NamesOnDisk() const {
        return Receipts(Name).value_or(std::vector<std::string>{"(unreadable)"});
    }

    // The forms on the desktop, front first.
    static std::vector<TForm*> Forms() {
        std::vector<TForm*> forms;
        for (const auto& v : Desktop->Subviews())
            if (auto* f = dynamic_cast<TForm*>(v.get()))
                forms.push_back(f);
        return forms;
    }

    // Types a receipt into the new form in front and saves it.
    void TypeReceipt(std::string_view date, std::string_view acct, std::string_view name) {
        Screen.Type(date);
        Screen.Key(kbTab);
        Screen.Type(acct);
        Screen.Key(kbTab);
        Screen.Type(name);
        Screen.Key(kbTab);
        Screen.Type("1234.5");
        Screen.Key(kbEnter);
    }
};
