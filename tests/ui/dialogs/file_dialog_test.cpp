/*
 * Runs the file-open dialog on a real directory tree and checks what it lists, how typed names are
 * resolved, and how the list, the name line and the info pane follow each other. The fixture
 * builds the tree, makes it current and only then creates the dialog, which reads the current
 * directory as it is constructed. Each test queues keys, clicks and checking callbacks on Screen
 * and then calls Run. The dialog stays with the fixture, so its directory, name line and chosen
 * file can still be read after Run.
 */
#include "ui/dialogs/file_dialog.h"

#include "platform/paths.h"
#include "support/file_time.h"
#include "ui/controls/input_line.h"
#include "ui/dialogs/file_info_pane.h"
#include "ui/dialogs/file_list.h"

#include "support/dialog_scenario.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// A scratch directory, current while a test runs:
//   AT199207.RCT (5 bytes, changed 7 March 1992 at 14:05), ac199301.rct,
//   NOTES.TXT, .hidden.RCT, SUB/ with INNER.RCT and DEEP/, and zeta/.
struct FileDialogTest : DialogScenario {
    // Has to stand before Dir, which is initialised from it; members are initialised in the order
    // of their declaration.
    TScratchDir Scratch{"fdlg"};
    fs::path Dir = Scratch.Path();
    // Optional because the directory can be entered only once SetUp has filled it, and has to be
    // left again in TearDown, before Scratch is destroyed.
    std::optional<TCurrentDir> InDir;
    std::string Top; // Dir with a final slash
    std::unique_ptr<TFileDialog> Dialog;

    // The order matters: the directories come before the files inside them, the date is set after
    // the content is written, since writing changes it, and the dialog comes last because its
    // constructor already lists the current directory.
    void SetUp() override {
        DialogScenario::SetUp();
        fs::create_directories(Dir / "SUB" / "DEEP");
        fs::create_directories(Dir / "zeta");
        std::ofstream(Dir / "AT199207.RCT") << "12345";
        for (const char* name : {"ac199301.rct", "NOTES.TXT", ".hidden.RCT", "SUB/INNER.RCT"})
            std::ofstream(Dir / name) << "";
        ASSERT_TRUE(SetFileTime((Dir / "AT199207.RCT").string(), 1992, 3, 7, 14, 5));
        InDir.emplace(Dir);
        // Read back from the current directory and not taken from Dir, because the two spellings
        // can differ, for example where the scratch path leads through a symbolic link. The
        // expected paths are built from Top and compared as text.
        Top = FExpand(GetCurrentDir()) + "/";
        Dialog = std::make_unique<TFileDialog>("*.RCT", "Open File", "~N~ame", fdOpenButton, 2);
    }
    // Undoes SetUp in reverse: the dialog goes while its directory is still current, and the base
    // class is torn down last.
    void TearDown() override {
        Dialog.reset();
        InDir.reset();
        DialogScenario::TearDown();
    }

    // Reads the list itself and not the screen, so it works before Run as well as from a callback
    // during it.
    std::vector<std::string> Entries() const {
        std::vector<std::string> v;
        for (int i = 0; i < Dialog->FileList->Range; ++i)
            v.push_back(Dialog->FileList->GetText(i, 255));
        return v;
    }
    std::string Chosen() const {
        std::string s;
        Dialog->GetFileName(s);
        return s;
    }
    // Hides the base class's Run, which takes the dialog as an argument. ExecView gets a plain
    // pointer, so the dialog outlives its loop.
    std::uint16_t Run() { return Desktop->ExecView(Dialog.get()); }
};

