// File, Open: one data file at a time, in a list window, after every other
// window has closed through its own questions.
#include "accessories/calculator.h"
#include "app/app_scenario.h"
#include "app/rcpt_app.h"
#include "database/data_file.h"
#include "database/list_dialog.h"
#include "ids/commands.h"
#include "platform/clock.h"
#include "streams/buf_stream.h"
#include "support/dialog_scenario.h"
#include "ui/program/desktop.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using ::testing::HasSubstr;

namespace {

struct OpenFileTest : AppScenario {
    TFixedDate Today{2026, 12, 23};

    static void NewFile(const std::string& name) {
        ASSERT_TRUE(WriteNewDataFile(std::make_unique<TBufStream>(name, stCreate, DataFileBufSize),
                                     "Acme Tools", 1992, 7));
    }
    // F3, the name, Enter.
    void Open(std::string_view name) {
        Screen.Key(kbF3);
        Screen.Type(name);
        Screen.Key(kbEnter);
    }
    static TListDialog* ListWindow() {
        for (const auto& v : Desktop->Subviews())
            if (auto* w = dynamic_cast<TListDialog*>(v.get()))
                return w;
        return nullptr;
    }
    static int Windows() {
        int n = 0;
        for (const auto& v : Desktop->Subviews())
            n += dynamic_cast<TWindow*>(v.get()) != nullptr;
        return n;
    }
};

TEST_F(OpenFileTest, TheReportsComeWithTheFirstOpenEvenAFailedOne) {
    TRcptApp app;
    CloseAbout();
    Screen.Then([&] {
        EXPECT_FALSE(TView::CommandEnabled(cmDoPrintList));
        std::ofstream("AT199207.RCT") << "no data file";
        Open("AT199207.RCT");
    });
    Screen.Then([&] {
        EXPECT_THAT(ScreenWords(Screen), HasSubstr("Error opening file"));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_EQ(ListWindow(), nullptr);
        for (const std::uint16_t cmd : {+cmDoPrintList, +cmDoPrintCash, +cmDoPrintAccts})
            EXPECT_TRUE(TView::CommandEnabled(cmd)) << cmd;
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(OpenFileTest, AnOpenFileComesToTheFrontAndAnotherClosesEverything) {
    TRcptApp app;
    NewFile("AT199207.RCT");
    NewFile("AT199307.RCT");
    CloseAbout();
    TListDialog* first = nullptr;
    Screen.Then([&] { Open("AT199207.RCT"); });
    Screen.Then([&] {
        first = ListWindow();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Desktop->Current, first);
        app.PutEvent(TEvent::Message(evCommand, cmCalculator));
    });
    // The same file again: its window comes forward, the calculator stays.
    Screen.Then([&] { Open("AT199207.RCT"); });
    Screen.Then([&] {
        EXPECT_EQ(Desktop->Current, first);
        EXPECT_EQ(Windows(), 2);
        // A change, so that closing asks.
        first->Modified = true;
        Open("AT199307.RCT");
    });
    // Cancel is followed by the same question, until the window may go.
    for (const std::uint16_t answer : {+kbEsc, +kbEsc, int{'n'}}) {
        Screen.Then([&, answer] {
            EXPECT_THAT(ScreenWords(Screen), HasSubstr("Database has been modified. Save?"));
            Screen.Key(answer);
        });
    }
    Screen.Then([&] {
        TListDialog* second = ListWindow();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Title, "AT199307");
        EXPECT_EQ(Windows(), 1) << "the calculator closed too";
        EXPECT_EQ(Desktop->Current, second);
        Screen.Key(kbAltX);
    });
    app.Run();
}

// A pipe named like a data file is no data file: File, Open says so at
// once instead of waiting for someone to write to it.
TEST_F(OpenFileTest, APipeIsRefusedAtOnceAndSaysWhy) {
    TRcptApp app;
    ASSERT_EQ(::mkfifo("AT199207.RCT", 0600), 0);
    CloseAbout();
    Screen.Then([&] { Open("AT199207.RCT"); });
    Screen.Then([&] {
        const std::string words = ScreenWords(Screen);
        EXPECT_THAT(words, HasSubstr("Error opening file"));
        EXPECT_THAT(words, HasSubstr("It is not a regular file."));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_EQ(ListWindow(), nullptr);
        EXPECT_EQ(ScreenWords(Screen).find("Error"), std::string::npos) << "one box only";
        Screen.Key(kbAltX);
    });
    app.Run();
}

} // namespace
