// The settings that last from one run to the next: the text of the file,
// read whole or not at all; its writing, whole or not at all; and the
// dialogs of the Options menu, which save what they changed and nothing else.
#include "app/options_scenario.h"
#include "app/rcpt_app.h"
#include "app/settings.h"
#include "help/help_window.h"
#include "ids/commands.h"
#include "platform/files.h"
#include "ui/core/event_queue.h"

#include "support/dialog_scenario.h"
#include "support/fault_file_system.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The file is read in binary, so line ends reach the comparison byte for byte. A file that cannot
// be opened yields an empty text, not a failure, so a test that expects content fails at its own
// comparison.
std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The temporary stream is destroyed at the end of the statement,
// which flushes and closes the file before the caller goes on.
void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// The names a directory holds.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory is listed in no set order; sorting lets callers compare whole lists and rely on
    // which name comes first.
    std::sort(names.begin(), names.end());
    return names;
}

// Tells whether a file was replaced: a save that renames a new file over the name leaves another
// inode there, even if the text is the same. A failed stat gives 0.
ino_t Inode(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SettingsText, WritesWhatIsSetAndReadsItBack) {
    TSettings some;
    some.DoubleClick = 8;
    some.ReverseButtons = false;
    some.Palettes[1] = std::vector<std::uint8_t>{0x07, 0x70, 0x0f, 0xa0};
    // An unset member writes no line: Palettes[0] and Palettes[2] are unset here, so of the
    // palettes just the black-white line appears. False is a set value and writes "no", which
    // differs from leaving the member unset.
    EXPECT_EQ(FormatSettings(some), "# Tillwright settings\n"
                                    "double-click = 8\n"
                                    "reverse-buttons = no\n"
                                    "palette-black-white = 07 70 0f a0\n");
    TSettings all = some;
    all.ReverseButtons = true;
    all.Palettes[0] = std::vector<std::uint8_t>{0x00, 0xff, 0x1e, 0x9c};
    all.Palettes[2] = std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04};
    for (const TSettings& s : {TSettings{}, some, all}) {
        TSettings read;
        TSettingsError error;
        // The 4 is the number of bytes a palette line must hold, passed in by the caller. It
        // matches the four-byte palettes built above.
        ASSERT_TRUE(ParseSettings(FormatSettings(s), 4, read, error)) << error.Reason;
        EXPECT_EQ(read, s);
    }
}

TEST(SettingsText, TakesCommentsBlanksAndLooseSpacing) {
    TSettings read;
    TSettingsError error;
    // One text mixes both kinds of line end, tabs, an indented comment that itself contains an
    // equals sign, and hex digits in either case. "0A  Ff\t10 7e" must still come out as the four
    // bytes 0a ff 10 7e.
    ASSERT_TRUE(ParseSettings("\r\n  # a note = not a setting\n"
                              "\tdouble-click=20\r\n"
                              "reverse-buttons \t=  yes  \n"
                              "palette-monochrome = 0A  Ff\t10 7e\n"
                              "\n",
                              4, read, error))
        << error.Reason;
    // 20 is the top of the accepted range; the next test has 21 refused.
    EXPECT_EQ(read.DoubleClick, 20);
    EXPECT_EQ(read.ReverseButtons, true);
    EXPECT_EQ(read.Palettes[2], (std::vector<std::uint8_t>{0x0a, 0xff, 0x10, 0x7e}));
    EXPECT_FALSE(read.Palettes[0]);
}

