// Find receipt by name: steps through the matching receipts of a list
// window and starts again from the first.
#include "database/find_record.h"
#include "database/list_scenario.h"

#include "ui/program/desktop.h"

namespace {

const std::string NotFound = "Information: Could not find any records with that name.";

class FindTest : public ListScenario {
protected:
    TListDialog* W = nullptr;

    // Receipts at positions 0 to 5; "Doe" is in the names at 1 and 4.
    void SetUp() override {
        ListScenario::SetUp();
        MakeFile({Receipt("1992/07/01", "Ann Lee"), Receipt("1992/07/02", "Bob Doe"),
                  Receipt("1992/07/03", "Cy Young"), Receipt("1992/07/04", "Dee Ray"),
                  Receipt("1992/07/05", "Eve Doerr"), Receipt("1992/07/06", "doe lower")});
        W = OpenWindow();
        ASSERT_TRUE(W);
    }

    // One Find with text: the position whose form it opened, or -1 after
    // the message that nothing was found.
    void Step(const std::string& text, int expected) {
        Screen.Then([=, this] {
            W->Select();
            Screen.Key(kbAltI);
            Screen.Type(text);
            Screen.Key(kbEnter);
        });
        if (expected < 0) {
            Answer(NotFound, kbEnter);
            Screen.Then([=, this] {
                EXPECT_EQ(FoundRecord, nullptr) << text;
                EXPECT_TRUE(Forms().empty()) << text;
            });
            return;
        }
        Screen.Then([=, this] {
            EXPECT_EQ(W->List->Focused, expected) << text;
            ASSERT_EQ(Forms().size(), 1u) << text;
            EXPECT_EQ(Forms()[0]->PrevData, W->DataCollection->At(expected)) << text;
            Screen.Key(kbEsc);
        });
    }
};

TEST_F(FindTest, RepeatedStepsVisitTheMatchesInOrderAndWrapAround) {
    const struct {
        const char* Text;
        int Found;
    } steps[] = {
        {"Doe", 1},
        {"Doe", 4},
        {"Doe", 1},
        {"Doe", 4},
        // A single match, then nothing after it nor before it, then again.
        {"Cy", 2},
        {"Cy", -1},
        {"Cy", 2},
        // Letter case counts; a text inside a name finds it.
        {"DOE", -1},
        {"doe", 5},
        {"oung", 2},
        // An empty text is in no name.
        {"", -1},
    };
    for (const auto& s : steps)
        Step(s.Text, s.Found);
    RunProgram();
}

TEST_F(FindTest, AReceiptDeletedOrReplacedIsNoLongerTheReference) {
    Step("Doe", 1);
    // Deleting the found receipt leaves no reference to it.
    Screen.Then([&] {
        Screen.Key(kbDel);
        Answer("Warning: Are you sure you want to delete this item?", 'y');
        Screen.Then([&] { EXPECT_EQ(FoundRecord, nullptr); });
    });
    // The next step starts before the first receipt: Eve, now at 3.
    Step("Doe", 3);
    // Saving the found receipt's form replaces it.
    Screen.Then([&] {
        ASSERT_NE(FoundRecord, nullptr);
        W->Select();
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_EQ(Forms().size(), 1u);
        Screen.Keys({kbTab, kbTab, kbEnd});
        Screen.Type("2");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_TRUE(Forms().empty());
        EXPECT_EQ(FoundRecord, nullptr);
    });
    Step("Doe", 3);
    RunProgram();
}

TEST_F(FindTest, ARecordOfAClosedWindowCountsAsNone) {
    Step("Doe", 1);
    Screen.Then([&] {
        // The window goes, its receipts with it; the same file again.
        Kept.push_back(Desktop->Remove(W));
        Kept.clear();
        EXPECT_EQ(FoundRecord, nullptr);
        W = OpenWindow();
        ASSERT_TRUE(W);
    });
    Step("Doe", 1);
    RunProgram();
}

TEST_F(FindTest, CancelChangesNothing) {
    Step("Doe", 1);
    Screen.Then([&] {
        W->Select();
        Screen.Key(kbAltI);
        Screen.Type("Cy");
        Screen.Key(kbEsc);
    });
    Screen.Then([&] {
        EXPECT_EQ(NameToFind, "Doe");
        EXPECT_TRUE(Forms().empty());
    });
    Step("Doe", 4);
    RunProgram();
}

} // namespace
