#pragma once

#include "support/headless_scenario.h"
#include "ui/controls/register_controls.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/register_dialogs.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "ui/views/register_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The words on the screen, in reading order, one blank between them: frames,
// shadows and the desktop's pattern fall away, so that a message that a box
// wrapped over two lines is found as one text.
inline std::string ScreenWords(const THeadlessDriver& screen) {
    std::string words;
    for (char c : screen.Text()) {
        const bool blank = static_cast<unsigned char>(c) >= 0x80 || c == ' ' || c == '\n';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return words;
}

// An application with a desktop on rows 1 to 23 of an 80 by 25 headless
// screen; no menu bar and no status line.
struct TScenarioProgram : TApplication {
    TScenarioProgram() { InitProgram(); }
};

// A plain selectable control that records what reaches it. It takes
// printable keys only when told to, as an input line would.
struct TProbe : TView {
    explicit TProbe(const TRect& bounds, bool takesLetters = false)
        : TView(bounds), TakesLetters(takesLetters) {
        Options |= ofSelectable;
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (event.What == evKeyDown && TakesLetters && event.CharCode() >= ' ' &&
            event.ScanCode() == 0) {
            Typed += static_cast<char>(event.CharCode());
            ClearEvent(event);
        } else if (event.What == evBroadcast && event.Command == ListenFor) {
            ++Heard;
        }
    }
    bool Valid(std::uint16_t command) override {
        ++ValidCalls;
        return command == cmCancel || Accepts;
    }

    bool TakesLetters;
    bool Accepts = true;
    std::uint16_t ListenFor = 0;
    std::string Typed;
    int Heard = 0;
    int ValidCalls = 0;
};

// A dialog that also ends on any program command (100 and up), so that a
// test learns which button was pressed from the result of the run.
struct TTestDialog : TDialog {
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.What == evCommand && event.Command >= 100 && (State & sfModal)) {
            EndModal(event.Command);
            ClearEvent(event);
        }
    }
};

// A scenario program on the 80 by 25 headless screen, for running dialogs.
class DialogScenario : public ProgramScenario<TScenarioProgram> {
protected:
    // Runs the dialog modally on the desktop over the input queued so far.
    static std::uint16_t Run(TDialog& dialog) { return Desktop->ExecView(&dialog); }
};

// A scenario in which the storable views are registered, for the stream
// round trips of dialogs.
class StreamScenario : public DialogScenario {
protected:
    void SetUp() override {
        DialogScenario::SetUp();
        ASSERT_TRUE(RegisterViews());
        ASSERT_TRUE(RegisterControls());
        ASSERT_TRUE(RegisterDialogs());
    }
};
