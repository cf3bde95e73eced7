#include "ui/controls/label.h"

#include "support/dialog_scenario.h"

#include <functional>

namespace {

// Three probes, each inserted before its label: "~N~ame", "~C~ity" and
// "Remarks", which has no hot key. The dialog stands at screen (10,4); the
// labels' texts begin at screen column 13 on rows 6, 7 and 8.
struct LabelTest : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    TProbe* Probes[3] = {};

    void Build(bool firstTakesLetters) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 10), "Labels");
        const char* texts[] = {"~N~ame", "~C~ity", "Remarks"};
        for (int i = 0; i < 3; ++i) {
            Probes[i] = new TProbe(TRect(12, 2 + i, 30, 3 + i), i == 0 && firstTakesLetters);
            Dialog->Insert(Probes[i]);
            Dialog->Insert(new TLabel(TRect(2, 2 + i, 11, 3 + i), texts[i], Probes[i]));
        }
    }
};

struct TLabelCase {
    const char* Name;
    bool FirstTakesLetters;
    std::function<void(THeadlessDriver&)> Input;
    int Focused; // which probe has the focus afterwards
};

TEST_F(LabelTest, FocusesItsLink) {
    auto key = [](std::uint16_t k) { return [k](THeadlessDriver& s) { s.Key(k); }; };
    const TLabelCase cases[] = {
        {"Alt with the hot letter", false, key(kbAltC), 1},
        {"the hot letter alone", false, key('c'), 1},
        {"the hot letter alone, taken by the focused control", true, key('c'), 0},
        {"Alt with the hot letter, past a control that takes letters", true, key(kbAltC), 1},
        {"a click on the label", false, [](THeadlessDriver& s) { s.Click(14, 7); }, 1},
        {"a click on a label without a hot key", false, [](THeadlessDriver& s) { s.Click(14, 8); },
         2},
        {"no hot key without a ~ mark", false, key(kbAltR), 0},
        {"no hot key without a ~ mark, plain letter", false, key('r'), 0},
    };
    for (const TLabelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(c.FirstTakesLetters);
        c.Input(Screen);
        bool checked = false;
        Screen.Then([&] {
            checked = true;
            EXPECT_EQ(Dialog->Current, Probes[c.Focused]);
            // The label of the focused control is lit; the shortcut letter
            // keeps its colour.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Screen.AttrAt(14, 6 + i), i == c.Focused ? 0x7F : 0x70) << "label " << i;
            EXPECT_EQ(Screen.AttrAt(13, 7), 0x7E);
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_TRUE(checked);
    }
}

TEST_F(LabelTest, TextStartsOneColumnIn) {
    Build(false);
    Desktop->Insert(Dialog.get());
    App->Flush();
    EXPECT_EQ(Rows(TRect(12, 6, 22, 9)),
              (std::vector<std::string>{" Name     ", " City     ", " Remarks  "}));
    Desktop->Remove(Dialog.get()).release();
}

} // namespace
