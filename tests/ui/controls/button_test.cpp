#include "ui/controls/button.h"

#include "support/dialog_scenario.h"

#include <functional>

namespace {

constexpr std::uint16_t cmApply = 200;  // can be disabled
constexpr std::uint16_t cmNotify = 300; // always enabled

// Dialog at desktop (10,3), screen (10,4): a probe that has the focus, then
// OK (default), Apply and a left-justified Help; the faces start at screen
// x 12, 24 and 36 on row 9, their shadows below on row 10.
struct ButtonTest : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    TProbe* Probe = nullptr;
    TButton* Ok = nullptr;
    TButton* Apply = nullptr;

    void Build(std::uint8_t applyFlags = bfNormal) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 60, 12), "Buttons");
        Probe = new TProbe(TRect(2, 2, 20, 3));
        Probe->ListenFor = cmApply;
        Dialog->Insert(Probe);
        Ok = new TButton(TRect(2, 5, 12, 7), "O~K~", cmOK, bfDefault);
        Dialog->Insert(Ok);
        Apply = new TButton(TRect(14, 5, 24, 7), "~A~pply", cmApply, applyFlags);
        Dialog->Insert(Apply);
        Dialog->Insert(new TButton(TRect(26, 5, 36, 7), "~H~elp", cmNotify, bfLeftJust));
    }
    std::vector<std::string> ButtonRows() const { return Rows(TRect(12, 9, 48, 11)); }
};

TEST_F(ButtonTest, LookAndColours) {
    TCommandsGuard guard;
    TView::DisableCommand(cmApply);
    Build();
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(ButtonRows(), (std::vector<std::string>{
                                    "   OK    ▄    Apply  ▄   Help    ▄  ",
                                    " ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ",
                                }));
        // clang-format on
        EXPECT_EQ(Screen.AttrAt(12, 9), 0x2B) << "default face";
        EXPECT_EQ(Screen.AttrAt(16, 9), 0x2E) << "shortcut letter";
        EXPECT_EQ(Screen.AttrAt(21, 9), 0x70) << "shadow";
        EXPECT_EQ(Screen.AttrAt(13, 10), 0x70) << "shadow";
        EXPECT_EQ(Screen.AttrAt(24, 9), 0x78) << "disabled face";
        EXPECT_EQ(Screen.AttrAt(26, 9), 0x78) << "disabled shortcut letter";
        EXPECT_EQ(Screen.AttrAt(36, 9), 0x20) << "normal face";
        EXPECT_EQ(Screen.AttrAt(37, 9), 0x2E) << "shortcut letter";
        // Tab skips the disabled button.
        Screen.Key(kbTab);
        Screen.Then([&] {
            EXPECT_EQ(Screen.AttrAt(12, 9), 0x2F) << "focused face";
            Screen.Key(kbTab);
            Screen.Then([&] {
                // A focused button takes over the default part.
                EXPECT_EQ(Screen.AttrAt(36, 9), 0x2F) << "focused face";
                EXPECT_EQ(Screen.AttrAt(12, 9), 0x20) << "no longer the default";
                Screen.Key(kbEnter);
            });
        });
    });
    EXPECT_EQ(Run(*Dialog), cmNotify);
}

struct TMouseCase {
    const char* Name;
    std::function<void(THeadlessDriver&)> Gesture;
    std::uint16_t Result; // cmCancel: the button did nothing, Esc ended it
};

TEST_F(ButtonTest, MouseClicks) {
    const TMouseCase cases[] = {
        {"a click on the face", [](THeadlessDriver& s) { s.Click(28, 9); }, cmApply},
        {"a click on the first column of the face", [](THeadlessDriver& s) { s.Click(24, 9); },
         cmApply},
        {"released off the button",
         [](THeadlessDriver& s) {
             s.MouseDown(28, 9);
             s.MouseMove(40, 9, 1);
             s.MouseUp(40, 9);
         },
         cmCancel},
        {"moved off and back before the release",
         [](THeadlessDriver& s) {
             s.MouseDown(28, 9);
             s.MouseMove(28, 5, 1);
             s.MouseMove(29, 9, 1);
             s.MouseUp(29, 9);
         },
         cmApply},
        {"a click on the shadow", [](THeadlessDriver& s) { s.Click(33, 9); }, cmCancel},
        {"a click on the shadow below", [](THeadlessDriver& s) { s.Click(28, 10); }, cmCancel},
    };
    for (const TMouseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        c.Gesture(Screen);
        if (c.Result == cmCancel)
            Screen.Key(kbEsc);
        EXPECT_EQ(Run(*Dialog), c.Result);
    }
}

TEST_F(ButtonTest, HeldDownLooksPushedIn) {
    Build();
    Screen.MouseDown(28, 9);
    Screen.Then([&] {
        // The face moves right over its shadow.
        // clang-format off
        EXPECT_EQ(Rows(TRect(24, 9, 36, 11)), (std::vector<std::string>{
                                                  "   Apply    ",
                                                  "            ",
                                              }));
        // clang-format on
        Screen.MouseUp(28, 9);
    });
    EXPECT_EQ(Run(*Dialog), cmApply);
}

TEST_F(ButtonTest, ClickLeavesTheFocusUnlessTheButtonGrabsIt) {
    for (const std::uint8_t flags : {bfNormal, bfGrabFocus}) {
        Build(flags | bfBroadcast);
        Screen.Click(28, 9);
        Screen.Then([&] {
            EXPECT_EQ(Dialog->Current, flags == bfGrabFocus ? static_cast<TView*>(Apply) : Probe);
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
    }
}

// A disabled button ignores keys and clicks, and comes back to life as soon
// as its command is enabled again.
TEST_F(ButtonTest, FollowsItsCommand) {
    TCommandsGuard guard;
    TView::DisableCommand(cmApply);
    Build();
    Screen.Key(kbAltA);
    Screen.Key('a');
    Screen.Click(28, 9);
    bool enabled = false;
    Screen.Then([&] {
        EXPECT_EQ(Screen.AttrAt(28, 9), 0x78);
        TView::EnableCommand(cmApply);
        Screen.Then([&] {
            enabled = true;
            EXPECT_EQ(Screen.AttrAt(28, 9), 0x20);
            Screen.Key(kbAltA);
        });
    });
    EXPECT_EQ(Run(*Dialog), cmApply);
    EXPECT_TRUE(enabled) << "pressed while disabled";
}

TEST_F(ButtonTest, BroadcastButtonTellsItsOwner) {
    Build(bfBroadcast);
    Keys({kbAltA, kbEsc});
    // The command went to the dialog's views, not through the event queue,
    // where it would have ended the run.
    EXPECT_EQ(Run(*Dialog), cmCancel);
    EXPECT_EQ(Probe->Heard, 1);
}

} // namespace
