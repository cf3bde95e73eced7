/*
 * Runs a real application on a 40 by 12 headless screen and checks the row of cells where a
 * titled, numbered window covers the patterned desktop.
 */
#include "support/headless_scenario.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "ui/views/window.h"

#include <gtest/gtest.h>

namespace {

struct TTestProgram : TApplication {
    TTestProgram() { InitProgram(); }
};

struct ProgramTest : HeadlessScenario<> {
    ProgramTest() : HeadlessScenario(40, 12) {}
};

TEST_F(ProgramTest, DesktopAndWindowDraw) {
    TTestProgram app;
    auto* w = new TWindow(TRect(2, 1, 24, 6), "Test", 1);
    Desktop->Insert(w);
    Screen.Then([&] {
        // Window row 1 is screen row 2, as the desktop starts one row down. The window fills
        // columns 2 to 23.
        EXPECT_EQ(Screen.Line(2), "▒▒╔═[■]═══ Test ═1═[↑]═╗▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        Screen.Interrupt();
    });
    app.Run();
}

} // namespace
