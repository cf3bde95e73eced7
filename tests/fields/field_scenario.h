#pragma once

#include "ui/controls/input_line.h"
#include "ui/controls/static_text.h"
#include "ui/program/desktop.h"

#include "support/dialog_scenario.h"

#include <cstring>
#include <string>
#include <string_view>

// What a line's Valid did: its result, the text of the message box it
// showed ("" for none), and the line's state afterwards.
struct TOutcome {
    bool Result = false;
    std::string Message;
    std::string Data;
    bool Focused = false; // the line was its dialog's current view
    bool AllSelected = false;
};

// A dialog on the headless desktop whose lines are checked one call at a
// time, as a dialog checks them when it closes. A second plain line comes
// first, so that a failing line has to take the focus from it.
class FieldScenario : public DialogScenario {
protected:
    std::unique_ptr<TTestDialog> Dialog;
    TInputLine* Other = nullptr;

    void NewDialog() {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 10), "Fields");
        Other = new TInputLine(TRect(2, 2, 14, 3), 10);
        Dialog->Insert(Other);
    }

    // Inserts the line (made with the given text) into a new dialog.
    template <class T> T* Place(T* line, std::string_view text) {
        NewDialog();
        line->Data = text;
        Dialog->Insert(line);
        return line;
    }

    // The message of the box running on the desktop now, or "".
    static std::string ShownMessage() {
        auto* box = dynamic_cast<TDialog*>(Desktop->Current);
        if (!box || box->Title != "Error")
            return "";
        for (const auto& v : box->Subviews())
            if (auto* text = dynamic_cast<TStaticText*>(v.get()))
                return text->Text;
        return "";
    }

    // Runs the line's Valid for command inside the running dialog; a box
    // it shows is answered with Enter.
    TOutcome Check(TInputLine& line, std::uint16_t command = cmOK) {
        TOutcome out;
        Screen.Then([&] {
            Screen.Then([&] {
                out.Message = ShownMessage();
                if (!out.Message.empty())
                    Screen.Key(kbEnter);
            });
            out.Result = line.Valid(command);
            out.Data = line.Data;
            out.Focused = Dialog->Current == &line;
            out.AllSelected =
                line.SelStart == 0 && line.SelEnd == static_cast<int>(line.Data.size());
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
        return out;
    }

    // The text a line hands to its dialog's record.
    static std::string RecordText(TView& line) {
        unsigned char rec[256] = {};
        line.GetData(rec);
        return std::string(reinterpret_cast<const char*>(rec + 1), rec[0]);
    }

    // A record text field of the given capacity holding text.
    static std::vector<unsigned char> TextField(std::string_view text, std::size_t capacity) {
        std::vector<unsigned char> rec(capacity + 1, 0);
        rec[0] = static_cast<unsigned char>(text.size());
        std::memcpy(rec.data() + 1, text.data(), text.size());
        return rec;
    }
};
