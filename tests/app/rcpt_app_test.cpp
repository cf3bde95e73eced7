/*
 * Runs the whole program on a headless 80 by 25 screen and checks its start-up, menus, help
 * lookup, command routing, palettes and error messages. A typical test builds TRcptApp, queues
 * keys, clicks and steps on Screen, and then calls Run, which plays them in order until Alt-X or a
 * click on Exit ends the loop. What a step queues is acted on after that step returns, so its
 * effect is checked in a later step. Other tests skip Run and call the application or a helper
 * directly.
 */
#include "app/app_scenario.h"
#include "app/new_file_stream.h"
#include "app/rcpt_app.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "support/guards.h"
#include "support/scratch_dir.h"
#include "ui/drivers/headless_driver.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/status_line.h"
#include "ui/program/desktop.h"
#include "ui/views/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using RcptAppTest = AppScenario;

// The box's top row follows from the desktop: (23 - 10) / 2 leaves 6 whole rows above it, and the
// menu bar adds one, which gives row 7. Its left edge is (80 - 40) / 2 = 20.
TEST_F(RcptAppTest, StartsWithMenuStatusLineAndAboutBox) {
    TRcptApp app;
    Screen.Then([&] {
        EXPECT_THAT(Screen.Line(0), HasSubstr("≡"));
        EXPECT_THAT(Screen.Line(0), HasSubstr("File"));
        EXPECT_THAT(Screen.Line(0), HasSubstr("Window"));
        EXPECT_THAT(Screen.Line(0), HasSubstr("Options"));
        EXPECT_THAT(Screen.Line(0), HasSubstr("Reports"));
        // Row 24 is the last of the 25. The text is cut after 60 bytes, in the middle of a word,
        // so the rest of the status line can change without failing this test.
        EXPECT_EQ(Screen.Line(24).substr(0, 60),
                  " Alt-X Exit  F1 Help  F2 Save  F3 Open  Alt-F3 Close  F6 Nex");
        // The About box: 40 by 10, centred on the 80 by 23 desktop.
        // clang-format off
        EXPECT_EQ(Screen.Region(TRect(20, 7, 60, 17)), "╔═[■]════════ Information ═════════════╗\n"
                                                       "║                                      ║\n"
                                                       "║            Tillwright 1.1            ║\n"
                                                       "║   Cash receipts for small business   ║\n"
                                                       "║          Copyright (c) 2026          ║\n"
                                                       "║       The Tillwright developers      ║\n"
                                                       "║                                      ║\n"
                                                       "║                 OK    ▄              ║\n"
                                                       "║               ▀▀▀▀▀▀▀▀▀              ║\n"
                                                       "╚══════════════════════════════════════╝");
        // clang-format on
        CloseAbout();
    });
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), Not(HasSubstr("Tillwright 1.1")));
        Screen.Key(kbAltX);
    });
    app.Run();
}

// Run is not needed, because constructing the application already settles which commands are
// enabled. The unary plus promotes the constants to int, so the braced list has one element type.
TEST_F(RcptAppTest, ReportCommandsDisabledAtStart) {
    TRcptApp app;
    for (std::uint16_t cmd : {+cmDoPrintList, +cmDoPrintCash, +cmDoPrintAccts, +cmUndo})
        EXPECT_FALSE(TView::CommandEnabled(cmd)) << cmd;
    // A command that must be enabled, so that the loop above cannot pass merely because everything
    // is disabled.
    EXPECT_TRUE(TView::CommandEnabled(cmAboutBox));
}

TEST_F(RcptAppTest, MissingHelpFileGivesMessage) {
    TRcptApp app;
    CloseAbout();
    Screen.Key(kbF1);
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Could not open help file."));
        Screen.Key(kbEnter);
        Screen.Key(kbShiftF1); // the index, through a key the status line does not show
    });
    // The message must come a second time: the first failure may not block a later request for
    // help.
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Could not open help file."));
        Screen.Key(kbEnter);
        Screen.Key(kbAltX);
    });
    app.Run();
    // A failed open must leave the flag clear, although help was asked for twice.
    EXPECT_FALSE(HelpShowing);
}

TEST_F(RcptAppTest, HelpFileInCurrentDirectoryIsFound) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the search looks for it.
    std::ofstream("TILLWRT.HLP") << "x";
    EXPECT_EQ(CalcHelpName(), "TILLWRT.HLP");
    std::filesystem::remove("TILLWRT.HLP");
    EXPECT_EQ(CalcHelpName(), "");
}

// The program's directory is one directory, whatever its name holds; a colon
// does not make it a search list.
TEST_F(RcptAppTest, HelpFileBesideTheProgramIsFound) {
    const TScratchDir scratch("help:dir");
    const std::filesystem::path& dir = scratch.Path();
    // No program file is created here: the lookup needs just the directory part of this path.
    const std::string program = (dir / "tillwrt").string();
    EXPECT_EQ(CalcHelpName(program), "");
    std::ofstream(dir / "TILLWRT.HLP") << "x";
    EXPECT_EQ(CalcHelpName(program), (dir / "TILLWRT.HLP").string());
}

