/*
 * Drives small dialogs with scripted input and checks the command that ends them. The script is
 * queued on Screen before Run, because Run does not return until the dialog ends. A callback given
 * to Screen.Then takes its turn after the input queued ahead of it, so it sees the screen as it is
 * at that point and can queue more input. Each script therefore has to finish with something that
 * ends the loop.
 */
#include "ui/controls/button.h"
#include "ui/dialogs/message_box.h"

#include "support/dialog_scenario.h"

#include <vector>

namespace {

// A probe first in Tab order, then the buttons OK (default), No and Cancel.
struct DialogTest : DialogScenario {
    // Plain pointers into what the fixture's Dialog owns. The next Build replaces that dialog, and
    // an earlier TForm then dangles.
    struct TForm {
        TTestDialog* Dialog;
        TProbe* Probe;
    };
    std::unique_ptr<TTestDialog> Dialog;

    TForm Build(bool probeTakesLetters = false) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 13), "Test");
        auto* probe = new TProbe(TRect(2, 2, 20, 3), probeTakesLetters);
        Dialog->Insert(probe);
        Dialog->Insert(new TButton(TRect(2, 5, 12, 7), "~O~K", cmOK, bfDefault));
        Dialog->Insert(new TButton(TRect(14, 5, 24, 7), "~N~o", cmNo, bfNormal));
        Dialog->Insert(new TButton(TRect(26, 5, 36, 7), "Cancel", cmCancel, bfNormal));
        return {Dialog.get(), probe};
    }
};

struct TKeysCase {
    const char* Name;
    bool ProbeTakesLetters;
    std::vector<std::uint16_t> Keys;
    std::uint16_t Result;
    const char* Typed; // what the probe took
};

TEST_F(DialogTest, KeysEndTheModalLoop) {
    const TKeysCase cases[] = {
        {"Esc cancels", false, {kbEsc}, cmCancel, ""},
        {"Enter presses the default button", false, {kbEnter}, cmOK, ""},
        {"Tab goes in insertion order; Enter presses the focused button",
         false,
         {kbTab, kbTab, kbEnter},
         cmNo,
         ""},
        {"Shift-Tab wraps round to the last control", false, {kbShiftTab, kbEnter}, cmCancel, ""},
        {"Space presses the focused button", false, {kbTab, kbSpace}, cmOK, ""},
        {"Alt with a hot letter", false, {kbAltN}, cmNo, ""},
        {"a hot letter alone, the focused control leaving it", false, {'n'}, cmNo, ""},
        {"a hot letter alone goes to a control that takes letters",
         true,
         {'n', 'o', kbAltN},
         cmNo,
         "no"},
        {"Enter still reaches the default past such a control", true, {'x', kbEnter}, cmOK, "x"},
    };
    for (const TKeysCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TForm f = Build(c.ProbeTakesLetters);
        // Two Tabs go from the probe to OK and on to No, so the Enter after them gives cmNo
        // although OK is the default button.
        for (std::uint16_t k : c.Keys)
            Screen.Key(k);
        EXPECT_EQ(Run(*f.Dialog), c.Result);
        EXPECT_EQ(f.Probe->Typed, c.Typed);
    }
}

TEST_F(DialogTest, CancelEndsTheLoopThatTheControlsRefuseToEnd) {
    const TForm f = Build();
    // Enter gives cmOK, which the probe now turns down, so the loop goes on and reads the Esc.
    f.Probe->Accepts = false;
    Keys({kbEnter, kbEsc});
    EXPECT_EQ(Run(*f.Dialog), cmCancel);
    // Asked once, for OK; the cancel needs nobody's consent.
    EXPECT_EQ(f.Probe->ValidCalls, 1);
}

// A control that refuses OK with a message, as an input line does: the box
// runs on top of the dialog, and the dialog goes on afterwards.
TEST_F(DialogTest, MessageBoxFromInsideTheDialog) {
    struct TComplaining : TProbe {
        using TProbe::TProbe;
        // MessageBox runs a loop of its own inside this call, so the dialog has its answer only
        // after the box has closed. The answer is false for every command but cmCancel, which
        // leaves Esc as the way out.
        bool Valid(std::uint16_t command) override {
            if (command == cmOK)
                MessageBox("Invalid entry.", mfError | mfOKButton);
            return command == cmCancel;
        }
    };
    Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 13), "Test");
    Dialog->Insert(new TComplaining(TRect(2, 2, 20, 3)));
    Dialog->Insert(new TButton(TRect(2, 5, 12, 7), "~O~K", cmOK, bfDefault));
    Screen.Key(kbEnter);
    Screen.Then([&] {
        EXPECT_TRUE(Screen.Contains(" Error "));
        EXPECT_TRUE(Screen.Contains("Invalid entry."));
        Screen.Key(kbEnter);
        // Queued behind the Enter that closes the box, so this callback finds the dialog active
        // again.
        Screen.Then([&] {
            EXPECT_FALSE(Screen.Contains("Invalid entry."));
            EXPECT_TRUE(Dialog->GetState(sfActive));
            Screen.Key(kbEsc);
        });
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

// On the desktop without a modal loop of its own, OK must not end the
// program's loop.
TEST_F(DialogTest, ModelessDialogIgnoresOK) {
    const TForm f = Build();
    Desktop->Insert(f.Dialog);
    bool stillRunning = false;
    Screen.Key(kbEnter);
    Screen.Then([&] {
        stillRunning = true;
        EXPECT_EQ(f.Dialog->Owner, Desktop);
        // Ends App->Run. Had OK ended it first, this callback would not have run and stillRunning
        // would be false.
        Screen.Interrupt();
    });
    App->Run();
    EXPECT_TRUE(stillRunning);
    // Remove hands back an owning pointer to an object that the fixture's Dialog owns too;
    // release() keeps it from being deleted twice.
    Desktop->Remove(f.Dialog).release();
}

} // namespace
