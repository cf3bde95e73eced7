// Closing and saving the receipt form, and its answers to the broadcasts of
// its list window.
#include "ids/commands.h"
#include "ui/controls/input_line.h"

#include "database/form_scenario.h"

namespace {

TEST_F(FormTest, SaveOnAnUntouchedEditFormClosesItWithoutStoring) {
    TForm* form = Open(&Record);
    // Alt-S would focus the address, whose label comes first.
    Screen.Key(kbEnter);
    RunProgram();
    EXPECT_FALSE(StillOpen(form));
    EXPECT_EQ(List->Saves, 0);
}

TEST_F(FormTest, SaveOnAnUntouchedNewFormHasTheFieldsChecked) {
    TForm* form = Open();
    Screen.Key(kbEnter);
    Answer("Error: " + Incorrect, kbEnter);
    Screen.Then([&] { EXPECT_EQ(form->Current, form->At(1)); });
    RunProgram();
    EXPECT_TRUE(StillOpen(form));
    EXPECT_EQ(List->Saves, 1);
    EXPECT_TRUE(List->Stored.empty());
}

TEST_F(FormTest, ARefusedSaveKeepsTheFormOpen) {
    List->Refuse = true;
    TForm* form = Open(&Record);
    Screen.Keys({kbTab, kbTab});
    Screen.Type("Jim");
    Screen.Key(kbEnter);
    RunProgram();
    EXPECT_TRUE(StillOpen(form));
    EXPECT_EQ(List->Saves, 1);
}

// Esc, Cancel and the frame's close icon alike close an unchanged form at
// once and ask about a changed one.
TEST_F(FormTest, ClosingAsksWhenChanged) {
    enum THow { Esc, Cancel, Icon };
    const struct {
        const char* Name;
        THow How;
        bool Change;
        std::uint16_t Answer; // 0: no question
        bool Closes;
        int Saves;
    } cases[] = {
        {"Esc, unchanged", Esc, false, 0, true, 0},
        {"Cancel, unchanged", Cancel, false, 0, true, 0},
        {"icon, unchanged", Icon, false, 0, true, 0},
        {"Esc, No drops the changes", Esc, true, kbAltN, true, 0},
        {"Cancel, No drops the changes", Cancel, true, kbAltN, true, 0},
        {"icon, No drops the changes", Icon, true, kbAltN, true, 0},
        {"Esc, Cancel keeps the form", Esc, true, kbEsc, false, 0},
        {"icon, Cancel keeps the form", Icon, true, kbEsc, false, 0},
        {"Cancel, Yes saves", Cancel, true, kbAltY, true, 1},
        {"icon, Yes saves", Icon, true, kbAltY, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        List->Saves = 0;
        List->Stored.clear();
        Kept.clear();
        TDataRec rec = Record;
        TForm* form = Open(&rec);
        if (c.Change) {
            Screen.Keys({kbTab, kbTab});
            Screen.Type("Jim");
        }
        // A question not asked for would wait for an answer, and fail.
        if (c.How == Esc)
            Screen.Key(kbEsc);
        else
            Screen.Click(c.How == Cancel ? 45 : 3, c.How == Cancel ? 20 : 2);
        if (c.Answer)
            Answer("Warning: " + SaveQuestion, c.Answer);
        RunProgram();
        EXPECT_EQ(StillOpen(form), !c.Closes);
        EXPECT_EQ(List->Saves, c.Saves);
        EXPECT_EQ(FieldText(rec.Name), "Jane Doe") << "the record itself is never touched";
        if (c.Saves) {
            ASSERT_EQ(List->Stored.size(), 1u);
            EXPECT_EQ(FieldText(List->Stored.front().Name), "Jim");
        }
    }
}

TEST_F(FormTest, TheFormsAnswerTheirListWindowsBroadcasts) {
    TFakeList* other = new TFakeList;
    Desktop->Insert(other);
    TDataRec recA = Record, recB = Record, recC = Record;
    TForm* a = Open(&recA);
    TForm* b = Open(&recB);
    TForm* c = Open(&recC, other);
    ASSERT_EQ(Desktop->First(), c);

    // The frontmost form of the list window answers.
    EXPECT_EQ(Message(Desktop, evBroadcast, cmTopForm, List), b);
    a->Select();
    EXPECT_EQ(Message(Desktop, evBroadcast, cmTopForm, List), a);
    EXPECT_EQ(Message(Desktop, evBroadcast, cmTopForm, other), c);

    // The form that edits a record.
    EXPECT_EQ(Message(Desktop, evBroadcast, cmEditingForm, &recB), b);
    EXPECT_EQ(Message(Desktop, evBroadcast, cmEditingForm, &Record), nullptr);
    TForm* fresh = Open();
    EXPECT_EQ(Message(Desktop, evBroadcast, cmEditingForm, nullptr), nullptr);
    TView::Destroy(fresh);

    // Unchanged forms may close; a changed one asks, and answers when the
    // user keeps it.
    EXPECT_EQ(Message(Desktop, evBroadcast, cmCanCloseForm, List), nullptr);
    At<TInputLine>(*b, 7)->Data = "Jim";
    Answer("Warning: " + SaveQuestion, kbEsc);
    EXPECT_EQ(Message(Desktop, evBroadcast, cmCanCloseForm, List), b);
    Answer("Warning: " + SaveQuestion, kbAltN);
    EXPECT_EQ(Message(Desktop, evBroadcast, cmCanCloseForm, List), nullptr);

    // Every form of the list window closes, and no other.
    EXPECT_EQ(Message(Desktop, evBroadcast, cmCloseForm, List), nullptr);
    EXPECT_EQ(Desktop->IndexOf(a), -1);
    EXPECT_EQ(Desktop->IndexOf(b), -1);
    EXPECT_GE(Desktop->IndexOf(c), 0);
    EXPECT_EQ(List->Saves, 0);
}

} // namespace
