#pragma once

#include "support/headless_scenario.h"
#include "support/scratch_dir.h"
#include "ui/core/keys.h"

#include <filesystem>
#include <string>

// The program on an 80 by 25 headless screen, in a scratch directory of its
// own as its current directory, so that files it creates go nowhere else.
// Each test makes its own program.
struct AppScenario : HeadlessScenario<> {
    TScratchDir Scratch{"app"};
    const std::filesystem::path Dir = Scratch.Path();
    TCurrentDir InDir{Dir};

    // Closes the About box that start-up shows.
    void CloseAbout() { Screen.Key(kbEnter); }
};
