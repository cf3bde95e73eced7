#pragma once

// The receipt form on the headless desktop, with a list window for it.
#include "database/form.h"
#include "database/list_dialog.h"

#include "database/make_receipt.h"
#include "database/receipt.h"
#include "fields/register_fields.h"
#include "ids/commands.h"
#include "ui/controls/static_text.h"

#include "support/dialog_scenario.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// A list window as far as its forms see it: it validates the form and keeps
// a copy of its record, unless told to refuse.
struct TFakeList : TDialog, TFormSaver {
    TFakeList() : TDialog(TRect(56, 0, 80, 10), "List") {}
    bool SaveForm(TForm& form) override {
        ++Saves;
        if (!form.Valid(cmFormSave) || Refuse)
            return false;
        TDataRec& rec = Stored.emplace_back();
        form.GetData(&rec);
        form.PrevData = &rec;
        return true;
    }
    int Saves = 0;
    bool Refuse = false;
    std::deque<TDataRec> Stored;
};

inline const std::string SaveQuestion = "\x03"
                                        "Form data has been modified. Save? ";
inline const std::string Incorrect = "\x03The date is incorrect.\r\x03Please change it.";

// The receipt types registered and a fiscal year from July 1992 for the
// business "Acme Tools"; the program runs over queued input and steps.
class ReceiptScenario : public StreamScenario {
protected:
    // The forms and list windows still open when the program ended, taken
    // off the desktop.
    std::vector<std::unique_ptr<TView>> Kept;

    void SetUp() override {
        StreamScenario::SetUp();
        ASSERT_TRUE(RegisterFields());
        ASSERT_TRUE(RegisterForm());
        FBusinessName = "Acme Tools";
        FFYear = 1992;
        FFMnth = 7;
    }

    // Runs the program over the queued input and steps. The forms and list
    // windows still open at the end are kept, so that quitting asks them
    // nothing.
    void RunProgram() {
        Screen.Then([&] {
            std::vector<TView*> forms;
            for (const auto& v : Desktop->Subviews())
                if (dynamic_cast<TForm*>(v.get()) || dynamic_cast<TListDialog*>(v.get()))
                    forms.push_back(v.get());
            for (TView* f : forms)
                Kept.push_back(Desktop->Remove(f));
            Screen.Interrupt();
        });
        App->Run();
    }

    bool StillOpen(const TForm* form) const {
        return std::any_of(Kept.begin(), Kept.end(),
                           [&](const auto& v) { return v.get() == form; });
    }

    // The message box running on the desktop now: its title and text.
    static std::string ShownMessage() {
        auto* box = dynamic_cast<TDialog*>(Desktop->Current);
        if (!box ||
            (box->Title != "Error" && box->Title != "Warning" && box->Title != "Information"))
            return "";
        for (const auto& v : box->Subviews())
            if (auto* text = dynamic_cast<TStaticText*>(v.get()))
                return box->Title + ": " + text->Text;
        return "";
    }
    // Queues a step that expects the message box and answers it with key.
    void Answer(const std::string& message, std::uint16_t key) {
        Screen.Then([=, this] {
            EXPECT_EQ(ShownMessage(), message);
            Screen.Key(key);
        });
    }
};

// A fake list window at the right of the desktop. Forms open at the
// desktop's column 0, row 1 (screen row 2), where their list window puts
// the first of them.
class FormTest : public ReceiptScenario {
protected:
    TFakeList* List = nullptr;
    TDataRec Record =
        Receipt("1993/03/07", "    42", "Jane Doe", "1,234.50", "12 Main St", SaleTax, CreditCard);

    void SetUp() override {
        ReceiptScenario::SetUp();
        List = new TFakeList;
        Desktop->Insert(List);
    }

    // A form of the list window on the desktop; for an existing record
    // filled from it.
    TForm* Open(TDataRec* rec = nullptr, TView* list = nullptr, TForm* form = nullptr) {
        if (!form)
            form = MakeForm();
        form->ListDialog = list ? list : List;
        if (rec) {
            form->PrevData = rec;
            form->SetData(rec);
        }
        form->MoveTo(0, 1);
        Desktop->Insert(form);
        return form;
    }
};

// The subview of a group in the given place, as a T.
template <class T> T* At(TGroup& g, int i) { return dynamic_cast<T*>(g.At(i)); }