TEST(SettingsText, ABadLineRefusesTheWholeText) {
    const struct {
        const char* Text;
        int Line;
        const char* Reason;
    } cases[] = {
        {"double-click = 0", 1, "double-click must be 1 to 20"},
        {"double-click = 21", 1, "double-click must be 1 to 20"},
        {"double-click = -1", 1, "double-click must be 1 to 20"},
        {"double-click = 8 ms", 1, "double-click must be 1 to 20"},
        {"double-click =", 1, "double-click must be 1 to 20"},
        {"reverse-buttons = true", 1, "reverse-buttons must be yes or no"},
        {"reverse-buttons = Yes", 1, "reverse-buttons must be yes or no"},
        {"palette-color = 01 02 03", 1, "palette-color must be 4 two-digit hex bytes"},
        {"palette-color = 01 02 03 04 05", 1, "palette-color must be 4 two-digit hex bytes"},
        {"palette-color = 01 02 03 4", 1, "palette-color must be 4 two-digit hex bytes"},
        {"palette-color = 01 02 03 004", 1, "palette-color must be 4 two-digit hex bytes"},
        {"palette-color = 01,02,03,04", 1, "palette-color must be 4 two-digit hex bytes"},
        {"palette-color = 01 02 03 0g", 1, "palette-color must be 4 two-digit hex bytes"},
        {"# colours\n\ncolour = 1", 3, "unknown key \"colour\""},
        {"Double-Click = 8", 1, "unknown key \"Double-Click\""},
        {"double-click 8", 1, "not \"key = value\""},
        {"= 8", 1, "not \"key = value\""},
        {"double-click = 3\nreverse-buttons = no\ndouble-click = 3", 3, "double-click given twice"},
    };
    for (const auto& c : cases) {
        TSettings read;
        read.DoubleClick = 5;
        TSettingsError error;
        EXPECT_FALSE(ParseSettings(c.Text, 4, read, error)) << c.Text;
        EXPECT_EQ(error.Line, c.Line) << c.Text;
        EXPECT_EQ(error.Reason, c.Reason) << c.Text;
        EXPECT_EQ(read.DoubleClick, 5) << "what the caller had stays: " << c.Text;
    }
}

struct SettingsFileTest : ::testing::Test {
    // Must stay above Name, whose initializer uses it: members are initialized in the order they
    // are declared.
    TScratchDir Scratch{"settings"};
    const std::string Name = Scratch / "settings";
};

TEST_F(SettingsFileTest, AMissingFileOrNoneIsSilent) {
    TSettingsFile none("");
    EXPECT_EQ(none.Load(4), "");
    EXPECT_EQ(none.Save(), "");
    TSettingsFile missing(Name);
    EXPECT_EQ(missing.Load(4), "");
    EXPECT_EQ(missing.Settings, TSettings{});
}

TEST_F(SettingsFileTest, ADamagedOrUnreadableFileIsNotUsedAndSaysWhy) {
    WriteText(Name, "# Tillwright settings\ndouble-click = 3\nreverse = yes\n");
    TSettingsFile file(Name);
    // Set beforehand to show that a failed Load also clears what the object held. Neither this
    // value nor the good double-click line survives, whereas ParseSettings leaves its caller's
    // settings alone.
    file.Settings.ReverseButtons = true;
    EXPECT_EQ(file.Load(4), "The settings file " + Name +
                                " is damaged, line 3: unknown key \"reverse\". It was not used; a "
                                "change in Options writes it anew.");
    EXPECT_EQ(file.Settings, TSettings{});

    // A directory in place of the file makes the read fail whatever rights the user running the
    // test has, which removing read permission would not do for a superuser.
    TSettingsFile dir(Scratch.Path().string());
    EXPECT_EQ(dir.Load(4), "The settings file " + Scratch.Path().string() +
                               " could not be read: Is a directory. The built-in settings apply.");
}