// An installed program finds its help file in share/tillwrt of its prefix,
// but only after the current directory and the program's own directory. Each
// row puts a help file in some of the three places; the text of the file
// found tells which place won.
TEST_F(RcptAppTest, HelpFileSearchEndsInTheInstalledDataDirectory) {
    namespace fs = std::filesystem;
    // With the program at prefix/bin/tillwrt, the data directory is found one level up from bin
    // and down again through share.
    const fs::path bin = Dir / "prefix" / "bin";
    const fs::path share = Dir / "prefix" / "share" / "tillwrt";
    const std::string program = (bin / "tillwrt").string();
    const struct {
        fs::path File;
        const char* Text;
    } places[] = {{"TILLWRT.HLP", "current"},
                  {bin / "TILLWRT.HLP", "beside"},
                  {share / "TILLWRT.HLP", "installed"}};
    const struct {
        const char* Held; // one letter for each place: current, beside, installed
        const char* Found;
    } cases[] = {
        {"---", ""},        {"--i", "installed"}, {"-bi", "beside"},
        {"c-i", "current"}, {"cbi", "current"},
    };
    // Row "-bi", for example, skips places[0], writes "beside" and "installed" into the other two
    // files, and expects to read back "beside".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Held);
        // Files from the row before must go first, so that a row sees just the places its Held
        // names.
        fs::remove_all(Dir / "prefix");
        fs::remove("TILLWRT.HLP");
        fs::create_directories(bin);
        fs::create_directories(share);
        for (std::size_t i = 0; i < std::size(places); ++i)
            if (c.Held[i] != '-')
                std::ofstream(places[i].File) << places[i].Text;
        const std::string name = CalcHelpName(program);
        // Stays empty when no file is found, which matches the "" of the first row. Reading with
        // >> is enough because the texts are single words.
        std::string text;
        if (!name.empty())
            std::ifstream(name) >> text;
        EXPECT_EQ(text, c.Found) << name;
    }
}

TEST_F(RcptAppTest, RightAndMiddleClicksDoNothing) {
    TRcptApp app;
    CloseAbout();
    Screen.Then([&] {
        // Over the status line's "Alt-X Exit" and over the menu bar.
        Screen.Click(3, 24, mbRightButton);
        Screen.Click(3, 24, mbMiddleButton);
        Screen.Click(10, 0, mbRightButton);
    });
    Screen.Then([&] {
        // The three clicks have been handled by now; an EndState other than 0 would mean that one
        // of them had ended the program.
        EXPECT_EQ(app.EndState, 0);
        // The same spot with the left button is the counter-check: it does quit, so the earlier
        // clicks landed on a live item. It also ends Run, since no Alt-X is queued.
        Screen.Click(3, 24, mbLeftButton);
    });
    app.Run();
    EXPECT_EQ(app.EndState, cmQuit);
}

TEST_F(RcptAppTest, ReportCommandsReachTheFocusedWindowUnderTheirOtherNumbers) {
    struct TSpy : TWindow {
        using TWindow::TWindow;
        std::vector<std::uint16_t> Got;
        // Notes the three report commands in order of arrival and clears them, so that the caller
        // sees evNothing; other events go to TWindow as usual.
        void HandleEvent(TEvent& e) override {
            if (e.What == evCommand && (e.Command == cmPrintList || e.Command == cmPrintCash ||
                                        e.Command == cmPrintAccts)) {
                Got.push_back(e.Command);
                ClearEvent(e);
                return;
            }
            TWindow::HandleEvent(e);
        }
    };
    TRcptApp app;
    // The desktop owns the window once it is inserted, so the test does not delete it.
    auto* spy = new TSpy(TRect(0, 0, 30, 10), "Spy", 1);
    Desktop->Insert(spy);
    // The report commands start disabled, so the test enables them itself instead of opening a
    // data file.
    TView::EnableCommands(TCommandSet{cmDoPrintList, cmDoPrintCash, cmDoPrintAccts});
    for (std::uint16_t cmd : {+cmDoPrintList, +cmDoPrintCash, +cmDoPrintAccts}) {
        TEvent e = TEvent::Message(evCommand, cmd);
        app.HandleEvent(e);
        EXPECT_EQ(e.What, evNothing);
    }
    EXPECT_EQ(spy->Got, (std::vector<std::uint16_t>{cmPrintList, cmPrintCash, cmPrintAccts}));
}

