// Options, Mouse and Options, Colors on the headless screen: the speed is
// live and Cancel puts it back, the click tester answers double clicks only,
// the reversed buttons last on OK, and the colour groups name the entries the
// program shows.
#include "app/click_tester.h"
#include "app/mouse_dialog.h"
#include "app/options.h"
#include "app/options_scenario.h"
#include "app/rcpt_app.h"
#include "ids/commands.h"
#include "support/headless_scenario.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/event_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using OptionsTest = OptionsScenario;

TEST_F(OptionsTest, SpeedChangesLiveAndCancelRestoresIt) {
    DoubleDelay = 8;
    TRcptApp app;
    Start(cmMouse);
    Screen.Then([&] {
        EXPECT_TRUE(Screen.Contains("Mouse options"));
        Screen.Key(kbHome); // the scroll bar has the focus: fastest
    });
    Screen.Then([&] {
        EXPECT_EQ(DoubleDelay, 1);
        Screen.Key(kbEsc);
    });
    Screen.Then([&] {
        EXPECT_EQ(DoubleDelay, 8);
        RcptApp->PutEvent(TEvent::Message(evCommand, cmMouse));
    });
    Screen.Keys({kbEnd, kbEnter});
    Screen.Then([&] {
        EXPECT_EQ(DoubleDelay, 20);
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(OptionsTest, ReversedButtonsLastOnOkOnly) {
    MouseReverse = false;
    TRcptApp app;
    Start(cmMouse);
    Screen.Keys({kbAltR, kbEsc});
    Screen.Then([&] {
        EXPECT_FALSE(MouseReverse);
        RcptApp->PutEvent(TEvent::Message(evCommand, cmMouse));
    });
    Screen.Keys({kbAltR, kbEnter});
    Screen.Then([&] {
        EXPECT_TRUE(MouseReverse);
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(OptionsTest, ClickTesterSwapsItsColourOnDoubleClicksOnly) {
    DoubleDelay = 8; // about 440 ms
    TRcptApp app;
    Start(cmMouse);
    // The dialog is centred: the tester is row 9, columns 26 to 52.
    std::uint8_t plain = 0;
    Screen.Then([&] { plain = Screen.AttrAt(30, 9); });
    Screen.Spacing = 1000; // clicks a second apart are two single clicks
    Screen.Click(30, 9);
    Screen.Click(30, 9);
    Screen.Then([&] {
        EXPECT_EQ(Screen.AttrAt(30, 9), plain);
        Screen.Spacing = 50;
        Screen.Click(30, 9);
        Screen.Click(30, 9);
    });
    Screen.Then([&] {
        EXPECT_NE(Screen.AttrAt(30, 9), plain);
        Screen.Keys({kbEsc, kbAltX});
    });
    app.Run();
}

// Every item names an entry of the application palette that the program
// draws with; the desktop's item is the passive dialog frame, not the
// background.
TEST(AppColorGroups, NameTheEntriesOfTheTable) {
    const std::vector<TColorGroup> groups = AppColorGroups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Name, "Desktop");
    EXPECT_EQ(groups[0].Items.at(0).Index, 32);
    std::set<int> seen;
    std::size_t count = 0;
    for (const TColorGroup& g : groups)
        for (const TColorItem& i : g.Items) {
            EXPECT_GE(i.Index, 2);
            EXPECT_LE(i.Index, 61) << i.Name;
            seen.insert(i.Index);
            ++count;
        }
    EXPECT_EQ(seen.size(), count) << "an entry offered twice";
}

} // namespace
