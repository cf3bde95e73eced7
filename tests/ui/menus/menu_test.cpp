#include "ui/menus/menu_scenario.h"

#include "ui/program/desktop.h"
#include "ui/views/window.h"

#include <algorithm>
#include <ostream>

namespace menutest {
namespace {

using MenuTest = MenuFixture<>;

const std::string Bar = " File  Edit  Reports                    ";

TEST_F(MenuTest, BarAndOpenBoxDraw) {
    DisableCommand(cmNew);
    Keys({kbAltF});
    Screen.Then([&] {
        EXPECT_EQ(Screen.Line(0), Bar);
        // The open title is highlighted, its hot letter in the selected
        // shortcut colour.
        EXPECT_EQ(Attrs(0, 0, 7),
                  Spans({{Selected, 1}, {ShortcutSelected, 1}, {Selected, 4}, {Normal, 1}}));
        // clang-format off
        EXPECT_EQ(Rows({0, 1, 17, 7}), (std::vector<std::string>{
                                           "┌──────────────┐▒",
                                           "│ Open...   F3 │▒",
                                           "│ New          │▒",
                                           "├──────────────┤▒",
                                           "│ Exit   Alt-X │▒",
                                           "└──────────────┘▒",
                                       }));
        // clang-format on
        // Highlighted first item, a dimmed item without a hot letter colour,
        // a plain item, and the shadow beside the box.
        EXPECT_EQ(
            Attrs(0, 2, 16),
            Spans(
                {{Normal, 1}, {Selected, 1}, {ShortcutSelected, 1}, {Selected, 12}, {Normal, 1}}));
        EXPECT_EQ(Attrs(1, 3, 14), Spans({{Disabled, 14}}));
        EXPECT_EQ(Attrs(1, 5, 3), Spans({{Normal, 2}, {Shortcut, 1}}));
        EXPECT_EQ(Screen.AttrAt(16, 2), 0x08);
        EXPECT_EQ(Screen.AttrAt(2, 7), 0x08);
    });
    Run();
    EXPECT_TRUE(App->Commands.empty());
}

TEST_F(MenuTest, BoxesSitBelowTheirTitles) {
    DisableCommands(TCommandSet{cmJournal, cmCash});
    Keys({kbAltE});
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows({6, 1, 27, 5}), (std::vector<std::string>{
                                           "┌───────────────────┐",
                                           "│ Copy     Ctrl-Ins │",
                                           "│ Paste   Shift-Ins │",
                                           "└───────────────────┘",
                                       }));
        // clang-format on
    });
    Keys({kbRight});
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows({12, 1, 23, 5}), (std::vector<std::string>{
                                            "┌─────────┐",
                                            "│ Journal │",
                                            "│ Cash    │",
                                            "└─────────┘",
                                        }));
        // clang-format on
        // Both reports are dimmed; the highlight on a disabled item has its
        // own colour.
        EXPECT_EQ(Attrs(13, 2, 9), Spans({{SelectedDisabled, 9}}));
        EXPECT_EQ(Attrs(13, 3, 9), Spans({{Disabled, 9}}));
        // The Edit box is gone again.
        EXPECT_EQ(Cells(0, 3, 12), "▒▒▒▒▒▒▒▒▒▒▒▒");
    });
    Run();
}

struct TKeyCase {
    const char* Name;
    std::vector<std::uint16_t> Keys;
    std::vector<std::uint16_t> Expected;
    TCommandSet Disable{};
};

// A failure names the case, not the bytes of its vectors.
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

class MenuKeys : public MenuFixture<>, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(MenuKeys, GiveTheirCommand) {
    DisableCommands(GetParam().Disable);
    for (std::uint16_t k : GetParam().Keys)
        Screen.Key(k);
    Run();
    EXPECT_EQ(App->Commands, GetParam().Expected);
}

