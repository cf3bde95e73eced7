#include "accessories/calculator.h"
#include "accessories/calendar_window.h"
#include "app/app_scenario.h"
#include "app/rcpt_app.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/stream_types.h"
#include "streams/registry.h"
#include "ui/drivers/headless_driver.h"
#include "ui/program/desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ::testing::HasSubstr;
using AccessoryCommandsTest = AppScenario;

// Each command opens one more window of its kind, in front and with the help
// context of its kind, beside the windows already open.
TEST_F(AccessoryCommandsTest, EachCommandOpensAnotherAccessory) {
    TRcptApp app;
    for (const std::uint16_t type :
         {+otCalendarView, +otCalendarWindow, +otCalcDisplay, +otCalculator})
        EXPECT_NE(FindStreamRec(type), nullptr) << type;

    CloseAbout();
    Screen.Then([&] {
        for (const std::uint16_t cmd : {+cmCalendar, +cmCalculator, +cmCalendar, +cmCalculator})
            app.PutEvent(TEvent::Message(evCommand, cmd));
    });
    Screen.Then([&] {
        int calendars = 0, calculators = 0;
        for (const auto& v : Desktop->Subviews()) {
            if (dynamic_cast<TCalendarWindow*>(v.get())) {
                ++calendars;
                EXPECT_EQ(v->HelpCtx, hcCalendar);
            } else if (dynamic_cast<TCalculator*>(v.get())) {
                ++calculators;
                EXPECT_EQ(v->HelpCtx, hcCalculator);
            }
        }
        EXPECT_EQ(calendars, 2);
        EXPECT_EQ(calculators, 2);
        EXPECT_NE(dynamic_cast<TCalculator*>(Desktop->Current), nullptr);
        EXPECT_EQ(app.GetHelpCtx(), hcCalculator) << "the display leaves it to its window";
        Screen.Key(kbAltX);
    });
    app.Run();
}

// Help on a menu entry runs its window while the menu is still open. Once
// both are gone, the windows on the desktop take the mouse again: the
// calculator chosen from that menu hears a click on its 7.
TEST_F(AccessoryCommandsTest, CalculatorTakesClicksAfterHelpFromTheMenu) {
    std::filesystem::copy_file(TILLWRT_HELP_FILE, "TILLWRT.HLP");
    TRcptApp app;
    CloseAbout();
    Screen.Keys({kbAltSpace, kbDown, kbDown, kbF1});
    Screen.Then([&] {
        EXPECT_TRUE(HelpShowing);
        EXPECT_THAT(Screen.Text(), HasSubstr("═ Help ═"));
        EXPECT_THAT(Screen.Text(), HasSubstr("Calculator"));
        Screen.Keys({kbEsc, kbEnter});
    });
    Screen.Then([&] {
        EXPECT_FALSE(HelpShowing);
        ASSERT_NE(dynamic_cast<TCalculator*>(Desktop->Current), nullptr);
        // The display sits on row 6; the 7 on rows 10 and 11 from column 7.
        EXPECT_EQ(Screen.Region(TRect(8, 6, 26, 7)), "                0 ");
        Screen.Click(9, 10);
    });
    Screen.Then([&] {
        EXPECT_EQ(Screen.Region(TRect(8, 6, 26, 7)), "                7 ");
        Screen.Key(kbAltX);
    });
    app.Run();
}

} // namespace
