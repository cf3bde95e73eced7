#pragma once

// A report test with the headless screen and a program on it, for the
// report dialogs and the whole run from the list window's call.
#include "support/dialog_scenario.h"

#include <memory>

template <class Base> class WithScreen : public Base {
protected:
    TTestScreen Screen{80, 25};
    TDriverGuard Driver{&Screen};
    std::unique_ptr<TScenarioProgram> App;

    void SetUp() override {
        Base::SetUp();
        App = std::make_unique<TScenarioProgram>();
    }
    void TearDown() override {
        App.reset();
        Screen.ExpectAllRead();
        Base::TearDown();
    }
};