const std::uint16_t kbP = 'p', kbE = 'e', kbC = 'c', kbJ = 'j', kbN = 'n';

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeys,
    ::testing::Values(
        TKeyCase{"F10OpensTheBarEnterOpensAndChooses", {kbF10, kbEnter, kbEnter}, {cmOpen}},
        TKeyCase{"DownOpensAndMoves", {kbF10, kbDown, kbDown, kbEnter}, {cmNew}},
        TKeyCase{"RightMovesAlongTheBar", {kbF10, kbRight, kbEnter, kbDown, kbEnter}, {cmPaste}},
        TKeyCase{"LeftWrapsAround", {kbF10, kbLeft, kbEnter, kbEnter}, {cmJournal}},
        TKeyCase{"UpWrapsAndSkipsTheSeparator", {kbAltF, kbUp, kbUp, kbEnter}, {cmNew}},
        TKeyCase{"HomeAndEnd", {kbAltF, kbEnd, kbHome, kbDown, kbEnter}, {cmNew}},
        TKeyCase{"HotLetterInABox", {kbAltE, kbP}, {cmPaste}},
        TKeyCase{"HotLettersOnTheBarAndInABox", {kbF10, kbE, kbC}, {cmCopy}},
        TKeyCase{"RightInABoxOpensTheNextSubmenu", {kbAltF, kbRight, kbEnter}, {cmCopy}},
        TKeyCase{"AltLetterInABoxSwitches", {kbAltF, kbAltR, kbDown, kbEnter}, {cmCash}},
        TKeyCase{
            "EscClosesTheBoxAndKeepsTheBar", {kbAltF, kbEsc, kbRight, kbDown, kbEnter}, {cmCopy}},
        TKeyCase{"EscOnTheBarLeavesTheMenu", {kbF10, kbEsc, kbN, kbEnter}, {}},
        TKeyCase{"ShortcutWithTheMenuClosed", {kbF3}, {cmOpen}},
        TKeyCase{"ShortcutOfAnotherSubmenu", {kbShiftIns}, {cmPaste}},
        TKeyCase{"ShortcutAfterLeavingTheMenu", {kbAltF, kbEsc, kbEsc, kbF3}, {cmOpen}},
        TKeyCase{"ShortcutWhileOpen", {kbAltE, kbF3}, {cmOpen}},
        TKeyCase{"TheLastChoiceIsHighlightedNextTime",
                 {kbAltF, kbDown, kbEnter, kbF10, kbEnter, kbEnter},
                 {cmNew, cmNew}},
        TKeyCase{"DisabledItemsCannotBeChosen",
                 {kbAltR, kbEnter, kbJ, kbDown, kbEnter},
                 {cmCash},
                 TCommandSet{cmJournal}},
        TKeyCase{"DisabledShortcutDoesNothing",
                 {kbCtrlIns, kbShiftIns},
                 {cmPaste},
                 TCommandSet{cmCopy}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MenuTest, CommandSetChangesRedrawTheItems) {
    DisableCommand(cmNew);
    Keys({kbAltF});
    Screen.Then([&] {
        EXPECT_EQ(Attrs(1, 3, 3), Spans({{Disabled, 3}}));
        EnableCommand(cmNew);
    });
    Screen.Then([&] {
        EXPECT_EQ(Attrs(1, 3, 3), Spans({{Normal, 1}, {Shortcut, 1}, {Normal, 1}}));
    });
    Keys({kbDown, kbEnter});
    Run();
    EXPECT_EQ(App->Commands, std::vector<std::uint16_t>{cmNew});
}

TEST_F(MenuTest, MouseClicksAndDrags) {
    // A click on a title leaves its box open; a click on an item chooses.
    Screen.Click(2, 0);
    Screen.Then([&] { EXPECT_EQ(Cells(0, 3, 16), "│ New          │"); });
    Screen.Click(3, 3);
    // Press on a title, drag into its box and release over an item.
    Screen.MouseDown(8, 0);
    Screen.MouseMove(8, 2, mbLeftButton);
    Screen.MouseMove(8, 3, mbLeftButton);
    Screen.MouseUp(8, 3);
    // Drag along the bar to another title: its box stays open after the
    // release; a click on a separator does nothing; a click outside closes.
    Screen.MouseDown(2, 0);
    Screen.MouseMove(14, 0, mbLeftButton);
    Screen.MouseUp(14, 0);
    Screen.Then([&] { EXPECT_EQ(Cells(12, 2, 11), "│ Journal │"); });
    Screen.Click(14, 3);
    Screen.Click(30, 6);
    Screen.Then([&] { EXPECT_EQ(Cells(12, 2, 11), "▒▒▒▒▒▒▒▒▒▒▒"); });
    // A second click on the open title closes the menu as well.
    Screen.Click(2, 0);
    Screen.Click(2, 0);
    Screen.Then([&] { EXPECT_EQ(Cells(0, 2, 16), "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"); });
    // A press on the bar that comes up over a separator chooses nothing.
    Screen.MouseDown(2, 0);
    Screen.MouseMove(3, 4, mbLeftButton);
    Screen.MouseUp(3, 4);
    Screen.Then([&] { EXPECT_EQ(Cells(0, 4, 16), "├──────────────┤"); });
    Run();
    EXPECT_EQ(App->Commands, (std::vector<std::uint16_t>{cmNew, cmPaste, cmCash}));
}

TEST_F(MenuTest, HelpContextFollowsTheHighlight) {
    // cmMenu, which a status key gives for F10, opens the bar.
    App->PutEvent(TEvent::Message(evCommand, cmMenu));
    Screen.Then([&] { EXPECT_EQ(App->GetHelpCtx(), hcFile); });
    Keys({kbEnter});
    Screen.Then([&] {
        EXPECT_EQ(App->GetHelpCtx(), hcOpen);
        // The status line follows the menu's context: its hint for Open.
        EXPECT_EQ(Screen.Line(9), " Alt-X Exit  F1 Help  F2 Save │ Open a f");
    });
    Keys({kbDown});
    Screen.Then([&] { EXPECT_EQ(App->GetHelpCtx(), hcNew); });
    // F1 becomes cmHelp at the status line; it ends the menu and reaches
    // the application while the context of New is still reported.
    Keys({kbF1});
    Screen.Then([&] {
        EXPECT_EQ(App->GetHelpCtx(), hcNoContext);
        EXPECT_EQ(Cells(0, 3, 16), "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.AttrAt(1, 0), MenuAttr(Shortcut));
    });
    // The focus went back: a shortcut works again, and help asked for with
    // the menu closed has the desktop's context.
    Keys({kbF3, kbF1});
    Run();
    EXPECT_EQ(App->Commands, (std::vector<std::uint16_t>{cmHelp, cmOpen, cmHelp}));
    EXPECT_EQ(App->HelpCtxAtHelp, hcNoContext);
}

TEST_F(MenuTest, HelpInTheMenuReportsTheEntry) {
    Keys({kbAltE, kbDown, kbF1});
    Run();
    ASSERT_EQ(App->Commands, std::vector<std::uint16_t>{cmHelp});
    EXPECT_EQ(App->HelpCtxAtHelp, hcPaste);
    // The command reached the application without passing GetEvent again.
    EXPECT_EQ(std::count(App->Fetched.begin(), App->Fetched.end(), cmHelp), 1);
}

// An application that takes help requests in GetEvent, while the menu that
// asked for them is still open.
struct THelpInGetEventApp : TMenuTestApp {
    void GetEvent(TEvent& event) override {
        TMenuTestApp::GetEvent(event);
        if (event.What == evCommand && event.Command == cmHelp) {
            HelpCtxAtHelp = GetHelpCtx();
            ClearEvent(event);
        }
    }
};

using HelpInGetEventTest = MenuFixture<THelpInGetEventApp>;

TEST_F(HelpInGetEventTest, TheMenuStaysOpen) {
    Keys({kbAltF, kbDown, kbF1});
    Screen.Then([&] { EXPECT_EQ(Cells(0, 3, 16), "│ New          │"); });
    Keys({kbEnter});
    Run();
    EXPECT_EQ(App->HelpCtxAtHelp, hcNew);
    EXPECT_EQ(App->Commands, std::vector<std::uint16_t>{cmNew});
}

// An application that answers help in GetEvent with a modal window run on
// the whole screen, as the program runs its help window, while the menu that
// asked for it is still open. Esc, a status key in the window's context,
// closes the window.
struct TModalHelpApp : TMenuTestApp {
    struct THelp : TWindow {
        THelp() : TWindow(TRect(20, 2, 40, 8), "Help", wnNoNumber) { HelpCtx = hcWindow; }
        void HandleEvent(TEvent& event) override {
            TWindow::HandleEvent(event);
            if (event.What == evCommand && event.Command == cmCancel) {
                EndModal(cmCancel);
                ClearEvent(event);
            }
        }
    };
    void GetEvent(TEvent& event) override {
        TMenuTestApp::GetEvent(event);
        if (event.What == evCommand && event.Command == cmHelp) {
            ClearEvent(event);
            THelp help;
            ExecView(&help);
        }
    }
};

using ModalHelpTest = MenuFixture<TModalHelpApp>;

// Once the modal window that help opened from a menu box is gone and the
// menu has closed, the desktop is selected as well as current: a desktop
// current but unselected takes every click meant for its windows itself.
TEST_F(ModalHelpTest, WindowsTakeTheMouseAfterHelpFromAMenu) {
    auto* w = new TWindow(TRect(18, 1, 38, 7), "Doc", 1);
    Desktop->Insert(w);
    Keys({kbAltF, kbDown, kbF1});
    Screen.Then([&] {
        EXPECT_EQ(Cells(20, 2, 20), "╔═[■]══ Help ══[↑]═╗");
        EXPECT_EQ(Cells(0, 3, 16), "│ New          │");
    });
    Keys({kbEsc});
    Screen.Then([&] { EXPECT_EQ(Cells(0, 3, 16), "│ New          │"); });
    Keys({kbEnter});
    Screen.Then([&] {
        EXPECT_TRUE(Desktop->GetState(sfSelected | sfFocused));
        EXPECT_TRUE(w->GetState(sfSelected | sfFocused));
        EXPECT_EQ(App->Current, Desktop);
    });
    // A drag by the title moves the window.
    Screen.MouseDown(28, 2);
    Screen.MouseMove(26, 3, mbLeftButton);
    Screen.MouseUp(26, 3);
    Run();
    EXPECT_EQ(w->GetBounds(), TRect(16, 2, 36, 8));
    EXPECT_EQ(App->Commands, std::vector<std::uint16_t>{cmNew});
}

TEST_F(MenuTest, StatusCommandWhileOpenEndsTheMenu) {
    // F2 is a status key: with the menu open it closes the menu and its
    // command is dispatched once.
    Keys({kbAltE, kbF2});
    Screen.Then([&] { EXPECT_EQ(Cells(6, 2, 6), "▒▒▒▒▒▒"); });
    Run();
    EXPECT_EQ(App->Commands, std::vector<std::uint16_t>{cmSave});
    EXPECT_EQ(std::count(App->Fetched.begin(), App->Fetched.end(), cmSave), 1);
}

TEST_F(MenuTest, QuitWhileOpenEndsTheProgram) {
    Keys({kbAltE, kbAltX});
    App->Run();
    EXPECT_TRUE(App->Commands.empty());
}

TEST(MenuTree, FindsHotLettersAndShortcuts) {
    TCommandsGuard guard;
    TMenu* sub = NewMenu(NewItem("~C~opy", "", kbCtrlIns, cmCopy, 0, NewLine(nullptr)));
    TMenuBar bar(
        TRect(0, 0, 40, 1),
        NewMenu(NewSubMenu("~E~dit", 0, sub, NewItem("Plain", "", kbF4, cmNew, 0, nullptr))));
    EXPECT_EQ(bar.FindItem('e'), bar.Menu->Items);
    EXPECT_EQ(bar.FindItem('p'), nullptr); // no ~ marks, no hot letter
    EXPECT_EQ(bar.HotKey(kbCtrlIns), sub->Items);
    EXPECT_EQ(bar.HotKey(kbF4), bar.Menu->Items->Next);
    EXPECT_EQ(bar.HotKey(kbNoKey), nullptr); // the separator's key
    TView::DisableCommand(cmCopy);
    EXPECT_EQ(bar.HotKey(kbCtrlIns), nullptr);
    EXPECT_TRUE(bar.UpdateMenu());
    EXPECT_TRUE(sub->Items->Disabled);
    EXPECT_FALSE(bar.UpdateMenu());
}

} // namespace
} // namespace menutest
