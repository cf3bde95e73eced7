/*
 * Runs the change directory dialog against a real scratch tree and checks its input line, its tree
 * and the process's current directory. Input and checks are queued on the headless screen first;
 * they take effect once Run starts the dialog, and the last queued key ends it. The dialog starts
 * from the current directory at the time it is built, so that directory must be set before
 * construction. The tests separate what moves the tree from what changes the directory on OK.
 */
#include "ui/dialogs/ch_dir_dialog.h"

#include "platform/paths.h"
#include "ui/controls/input_line.h"
#include "ui/dialogs/dir_list_box.h"

#include "support/dialog_scenario.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// A scratch directory, current when a test starts, with SUB/DEEP/, zeta/,
// .hidden/ and a file NOTES.TXT.
struct ChDirDialogTest : DialogScenario {
    // Declared first because Dir is initialised from it, and destroyed last among these members,
    // after everything that uses the directory.
    TScratchDir Scratch{"cdlg"};
    fs::path Dir = Scratch.Path();
    std::optional<TCurrentDir> InDir;
    std::string Top; // Dir, absolute, without a final slash
    std::unique_ptr<TChDirDialog> Dialog;

    void SetUp() override {
        DialogScenario::SetUp();
        fs::create_directories(Dir / "SUB" / "DEEP");
        fs::create_directories(Dir / "zeta");
        fs::create_directories(Dir / ".hidden");
        std::ofstream(Dir / "NOTES.TXT") << "";
        // The order matters from here: the directory is entered once it is filled, and both Top
        // and the dialog are then taken from the current directory.
        InDir.emplace(Dir);
        Top = FExpand(GetCurrentDir());
        Dialog = std::make_unique<TChDirDialog>(cdNormal, 1);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the dialog goes while the base scenario still stands, and InDir
        // is given up before Scratch is destroyed with the fixture.
        Dialog.reset();
        InDir.reset();
        DialogScenario::TearDown();
    }

    std::vector<std::string> Tree() const {
        std::vector<std::string> v;
        for (int i = 0; i < Dialog->DirList->Range; ++i)
            v.push_back(Dialog->DirList->GetText(i, 255));
        return v;
    }
    // The tree's lines down to dir (absolute, without a final slash), then
    // the given subdirectory lines.
    static std::vector<std::string> TreeOf(const std::string& dir,
                                           std::initializer_list<const char*> below) {
        // The root has no indent, and the parts below it move two blanks further right at a time.
        // For /tmp/x the lines are "/", then tmp with indent 0, x with indent 2, and the lines of
        // below with indent 4.
        std::vector<std::string> v{"/"};
        std::string indent;
        for (const auto& part : fs::path(dir).relative_path()) {
            v.push_back(indent + "\xC0\xC4" + part.string());
            indent += "  ";
        }
        for (const char* line : below)
            v.push_back(indent + line);
        return v;
    }
    // The dialog is only lent to the desktop; Dialog keeps owning it, so its fields can still be
    // read after the run.
    std::uint16_t Run() { return Desktop->ExecView(Dialog.get()); }
};