// Entries are numbered from 1, so with a size of 71 the last index is 71, not 70.
TEST_F(RcptAppTest, PalettesHaveSeventyOneEntriesWithHelpColours) {
    TRcptApp app;
    for (int mode : {apColor, apBlackWhite, apMonochrome})
        EXPECT_EQ(app.Palettes[mode].Size(), 71u);
    EXPECT_EQ(app.Palettes[apColor][64], 0x37);
    EXPECT_EQ(app.Palettes[apColor][71], 0x1E);
    EXPECT_EQ(app.Palettes[apBlackWhite][67], 0x70);
    EXPECT_EQ(app.Palettes[apColor][62], 0);
    EXPECT_EQ(app.Palettes[apColor][63], 0);
}

// -2 gets three blanks in front and 0 gets four, while 12345 fills the five places. The blank
// after the colon is extra.
TEST(StreamErrorText, NumbersRightAlignedInFive) {
    EXPECT_EQ(StreamErrorText(-2, 0), "\x03Stream error:    -2 (    0)");
    EXPECT_EQ(StreamErrorText(-4, 12345), "\x03Stream error:    -4 (12345)");
}

} // namespace

namespace {

TEST_F(RcptAppTest, MenusOpenFromTheKeyboard) {
    TRcptApp app;
    CloseAbout();
    Screen.Key(kbF10); // highlights the bar; Enter opens the box
    Screen.Key(kbEnter);
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("About..."));
        Screen.Key(kbEsc);
        Screen.Key(kbAltSpace); // the hot key of the ≡ menu
    });
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Future Enhancements"));
        Screen.Key(kbEsc);
        Screen.Key(kbAltR);
    });
    Screen.Then([&] {
        // The report items are there, in the menu's disabled colour (the
        // first is highlighted, so the second is looked at).
        const auto lines = Screen.Lines();
        int row = -1;
        for (int y = 0; y < 25; ++y)
            if (lines[static_cast<std::size_t>(y)].find("Cash Report") != std::string::npos)
                row = y;
        ASSERT_GE(row, 0);
        int col = -1;
        // The column is looked for cell by cell, because a byte position from find is no column
        // once frame characters of several UTF-8 bytes stand before the text.
        for (int x = 0; x < 80 && col < 0; ++x)
            if (Screen.At(x, row).Ch == 'C')
                col = x;
        EXPECT_EQ(Screen.AttrAt(col + 1, row), app.Palettes[apColor][3]);
        Screen.Key(kbEsc);
        Screen.Key(kbAltX);
    });
    app.Run();
}

} // namespace

namespace {

TEST_F(RcptAppTest, StreamErrorShowsTheMessageOnceAndGoesOn) {
    TRcptApp app;
    int boxes = 0;
    // Run is never called. The message box opens while the stream is constructed and plays this
    // step from there, so the step must be queued before the stream is made.
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Stream error:    -2 ("));
        ++boxes;
        Screen.Key(kbEnter);
    });
    TNewFileStream s((Dir / "no-such-dir" / "AT199207.RCT").string(), stCreate, 1024);
    // The stream stays in error and says nothing more.
    s.WriteU16(1);
    s.Flush();
    // Just one step was queued, so a second box would have nothing to answer it.
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(s.Status, stOk);
}

// The palette is chosen as TRcptApp is constructed, so the environment must be set before that.
// Each application has a block of its own and is destroyed before the next one is built.
TEST_F(RcptAppTest, NoColorChoosesTheBlackAndWhitePalette) {
    ::setenv("NO_COLOR", "1", 1);
    {
        TRcptApp app;
        EXPECT_EQ(AppPalette, apBlackWhite);
    }
    ::unsetenv("NO_COLOR");
    {
        TRcptApp app;
        EXPECT_EQ(AppPalette, apColor);
    }
    {
        // With NO_COLOR unset, the driver alone brings about the black and white palette. The
        // order of declarations matters: locals are destroyed in reverse, so the application ends
        // first, then the guard, and the driver last.
        THeadlessDriver mono(80, 25, 2);
        TDriverGuard driver(&mono);
        TRcptApp app;
        EXPECT_EQ(AppPalette, apBlackWhite);
    }
}

} // namespace

namespace {

TEST_F(RcptAppTest, MemoryRunningOutInAHandlerShowsTheMessageAndGoesOn) {
    struct TGreedy : TWindow {
        using TWindow::TWindow;
        // Throws on one key and passes everything else on, so Enter and Alt-X still work
        // afterwards.
        void HandleEvent(TEvent& e) override {
            if (e.What == evKeyDown && e.KeyCode == 'z')
                throw std::bad_alloc();
            TWindow::HandleEvent(e);
        }
    };
    TRcptApp app;
    CloseAbout();
    Desktop->Insert(new TGreedy(TRect(0, 0, 30, 10), "Greedy", 1));
    Screen.Key('z');
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), HasSubstr("Not enough memory available"));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_THAT(Screen.Text(), Not(HasSubstr("Not enough memory available")));
        EXPECT_THAT(Screen.Text(), HasSubstr("Greedy"));
        Screen.Key(kbAltX);
    });
    app.Run();
    // Alt-X must have ended the loop, not the exception.
    EXPECT_EQ(app.EndState, cmQuit);
}

} // namespace