TEST_F(FileDialogTest, ListsTheMaskedFilesThenTheDirectories) {
    EXPECT_EQ(Dialog->Directory, Top);
    // Case is ignored both by the mask, which takes ac199301.rct, and by the order, where "ac"
    // comes before "AT"; by character code the capital A would come first. NOTES.TXT fails the
    // mask, .hidden.RCT is left out although it ends in .RCT, and the directories appear whatever
    // the mask is.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"ac199301.rct", "AT199207.RCT", "SUB/", "zeta/", ".."}));
    // The dialog is centred: screen columns 15 to 63, rows 3 to 20. The
    // name line shows the mask; the pane is about the first entry.
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(15, 4, 64, 18)),
                  (std::vector<std::string>{
                      "║                                               ║",
                      "║  Name                                         ║",
                      "║   *.RCT                      ▐↓▌   Open   ▄   ║",
                      "║                                   ▀▀▀▀▀▀▀▀▀   ║",
                      "║  Files                                        ║",
                      "║   ac199301.rct               ▲    Cancel  ▄   ║",
                      "║   AT199207.RCT               ■    ▀▀▀▀▀▀▀▀▀   ║",
                      "║   SUB/                       ▒                ║",
                      "║   zeta/                      ▒                ║",
                      "║   ..                         ▒                ║",
                      "║                              ▒                ║",
                      "║                              ▒                ║",
                      "║                              ▼                ║",
                      "║                                               ║",
                  }));
        // clang-format on
        EXPECT_EQ(Rows(TRect(16, 18, 63, 19))[0],
                  " " + Top + "ac199301.rct" + std::string(46 - Top.size() - 12, ' '));
        Screen.Keys({kbAltF, kbDown});
    });
    // Runs after the keys that the callback before it has queued: Alt-F moves to the list and Down
    // goes from entry 0 to entry 1.
    Screen.Then([&] {
        EXPECT_EQ(Rows(TRect(16, 19, 63, 20))[0],
                  " AT199207.RCT           5  Mar  7, 1992  14:05 ");
        EXPECT_EQ(Dialog->FileName->Data, "AT199207.RCT") << "the line follows the list";
        Screen.Keys({kbDown});
    });
    Screen.Then([&] {
        // A directory's date is when it last changed: today.
        EXPECT_EQ(Rows(TRect(16, 19, 41, 20))[0], " SUB            Directory");
        // For a directory the line gets its name with the current mask behind it, a text that
        // Enter can act on by walking into SUB with the same mask.
        EXPECT_EQ(Dialog->FileName->Data, "SUB/*.RCT");
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmCancel);
}

// One typed text and its outcome: either the dialog ends with a file, or it stays open on a
// directory. Refused belongs to rows where Ends is false, and their empty Result stands for Top
// itself, the directory not having changed.
struct TTypedCase {
    std::string Typed;
    bool Ends;
    std::string Result; // ended: the chosen file; open: the directory listed (both from Top)
    const char* WildCard = "*.RCT";
    bool Refused = false; // the directory does not exist
};

TEST_F(FileDialogTest, TypingANameAndEnter) {
    // A name in the wrong case comes back as the directory spells it, "AT199207" gains the
    // extension, and blanks around a name go. NEW.RCT does not exist and is still accepted. The
    // row of 100 letters comes back unchanged, with no extension added.
    const TTypedCase cases[] = {
        {"at199207.rct", true, "AT199207.RCT"},
        {"AT199207", true, "AT199207.RCT"},
        {"  AT199207.RCT ", true, "AT199207.RCT"},
        {"NEW.RCT", true, "NEW.RCT"},
        {"SUB/INNER.RCT", true, "SUB/INNER.RCT"},
        {std::string(100, 'x'), true, std::string(100, 'x')},
        {"SUB", false, "SUB/"},
        {"SUB/DEEP/..", false, "SUB/"},
        {"*.TXT", false, "", "*.TXT"},
        {"SUB/*.R?T", false, "SUB/", "*.R?T"},
        {"nowhere/x.RCT", false, "", "*.RCT", true},
        {"nowhere/*.RCT", false, "", "*.RCT", true},
        {"*/*.RCT", false, "", "*.RCT", true},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A fresh dialog for each row, so that neither a directory nor a mask carries over from
        // the row before. The typed text replaces the mask that stands in the name line.
        Dialog = std::make_unique<TFileDialog>("*.RCT", "Open File", "~N~ame", fdOpenButton, 2);
        Screen.Type(c.Typed);
        Screen.Key(kbEnter);
        if (c.Refused) {
            // This step has to come between the typing and the check below: the message box is on
            // top now, and its Enter returns to the file dialog.
            Screen.Then([&] {
                EXPECT_TRUE(Screen.Contains("Invalid drive or directory."));
                Screen.Key(kbEnter);
            });
        }
        if (!c.Ends) {
            Screen.Then([&] {
                EXPECT_EQ(Dialog->Directory, Top + c.Result);
                EXPECT_EQ(Dialog->WildCard, c.WildCard);
                // After a successful change the line shows the mask; after a refusal it keeps the
                // typed text, so that the user can correct it.
                EXPECT_EQ(Dialog->FileName->Data, c.Refused ? c.Typed : c.WildCard);
                Screen.Key(kbEsc);
            });
        }
        // Both arms are converted so that the conditional has the type that Run returns.
        EXPECT_EQ(Run(), c.Ends ? std::uint16_t{cmFileOpen} : std::uint16_t{cmCancel});
        if (c.Ends) {
            EXPECT_EQ(Chosen(), Top + c.Result);
        }
    }
    // ".." and an absolute path leave the scratch directory.
    Dialog = std::make_unique<TFileDialog>("*.RCT", "Open File", "~N~ame", fdOpenButton, 2);
    Screen.Type("..");
    Screen.Key(kbEnter);
    Screen.Then([&] {
        EXPECT_EQ(Dialog->Directory, FExpand(Top + "..") + "/");
        Screen.Type(Top + "SUB/DEEP");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_EQ(Dialog->Directory, Top + "SUB/DEEP/");
        EXPECT_EQ(Entries(), (std::vector<std::string>{".."}));
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmCancel);
}

TEST_F(FileDialogTest, WalkingWithTheListAndChoosingWithEnter) {
    // Entry 0 is ac199301.rct, so two Downs reach entry 2, SUB/, and Enter walks into it.
    Screen.Keys({kbAltF, kbDown, kbDown, kbEnter});
    Screen.Then([&] {
        EXPECT_EQ(Dialog->Directory, Top + "SUB/");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"INNER.RCT", "DEEP/", ".."}));
        EXPECT_EQ(Dialog->FileName->Data, "INNER.RCT");
        // Ctrl-PgDn goes to the last entry, which is "..", and Enter then leads back to Top.
        Screen.Keys({kbCtrlPgDn, kbEnter});
    });
    Screen.Then([&] {
        EXPECT_EQ(Dialog->Directory, Top);
        EXPECT_EQ(Dialog->FileName->Data, "ac199301.rct");
        // The letters search the list without regard to case. The 'a' fits ac199301.rct as well;
        // the 't' settles on AT199207.RCT.
        Screen.Keys({'a', 't', kbEnter});
    });
    EXPECT_EQ(Run(), cmFileOpen);
    EXPECT_EQ(Chosen(), Top + "AT199207.RCT");
    unsigned char rec[256];
    // A length byte and room for 255 characters. The size is asserted first because GetData writes
    // into rec without being told how large it is.
    ASSERT_EQ(Dialog->DataSize(), sizeof rec);
    Dialog->GetData(rec);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), rec[0]), Top + "AT199207.RCT");
}