TEST_F(ChDirDialogTest, ShowsTheCurrentDirectoryAndItsTree) {
    EXPECT_EQ(Dialog->DirInput->Data, Top);
    // The hidden directory and the file are missing from the tree. The last subdirectory gets the
    // corner C0, the one before it the branch C3.
    EXPECT_EQ(Tree(), TreeOf(Top, {"\xC3\xC4SUB", "\xC0\xC4zeta"}));
    // The last three lines are the current directory, SUB and zeta, so the first of them has index
    // Range - 3.
    EXPECT_EQ(Dialog->DirList->Focused, Dialog->DirList->Range - 3) << "on the current one";
    // The dialog is centred: screen columns 15 to 64, rows 3 to 20.
    Screen.Then([&] {
        // The rows are counted from screen row 5, so rows[4] is screen row 9, the first line of
        // the tree.
        const std::vector<std::string> rows = Rows(TRect(15, 5, 65, 10));
        EXPECT_EQ(rows[0], "║  Directory name                                ║");
        EXPECT_EQ(rows[2], "║                                                ║");
        EXPECT_EQ(rows[3], "║  Directory tree                                ║");
        EXPECT_EQ(rows[4], "║   /                            ▲     OK    ▄   ║");
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmCancel);
}

struct TOkCase {
    const char* Name;
    std::function<void(THeadlessDriver&)> Input;
    std::string Result; // the current directory after OK, from Top; "-": refused
};

TEST_F(ChDirDialogTest, OkChangesTheCurrentDirectory) {
    const TOkCase cases[] = {
        {"a name typed", [](THeadlessDriver& s) { s.Type("SUB"); }, "/SUB"},
        {"a path typed", [](THeadlessDriver& s) { s.Type("SUB/DEEP/"); }, "/SUB/DEEP"},
        {"the parent typed", [](THeadlessDriver& s) { s.Type("SUB/.."); }, ""},
        {"a line of the tree",
         [](THeadlessDriver& s) {
             // The tree opens focused on the current directory, so one Down reaches SUB, the first
             // line below it.
             s.Keys({kbAltT, kbDown});
         },
         "/SUB"},
        {"an unknown directory", [](THeadlessDriver& s) { s.Type("nowhere"); }, "-"},
        {"a file", [](THeadlessDriver& s) { s.Type("NOTES.TXT"); }, "-"},
    };
    for (const TOkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // An earlier case may have changed the directory with OK. Going back must come before the
        // new dialog is built, since the dialog starts from where the process is.
        fs::current_path(Dir);
        Dialog = std::make_unique<TChDirDialog>(cdNormal, 1);
        c.Input(Screen);
        Screen.Key(kbEnter);
        if (c.Result == "-") {
            // A refusal takes two steps: Enter closes the message, and the dialog, still running,
            // then needs Esc to end. Hence two callbacks, the second run after the first one's key
            // is handled.
            Screen.Then([&] {
                EXPECT_TRUE(Screen.Contains("Invalid directory"));
                Screen.Key(kbEnter);
            });
            Screen.Then([&] {
                EXPECT_EQ(Dialog->Current, Dialog->DirInput) << "the line has the focus again";
                Screen.Key(kbEsc);
            });
            EXPECT_EQ(Run(), cmCancel);
            EXPECT_EQ(GetCurrentDir(), Top);
        } else {
            EXPECT_EQ(Run(), cmOK);
            EXPECT_EQ(GetCurrentDir(), Top + c.Result);
        }
    }
}

TEST_F(ChDirDialogTest, ChdirRevertAndChoosingALineMoveTheTreeOnly) {
    // Chdir with the tree focused on SUB.
    Screen.Keys({kbAltT, kbDown, kbAltC});
    Screen.Then([&] {
        // The list keeps its directory with a final slash, while the input line shows it without
        // one.
        EXPECT_EQ(Dialog->DirList->Directory, Top + "/SUB/");
        // The literal is split because D and E are hex digits and would be read as part of the
        // escape \xC4.
        EXPECT_EQ(Tree(), TreeOf(Top + "/SUB", {"\xC0\xC4"
                                                "DEEP"}));
        EXPECT_EQ(Dialog->DirInput->Data, Top + "/SUB");
        Screen.Key(kbAltR);
    });
    Screen.Then([&] {
        EXPECT_EQ(Dialog->DirList->Directory, Top + "/");
        // Space on the root's line shows the root.
        Screen.Keys({kbAltT, kbCtrlPgUp, kbSpace});
    });
    Screen.Then([&] {
        EXPECT_EQ(Dialog->DirList->Directory, "/");
        EXPECT_EQ(Dialog->DirInput->Data, "/");
        // Chdir takes the line's text when the line has the focus.
        Screen.Key(kbAltN);
        Screen.Type(Top + "/zeta");
        Screen.Key(kbAltC);
    });
    Screen.Then([&] {
        EXPECT_EQ(Dialog->DirList->Directory, Top + "/zeta/");
        EXPECT_EQ(Tree(), TreeOf(Top + "/zeta", {}));
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmCancel);
    EXPECT_EQ(GetCurrentDir(), Top) << "only OK changes the current directory";
}

TEST_F(ChDirDialogTest, ADoubleClickOnALineShowsThatDirectory) {
    // The tree's rows start at screen row 9; the line of the scratch
    // directory's parent is the third from the end of the path lines.
    const int parentLine = Dialog->DirList->Range - 4;
    // Counted from the end the lines are zeta, SUB, the current directory and its parent, which
    // makes the parent Range - 4. With 6 lines that is index 2, on screen row 11.
    ASSERT_GE(parentLine, 0);
    Screen.Click(20, 9 + parentLine);
    Screen.Click(20, 9 + parentLine);
    Screen.Then([&] {
        EXPECT_EQ(Dialog->DirList->Directory, FExpand(Top + "/..") + "/");
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmCancel);
}

} // namespace
