#include "accessories/accessory_types.h"
#include "accessories/calculator.h"
#include "accessories/calendar_window.h"
#include "app/app_scenario.h"
#include "app/rcpt_app.h"
#include "database/commands.h"
#include "help/help_contexts.h"
#include "tv/app/desktop.h"
#include "tv/drivers/headless_driver.h"
#include "tv/objects/registry.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
