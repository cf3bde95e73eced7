#include "app/app_scenario.h"
#include "app/command_faults.h"
#include "app/file_commands.h"
#include "app/rcpt_app.h"
#include "fields/num_input_line.h"
#include "ids/commands.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/dialog_scenario.h"
#include "support/guards.h"
#include "ui/drivers/headless_driver.h"
#include "ui/program/desktop.h"
#include "ui/views/group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

TEST(FiscalYearFileName, TwoInitialsYearAndMonth) {
    struct {
        const char* Business;
        int Year, Month;
        const char* Name;
    } const cases[] = {
        {"Acme Tools", 1992, 7, "AT199207.RCT"},
        {"Acme", 1992, 7, "Ac199207.RCT"},
        {"acme tools", 2026, 12, "at202612.RCT"},
        {"Acme Tools and Dies", 1993, 1, "AT199301.RCT"},
        {"", 1992, 7, "XX199207.RCT"},
        // Nothing to take for the second initial.
        {"A", 1992, 7, "AX199207.RCT"},
        {"Acme ", 1992, 7, "AX199207.RCT"},
        // Characters a name cannot hold, or that would leave the directory.
        {" Acme", 1992, 7, "XA199207.RCT"},
        {"../etc", 1992, 7, "XX199207.RCT"},
        {"A /b", 1992, 7, "AX199207.RCT"},
        {"\x8E\x84", 1992, 7, "XX199207.RCT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FiscalYearFileName(c.Business, c.Year, c.Month), c.Name) << c.Business;
}

struct NewFileTest : AppScenario {
    TFixedDate Today{1992, 7, 15};

    // Opens the dialog from the File menu, takes the year as it stands,
    // moves down the months and types the business name.
    void NewFile(int monthsDown, std::string_view business) {
        Screen.Key(kbAltF);
        Screen.Type("n");
        Screen.Key(kbTab);
        for (int i = 0; i < monthsDown; ++i)
            Screen.Key(kbDown);
        Screen.Key(kbTab);
        Screen.Type(business);
        Screen.Key(kbEnter);
    }
};

TEST_F(NewFileTest, CreatesTheFileOnceAndOpensNoWindow) {
    TRcptApp app;
    CloseAbout();
    Screen.Then([&] {
        // The dialog opens with this year, the first month and no name.
        Screen.Key(kbAltF);
        Screen.Type("n");
    });
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Create Fiscal Year File"));
        EXPECT_THAT(Screen.Text(), HasSubstr("1992"));
        Screen.Key(kbEsc);
    });
    Screen.Then([&] {
        EXPECT_TRUE(fs::is_empty(Dir));
        NewFile(6, "Acme Tools");
    });
    Screen.Then([&] {
        EXPECT_TRUE(fs::exists(Dir / "AT199207.RCT"));
        EXPECT_THAT(Screen.Text(), Not(HasSubstr("Receipt Record")));
        EXPECT_EQ(Desktop->Current, nullptr);
        NewFile(6, "Acme Tools");
    });
    Screen.Then([&] {
        EXPECT_THAT(ScreenWords(Screen),
                    HasSubstr("There is already a file for this fiscal year."));
        Screen.Key(kbEnter);
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(NewFileTest, AFiscalYearEndingAfter9999IsRefusedOnItsYearLine) {
    TRcptApp app;
    CloseAbout();
    Screen.Then([&] {
        Screen.Key(kbAltF);
        Screen.Type("n");
        Screen.Type("9999");
        Screen.Key(kbTab);
        for (int i = 0; i < 6; ++i)
            Screen.Key(kbDown); // July
        Screen.Key(kbTab);
        Screen.Type("Acme Tools");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_THAT(ScreenWords(Screen), HasSubstr("Number must be from 1900 to 9999."));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_TRUE(fs::is_empty(Dir));
        auto* dialog = dynamic_cast<TGroup*>(Desktop->Current);
        ASSERT_NE(dialog, nullptr);
        auto* line = dynamic_cast<TNumInputLine*>(dialog->Current);
        ASSERT_NE(line, nullptr) << "the year line has the focus";
        EXPECT_EQ(line->Data, "9999");
        // From January the year ends on 12/31/9999, and may be made.
        Screen.Key(kbTab);
        for (int i = 0; i < 6; ++i)
            Screen.Key(kbUp);
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_TRUE(fs::exists(Dir / "AT999901.RCT"));
        Screen.Key(kbAltX);
    });
    app.Run();
}

// A disk that takes no more data once the file is created.
struct TFullDisk : TFileSystem {
    ssize_t Write(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(NewFileTest, AFailedWriteLeavesNoFileAndTheProgramRunning) {
    TFullDisk full;
    std::optional<TFileSystemGuard> seam;
    TRcptApp app;
    CloseAbout();
    Screen.Then([&] {
        seam.emplace(&full);
        NewFile(6, "Acme Tools");
    });
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Stream error:"));
        // The system's reason follows on a line of its own.
        EXPECT_THAT(ScreenWords(Screen),
                    HasSubstr("Stream error: -4 ( 28) No space left on device"));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        seam.reset();
        // No half-written file is left to be taken for a good one.
        EXPECT_FALSE(fs::exists(Dir / "AT199207.RCT"));
        NewFile(6, "Acme Tools");
    });
    Screen.Then([&] {
        EXPECT_TRUE(fs::exists(Dir / "AT199207.RCT"));
        Screen.Key(kbAltX);
    });
    app.Run();
}

// The new name lasts through a crash only once the folder is synced after
// the file; when it cannot be, the file goes and the box says why.
TEST_F(NewFileTest, TheNewFileIsSyncedAndThenItsFolder) {
    TSyncWatch watch;
    std::optional<TFileSystemGuard> seam;
    TRcptApp app;
    CloseAbout();
    Screen.Then([&] {
        seam.emplace(&watch);
        NewFile(6, "Acme Tools");
    });
    Screen.Then([&] {
        EXPECT_EQ(watch.Events, (std::vector<std::string>{"create AT199207.RCT.$$$", "sync file",
                                                          "sync folder"}));
        EXPECT_TRUE(fs::exists(Dir / "AT199207.RCT"));
        fs::remove(Dir / "AT199207.RCT");
        watch.FailFolder = true;
        NewFile(6, "Acme Tools");
    });
    Screen.Then([&] {
        EXPECT_THAT(ScreenWords(Screen), HasSubstr("Stream error: -4 ( 5) Input/output error"));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        seam.reset();
        EXPECT_FALSE(fs::exists(Dir / "AT199207.RCT"));
        Screen.Key(kbAltX);
    });
    app.Run();
}

} // namespace
