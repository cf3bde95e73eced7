#pragma once

#include "support/headless_scenario.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/status_line.h"
#include "ui/program/program.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace menutest {

enum : std::uint16_t {
    cmSave = 100, // below 256, so it can be disabled
    cmJournal = 101,
    cmCash = 102,
    cmNew = 103,
    cmOpen = 1001,
    cmIndex = 1098,
};

enum : std::uint16_t {
    hcFile = 1010,
    hcOpen = 1011,
    hcNew = 1012,
    hcExit = 1013,
    hcEdit = 1020,
    hcCopy = 1021,
    hcPaste = 1022,
    hcReports = 1030,
    hcJournal = 1031,
    hcCash = 1032,
    hcWindow = 2000, // selects the second status definition
};

// A status line with a hint for the Open item.
struct THintStatusLine : TStatusLine {
    using TStatusLine::TStatusLine;
    std::string Hint(std::uint16_t helpCtx) override {
        return helpCtx == hcOpen ? "Open a file" : "";
    }
};

// A 40 by 10 application with a menu bar, a status line and a desktop in
// between. It records every command that reaches it, and the help context
// it reports when cmHelp arrives, and every command that GetEvent returns.
//
//   bar:    " File  Edit  Reports"
//   File:   Open... F3 | New | --- | Exit Alt-X
//   Edit:   Copy Ctrl-Ins | Paste Shift-Ins
//   Reports: Journal | Cash
//   status: 0..1999 Alt-X Exit, F1 Help, F2 Save, hidden Shift-F1;
//           2000..2999 Esc Close, F5 Zoom
struct TMenuTestApp : TApplication {
    TMenuTestApp() { InitProgram(); }

    TMenuBar* InitMenuBar(TRect r) override {
        r.B.Y = r.A.Y + 1;
        return new TMenuBar(
            r,
            NewMenu(NewSubMenu(
                "~F~ile", hcFile,
                NewMenu(NewItem(
                    "~O~pen...", "F3", kbF3, cmOpen, hcOpen,
                    NewItem("~N~ew", "", kbNoKey, cmNew, hcNew,
                            NewLine(NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcExit, nullptr))))),
                NewSubMenu("~E~dit", hcEdit,
                           NewMenu(NewItem("~C~opy", "Ctrl-Ins", kbCtrlIns, cmCopy, hcCopy,
                                           NewItem("~P~aste", "Shift-Ins", kbShiftIns, cmPaste,
                                                   hcPaste, nullptr))),
                           NewSubMenu("~R~eports", hcReports,
                                      NewMenu(NewItem(
                                          "~J~ournal", "", kbNoKey, cmJournal, hcJournal,
                                          NewItem("~C~ash", "", kbNoKey, cmCash, hcCash, nullptr))),
                                      nullptr)))));
    }

    TStatusLine* InitStatusLine(TRect r) override {
        r.A.Y = r.B.Y - 1;
        return new THintStatusLine(
            r, NewStatusDef(
                   0, 1999,
                   NewStatusKey(
                       "~Alt-X~ Exit", kbAltX, cmQuit,
                       NewStatusKey("~F1~ Help", kbF1, cmHelp,
                                    NewStatusKey("~F2~ Save", kbF2, cmSave,
                                                 NewStatusKey("", kbShiftF1, cmIndex, nullptr)))),
                   NewStatusDef(2000, 2999,
                                NewStatusKey("~Esc~ Close", kbEsc, cmClose,
                                             NewStatusKey("~F5~ Zoom", kbF5, cmZoom, nullptr)),
                                nullptr)));
    }

    void GetEvent(TEvent& event) override {
        TApplication::GetEvent(event);
        if (event.What == evCommand)
            Fetched.push_back(event.Command);
    }

    void HandleEvent(TEvent& event) override {
        if (event.What == evCommand && event.Command != cmMenu && event.Command != cmQuit) {
            Commands.push_back(event.Command);
            if (event.Command == cmHelp)
                HelpCtxAtHelp = GetHelpCtx();
        }
        TApplication::HandleEvent(event);
    }

    std::vector<std::uint16_t> Commands;
    std::vector<std::uint16_t> Fetched;
    std::uint16_t HelpCtxAtHelp = 0xFFFF;
};

inline void EnableCommand(std::uint16_t c) { TView::EnableCommand(c); }
inline void DisableCommand(std::uint16_t c) { TView::DisableCommand(c); }
inline void DisableCommands(const TCommandSet& s) { TView::DisableCommands(s); }

// The menu colours of the palette in use: normal, disabled, shortcut,
// selected, selected disabled, shortcut selected.
inline std::uint8_t MenuAttr(int n) {
    return StandardAppPalette(AppPalette)[static_cast<std::size_t>(1 + n)];
}
enum { Normal = 1, Disabled, Shortcut, Selected, SelectedDisabled, ShortcutSelected };

// The menu test application, or one derived from it, on a 40 by 10 screen.
template <typename TApp = TMenuTestApp> class MenuFixture : public ProgramScenario<TApp> {
protected:
    MenuFixture() : ProgramScenario<TApp>(40, 10) {}

    // The text of count cells from (x, y).
    std::string Cells(int x, int y, int count) const {
        return this->Screen.Region({x, y, x + count, y + 1});
    }
    // The attributes of count cells from (x, y).
    std::vector<std::uint8_t> Attrs(int x, int y, int count) const {
        std::vector<std::uint8_t> v;
        for (int i = 0; i < count; ++i)
            v.push_back(this->Screen.AttrAt(x + i, y));
        return v;
    }
    static std::vector<std::uint8_t> Spans(std::initializer_list<std::pair<int, int>> spans) {
        std::vector<std::uint8_t> v;
        for (auto [attr, n] : spans)
            v.insert(v.end(), static_cast<std::size_t>(n), MenuAttr(attr));
        return v;
    }
};

} // namespace menutest