TEST_F(SettingsFileTest, SavesThroughATemporaryFileAndMakesPrivateDirectories) {
    // Neither conf nor tillwrt exists yet, so Save has to make two levels, and both are checked
    // for owner-only access.
    const std::string name = Scratch / "conf/tillwrt/settings";
    TSettingsFile file(name);
    file.Settings.DoubleClick = 4;
    ASSERT_EQ(file.Save(), "");
    EXPECT_EQ(ReadText(name), "# Tillwright settings\ndouble-click = 4\n");
    struct stat st {};
    ASSERT_EQ(::stat((Scratch / "conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((Scratch / "conf/tillwrt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // When the new text takes the name, it is whole and synced beside it,
    // and the old one is still there.
    file.Settings.ReverseButtons = true;
    // No fault is set here; the object is used for its hook, which runs before each call and so
    // sees the directory just as the rename is about to happen.
    TFaultFileSystem watch;
    bool synced = false;
    watch.Before = [&](int, const char* call) {
        if (std::strcmp(call, "fsync") == 0)
            synced = true;
        if (std::strcmp(call, "rename") != 0)
            return;
        EXPECT_TRUE(synced);
        EXPECT_EQ(ReadText(name), "# Tillwright settings\ndouble-click = 4\n");
        const std::vector<std::string> names = Names(Scratch / "conf/tillwrt");
        // The two names are the old file and the temporary one. The size is checked first because
        // names[0] is read next, and a failed ASSERT leaves just this lambda, not the test.
        ASSERT_EQ(names.size(), 2u);
        // Relies on the temporary name sorting ahead of "settings"; otherwise names[0] would be
        // the old file and the comparison would fail.
        EXPECT_EQ(ReadText(Scratch / ("conf/tillwrt/" + names[0])), FormatSettings(file.Settings));
    };
    {
        TFileSystemGuard guard(&watch);
        ASSERT_EQ(file.Save(), "");
    }
    EXPECT_EQ(ReadText(name), FormatSettings(file.Settings));
    EXPECT_EQ(Names(Scratch / "conf/tillwrt"), std::vector<std::string>{"settings"});
}

TEST_F(SettingsFileTest, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    const std::string old = "# Tillwright settings\ndouble-click = 4\n";
    TSettingsFile file(Name);
    file.Settings.DoubleClick = 9;
    // The calls up to the rename; those after only sync the directory.
    int calls = 0;
    {
        WriteText(Name, old);
        TFaultFileSystem count;
        // A trial save without faults finds the number of the rename call, which becomes the upper
        // end of the sweep below.
        count.Before = [&](int call, const char* name) {
            if (std::strcmp(name, "rename") == 0)
                calls = call;
        };
        TFileSystemGuard guard(&count);
        ASSERT_EQ(file.Save(), "");
    }
    // Without this, a rename that the hook did not see would leave calls at 0, and the sweep could
    // pass without testing anything.
    ASSERT_GT(calls, 3);
    SweepFaults(calls, {EIO, ENOSPC}, [&](TFaultFileSystem& faults) {
        // Each round starts again from the old file alone, because an earlier round may have
        // replaced it or left a temporary file behind.
        for (const auto& e : fs::directory_iterator(Scratch.Path()))
            fs::remove(e.path());
        WriteText(Name, old);
        std::string message;
        {
            TFileSystemGuard guard(&faults);
            message = file.Save();
        }
        // A file system that fails every call from then on cannot remove
        // the temporary file either.
        if (faults.Mode == TFaultFileSystem::FailOnce || message.empty()) {
            EXPECT_EQ(Names(Scratch.Path()), std::vector<std::string>{"settings"});
        }
        // Only a refused change of the file's mode lets the save go on.
        if (message.empty()) {
            EXPECT_EQ(ReadText(Name), FormatSettings(file.Settings));
            return;
        }
        // The reason must be that of the injected error, so it has to reach the message even
        // though clean-up may follow the failed call.
        EXPECT_EQ(message, "The settings could not be saved to " + Name + ": " +
                               std::strerror(faults.Error) + ". They apply until Tillwright ends.");
        EXPECT_EQ(ReadText(Name), old);
    });
}

// The program with its settings file in a scratch directory.
struct SettingsScenario : OptionsScenario {
    TScratchDir Scratch{"settings"};
    const std::string Name = Scratch / "settings";
    // Set while the fixture is built, before a test body constructs its TRcptApp, so the program
    // finds the scratch file from its first look.
    TEnvVar Config{"TILLWRT_CONFIG", Name.c_str()};
    // Gives the form the settings file uses, so the result serves both as input and as expected
    // text. Byte 0x1e gives digits[1] and digits[14], "1e", and a space goes before every pair but
    // the first.
    static std::string Hex(const TPalette& palette) {
        std::string text;
        for (const std::uint8_t b : palette.Data()) {
            static constexpr char digits[] = "0123456789abcdef";
            text += text.empty() ? "" : " ";
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    }
    // The colour dialog with Menus, Normal given the next foreground.
    void ChangeAColour() {
        Command(cmColors);
        // Enter accepts the dialog. The Cancel case in the colour test sends the same first four
        // keys and ends with Esc.
        Screen.Keys({kbDown, kbTab, kbTab, kbRight, kbEnter});
    }
};

TEST_F(SettingsScenario, TheFileIsInForceFromTheStart) {
    TPalette color = AppPaletteWithHelp(apColor);
    // One byte off the built-in palette is enough to tell a palette taken from the file from the
    // default one. Black-white gets no line, so it must stay built in.
    color[2] = 0x1e;
    TPalette mono = AppPaletteWithHelp(apMonochrome);
    mono[5] = 0x01;
    WriteText(Name, "# Tillwright settings\ndouble-click = 3\nreverse-buttons = yes\n"
                    "palette-color = " +
                        Hex(color) + "\npalette-monochrome = " + Hex(mono) + "\n");
    // Both globals start with values opposed to the file's, so finding 3 and true after
    // construction shows that the constructor applied them, before Run.
    DoubleDelay = 8;
    MouseReverse = false;
    TRcptApp app;
    EXPECT_EQ(app.Palettes[apColor], color);
    EXPECT_EQ(app.Palettes[apBlackWhite], AppPaletteWithHelp(apBlackWhite));
    EXPECT_EQ(app.Palettes[apMonochrome], mono);
    EXPECT_EQ(DoubleDelay, 3);
    EXPECT_TRUE(MouseReverse);
    Screen.Key(kbEnter);
    Screen.Then([&] {
        EXPECT_FALSE(Screen.Contains("settings")) << "no message after the About box";
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(SettingsScenario, ColorsSaveTheModeInUseOnlyAndOnlyWhenChanged) {
    TPalette mono = AppPaletteWithHelp(apMonochrome);
    mono[5] = 0x01;
    // The "# mine" heading is not what a save writes, so any rewrite would show in the text even
    // with the same values. The real save further down replaces it with the standard heading.
    const std::string old = "# mine\ndouble-click = 3\npalette-monochrome = " + Hex(mono) + "\n";
    WriteText(Name, old);
    const ino_t inode = Inode(Name);
    TRcptApp app;
    const TPalette before = app.Palettes[AppPalette];
    Start(cmColors);
    Screen.Keys({kbDown, kbTab, kbTab, kbRight, kbEsc}); // Cancel
    Command(cmColors);
    Screen.Key(kbEnter); // OK, nothing changed
    Screen.Then([&] {
        EXPECT_EQ(Inode(Name), inode) << "not written";
        EXPECT_EQ(ReadText(Name), old);
    });
    ChangeAColour();
    Screen.Then([&] {
        // Makes sure the keys really changed a colour; otherwise the text below would be compared
        // for a palette that was not edited.
        ASSERT_NE(app.Palettes[AppPalette], before);
        ASSERT_EQ(AppPalette, apColor);
        // Double-click and the monochrome palette are carried over from the loaded file.
        // Reverse-buttons was not in it and was not touched, so it gets no line.
        EXPECT_EQ(ReadText(Name), "# Tillwright settings\ndouble-click = 3\npalette-color = " +
                                      Hex(app.Palettes[apColor]) +
                                      "\npalette-monochrome = " + Hex(mono) + "\n");
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(SettingsScenario, MouseSavesWhatChanged) {
    DoubleDelay = 8;
    MouseReverse = false;
    TRcptApp app;
    Start(cmMouse);
    // Both controls are changed before Esc, so a Cancel that let either through would leave a file
    // for the check below to find.
    Screen.Keys({kbHome, kbAltR, kbEsc}); // Cancel
    Command(cmMouse);
    Screen.Key(kbEnter); // OK, nothing changed
    Screen.Then([&] { EXPECT_FALSE(fs::exists(Name)); });
    Command(cmMouse);
    Screen.Keys({kbAltR, kbEnter});
    Screen.Then([&] {
        // The dialog also held a double-click speed, but it was not changed, so no line pins it at
        // the current 8.
        EXPECT_EQ(ReadText(Name), "# Tillwright settings\nreverse-buttons = yes\n");
        Command(cmMouse);
    });
    Screen.Keys({kbEnd, kbEnter});
    Screen.Then([&] {
        // End moves the speed to 20, the highest value allowed, and the choice saved a step
        // earlier stays in the file.
        EXPECT_EQ(ReadText(Name),
                  "# Tillwright settings\ndouble-click = 20\nreverse-buttons = yes\n");
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(SettingsScenario, ADamagedFileIsToldOfAfterTheAboutBoxAndNotUsed) {
    WriteText(Name, "double-click = 3\npalette-color = 17 70\n");
    DoubleDelay = 8;
    TRcptApp app;
    EXPECT_EQ(DoubleDelay, 8);
    Screen.Then([&] {
        EXPECT_TRUE(Screen.Contains("Tillwright 1.1"));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        const std::string words = ScreenWords(Screen);
        EXPECT_NE(words.find("Warning"), std::string::npos) << words;
        EXPECT_NE(words.find("is damaged, line 2: palette-color must be 71 two-digit hex bytes"),
                  std::string::npos)
            << words;
        EXPECT_NE(words.find("settings"), std::string::npos);
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_FALSE(Screen.Contains("damaged"));
        // Opens the About box a second time: closing it must not bring the warning back.
        Command(cmAboutBox);
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_FALSE(Screen.Contains("damaged")) << "told once only";
        Screen.Key(kbAltX);
    });
    app.Run();
}

TEST_F(SettingsScenario, AFailedSaveIsShownAndTheChoiceStaysForTheRun) {
    MouseReverse = false;
    TRcptApp app;
    TFaultFileSystem full;
    full.Mode = TFaultFileSystem::FailFromThen;
    // With FailFromThen, the first call and those after it fail, as on a disk that stays full.
    full.Target = 1;
    full.Error = ENOSPC;
    // Optional because the guard goes up in one step and comes down in a later one. It is declared
    // after full, so it is destroyed before the object it points to.
    std::optional<TFileSystemGuard> guard;
    Start(cmMouse);
    Screen.Then([&] {
        // Put in place once the dialog is open, so start-up runs on the working file system and
        // the save is what meets the fault.
        guard.emplace(&full);
        Screen.Keys({kbAltR, kbEnter});
    });
    Screen.Then([&] {
        // Taken down first, so that the colour change that follows can save.
        guard.reset();
        const std::string words = ScreenWords(Screen);
        EXPECT_NE(words.find("Error"), std::string::npos) << words;
        EXPECT_NE(words.find("No space left on device. They apply until Tillwright ends."),
                  std::string::npos)
            << words;
        EXPECT_TRUE(MouseReverse);
        Screen.Key(kbEnter);
    });
    // The next save that works writes the choice that failed too.
    ChangeAColour();
    Screen.Then([&] {
        // The colour save did not touch the mouse settings. This line is there because the failed
        // save left its choice in the settings held in memory.
        EXPECT_NE(ReadText(Name).find("reverse-buttons = yes\n"), std::string::npos);
        Screen.Key(kbAltX);
    });
    app.Run();
}

} // namespace
