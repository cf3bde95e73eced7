#include "ui/menus/menu_scenario.h"

#include "ui/program/desktop.h"
#include "ui/views/window.h"

namespace menutest {
namespace {

using StatusLineTest = MenuFixture<>;

TEST_F(StatusLineTest, DrawsTheKeysWithDimmedDisabledOnes) {
    DisableCommand(cmSave);
    Screen.Then([&] {
        EXPECT_EQ(Screen.Line(9), " Alt-X Exit  F1 Help  F2 Save           ");
        EXPECT_EQ(Attrs(0, 9, 12), Spans({{Normal, 1}, {Shortcut, 5}, {Normal, 6}}));
        EXPECT_EQ(Attrs(21, 9, 9), Spans({{Disabled, 9}}));
    });
    Run();
}

TEST_F(StatusLineTest, KeysAndClicksGiveCommands) {
    // Shown key, hidden key, a disabled key, clicks on an item, on blank
    // space and on a disabled item, and a press dragged off its item.
    Keys({kbF2, kbShiftF1});
    Screen.Then([&] { DisableCommand(cmSave); });
    Keys({kbF2});
    Screen.Then([&] { EnableCommand(cmSave); });
    Screen.Click(24, 9);
    Screen.Click(35, 9);
    Screen.MouseDown(24, 9);
    Screen.Then([&] { EXPECT_EQ(Attrs(21, 9, 3), Spans({{Selected, 1}, {ShortcutSelected, 2}})); });
    Screen.MouseMove(35, 9, mbLeftButton);
    Screen.MouseUp(35, 9);
    Screen.Then([&] { DisableCommand(cmSave); });
    Screen.Click(24, 9);
    Run();
    EXPECT_EQ(App->Commands, (std::vector<std::uint16_t>{cmSave, cmIndex, cmSave}));
}

TEST_F(StatusLineTest, FollowsTheFocusedViewsHelpContext) {
    auto* w = new TWindow(TRect(2, 1, 30, 7), "Doc", 1);
    w->HelpCtx = hcWindow;
    Desktop->Insert(w);
    Screen.Then([&] { EXPECT_EQ(Screen.Line(9), " Esc Close  F5 Zoom                     "); });
    // Esc is a key of this definition only: it closes the window, and the
    // first definition comes back.
    Keys({kbEsc});
    Screen.Then([&] { EXPECT_EQ(Screen.Line(9), " Alt-X Exit  F1 Help  F2 Save           "); });
    Keys({kbEsc, kbF5});
    Run();
    EXPECT_EQ(App->Commands, std::vector<std::uint16_t>{cmClose});
}

TEST(StatusLineAlone, ChoosesTheFirstMatchingDefinition) {
    TStatusLine line(
        TRect(0, 0, 20, 1),
        NewStatusDef(0, 9, NewStatusKey("~A~", kbF1, 300, nullptr),
                     NewStatusDef(5, 20, NewStatusKey("~B~", kbF2, 301, nullptr), nullptr)));
    // Outside a program the context is hcNoContext, in the first range.
    TEvent e = TEvent::Key(kbF1);
    line.HandleEvent(e);
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, 300);
    e = TEvent::Key(kbF2);
    line.HandleEvent(e);
    EXPECT_EQ(e.What, evKeyDown);
}

} // namespace
} // namespace menutest
