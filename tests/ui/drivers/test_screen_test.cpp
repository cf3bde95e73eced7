// The headless fixture's own check: input or steps that a test queued and
// the program never took fail the test, and nothing else does.
#include "support/headless_scenario.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(TestScreen, InputOrStepsLeftInTheQueueFailTheTest) {
    {
        TTestScreen screen;
        screen.Key('a');
        EXPECT_NONFATAL_FAILURE(screen.ExpectAllRead(), "never read");
    }
    {
        TTestScreen screen;
        screen.Then([] {});
        EXPECT_NONFATAL_FAILURE(screen.ExpectAllRead(), "never ran");
    }
    {
        // A step that queues itself again may stay when the test says so.
        TTestScreen screen;
        std::function<void()> again = [&] { screen.Then(again); };
        screen.Then(again);
        screen.StepsMayStay = 1;
        TDriverInput in;
        EXPECT_FALSE(screen.WaitInput(in, 1)); // the first step runs
        screen.ExpectAllRead();
    }
}

TEST(TestScreen, WhatWasAllTakenPasses) {
    TTestScreen screen;
    screen.Then([&] { screen.Key('b'); });
    TDriverInput in;
    EXPECT_FALSE(screen.WaitInput(in, 1)); // runs the step
    ASSERT_TRUE(screen.WaitInput(in, 1));
    EXPECT_EQ(in.KeyCode, 'b');
    screen.ExpectAllRead();
    EXPECT_EQ(screen.StepsRun, 1);
}

} // namespace