TEST_F(FileDialogTest, TabToTheListAndOneEnterOpensTheFocusedFile) {
    struct TCase {
        std::vector<std::uint16_t> Keys; // from the name line, before the Enter
        const char* Chosen;
    };
    const TCase cases[] = {
        {{kbTab}, "ac199301.rct"},
        {{kbAltF}, "ac199301.rct"},
        {{kbTab, kbDown}, "AT199207.RCT"},
        // Typing in the name line again, then back to the list: the line
        // follows the list once more.
        {{kbTab, kbShiftTab, 'x', kbTab}, "ac199301.rct"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Chosen << " after " << c.Keys.size() << " keys");
        Dialog = std::make_unique<TFileDialog>("*.RCT", "Open File", "~N~ame", fdOpenButton, 2);
        for (const std::uint16_t key : c.Keys)
            Screen.Key(key);
        // The name line has to hold the list's file before Enter is queued, since one Enter must
        // be enough to choose it.
        Screen.Then([&] {
            EXPECT_EQ(Dialog->FileName->Data, c.Chosen) << "the list's file, ready for Enter";
            Screen.Key(kbEnter);
        });
        EXPECT_EQ(Run(), cmFileOpen);
        EXPECT_EQ(Dialog->FileName->Data, c.Chosen);
        EXPECT_EQ(Chosen(), Top + c.Chosen);
    }
    // No file fits the mask: the list starts at a directory, which one
    // Enter walks into.
    Dialog = std::make_unique<TFileDialog>("*.XYZ", "Open File", "~N~ame", fdOpenButton, 2);
    Screen.Keys({kbTab, kbEnter});
    Screen.Then([&] {
        EXPECT_EQ(Dialog->Directory, Top + "SUB/");
        EXPECT_EQ(Dialog->FileName->Data, "DEEP/*.XYZ");
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmCancel);
}

TEST_F(FileDialogTest, ADoubleClickWalksOrChooses) {
    auto doubleClick = [&](int row) {
        // Time passes before each pair, so that its first click is not taken together with the
        // last click of the pair before.
        Screen.Advance(1000);
        Screen.Click(20, row);
        Screen.Click(20, row);
    };
    // The list's rows start at screen row 9: zeta/ is on row 12.
    doubleClick(12);
    Screen.Then([&] {
        EXPECT_EQ(Dialog->Directory, Top + "zeta/");
        EXPECT_EQ(Entries(), (std::vector<std::string>{".."}));
    });
    // In zeta/ the list holds just "..", which is therefore on row 9, and the double click leads
    // back up.
    doubleClick(9);
    Screen.Then([&] { EXPECT_EQ(Dialog->Directory, Top); });
    // The second press chooses: the dialog has ended before the release.
    Screen.Advance(1000);
    Screen.Click(20, 10);
    Screen.MouseDown(20, 10);
    EXPECT_EQ(Run(), cmFileOpen);
    EXPECT_EQ(Chosen(), Top + "AT199207.RCT");
}

} // namespace
