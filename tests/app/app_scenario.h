#pragma once

#include "ui/core/keys.h"
#include "ui/drivers/headless_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The program on an 80 by 25 headless screen, in a scratch directory of its
// own as its current directory, so that files it creates go nowhere else.
struct AppScenario : ::testing::Test {
    THeadlessDriver Screen{80, 25};
    std::filesystem::path OldDir = std::filesystem::current_path();
    std::filesystem::path Dir;

    void SetUp() override {
        SetDriver(&Screen);
        Dir = std::filesystem::temp_directory_path() /
              ("tillwrt-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
        std::filesystem::current_path(Dir);
    }
    void TearDown() override {
        std::filesystem::current_path(OldDir);
        std::filesystem::remove_all(Dir);
        SetDriver(nullptr);
    }
    // Closes the About box that start-up shows.
    void CloseAbout() { Screen.Key(kbEnter); }
};
