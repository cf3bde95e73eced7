#pragma once

// The headless program fixture: a screen in memory put in place as the
// driver, the command set put back after, and a test failure for any input
// that the test queued and the program never read, since a test whose keys
// were never read did not test what it says.
#include "support/command_guard.h"
#include "support/guards.h"
#include "ui/drivers/headless_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The headless screen, also counting the steps queued on it and the steps
// that ran, which the driver alone does not tell.
class TTestScreen : public THeadlessDriver {
public:
    using THeadlessDriver::THeadlessDriver;

    void Then(std::function<void()> step) {
        ++StepsQueued;
        THeadlessDriver::Then([this, step = std::move(step)] {
            ++StepsRun;
            step();
        });
    }

    // Fails the test when queued input or steps were left unread; reading
    // the input that is left does not run the steps.
    void ExpectAllRead() {
        TDriverInput in;
        EXPECT_FALSE(WaitInput(in, 0)) << "input was queued that the program never read";
        EXPECT_EQ(StepsQueued - StepsRun, StepsMayStay) << "steps were queued that never ran";
    }

    int StepsQueued = 0;
    int StepsRun = 0;
    // Steps that a test leaves queued on purpose, such as one that answers
    // every box as it comes and queues itself again.
    int StepsMayStay = 0;
};

// A headless screen as the driver for a test that makes its own program.
template <class TScreen = TTestScreen> class HeadlessScenario : public ::testing::Test {
protected:
    explicit HeadlessScenario(int width = 80, int height = 25, int colors = 16)
        : Screen(width, height, colors) {}

    void TearDown() override { Screen.ExpectAllRead(); }

    void Keys(std::initializer_list<std::uint16_t> keys, std::uint8_t shift = 0) {
        Screen.Keys(keys, shift);
    }
    std::vector<std::string> Rows(const TRect& r) const { return Screen.Rows(r); }

    TScreen Screen;
    TDriverGuard Driver{&Screen};
    TCommandsGuard KeepCommands;
};

// A program of the given class on the headless screen, made before each test
// and gone before the checks of the screen's input.
template <class TProgram, class TScreen = TTestScreen>
class ProgramScenario : public HeadlessScenario<TScreen> {
protected:
    using HeadlessScenario<TScreen>::HeadlessScenario;

    void SetUp() override { App = std::make_unique<TProgram>(); }
    void TearDown() override {
        App.reset();
        HeadlessScenario<TScreen>::TearDown();
    }

    // Ends the program after the input queued so far and runs it.
    void Run() {
        this->Screen.Interrupt();
        App->Run();
    }

    std::unique_ptr<TProgram> App;
};
