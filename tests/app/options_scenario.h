#pragma once

// The program on the headless screen for the Options menu's dialogs: the
// mouse settings a test changes are put back after it.
#include "app/rcpt_app.h"
#include "support/headless_scenario.h"
#include "ui/core/event_queue.h"

#include <cstdint>

struct OptionsScenario : HeadlessScenario<> {
    std::uint16_t SavedDelay = DoubleDelay;
    bool SavedReverse = MouseReverse;

    void TearDown() override {
        DoubleDelay = SavedDelay;
        MouseReverse = SavedReverse;
        HeadlessScenario::TearDown();
    }
    // The About box of start-up closes; then the command runs.
    void Start(std::uint16_t command) {
        Screen.Key(kbEnter);
        Command(command);
    }
    void Command(std::uint16_t command) {
        Screen.Then([command] { RcptApp->PutEvent(TEvent::Message(evCommand, command)); });
    }
};
