#include "app/rcpt_app.h"

#include "app/file_commands.h"
#include "app/options.h"

#include "accessories/calculator.h"
#include "accessories/calendar_window.h"
#include "accessories/register_accessories.h"
#include "database/list_dialog.h"
#include "database/register_database.h"
#include "fields/register_fields.h"
#include "help/help_window.h"
#include "helpfile/help_file.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "platform/paths.h"
#include "platform/settings_path.h"
#include "reports/register_reports.h"
#include "streams/dos_stream.h"
#include "ui/controls/register_controls.h"
#include "ui/core/event_queue.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/register_dialogs.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/status_line.h"
#include "ui/program/desktop.h"
#include "ui/views/register_views.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

bool HelpShowing = false;
TRcptApp* RcptApp = nullptr;

// clang-format off
const char* const AboutText = "\x03Tillwright 1.1\r"
                              "\x03" "Cash receipts for small business\r"
                              "\x03" "Copyright (c) 2026\r"
                              "\x03" "The Tillwright developers";
// clang-format on

namespace {

// The topic a help request shows, or nothing for a command that asks for no
// help: that of the application's focused view for F1, a fixed one for the
// others.
std::optional<int> HelpTopicOf(std::uint16_t command, TView& app) {
    switch (command) {
    case cmHelp:
        return app.GetHelpCtx();
    case cmProg:
        return hcProgHistory;
    case cmFuture:
        return hcFuture;
    case cmAcknow:
        return hcAcknowledgements;
    case cmHelpHelp:
        return hcHelpHelp;
    case cmHelpIndex:
        return hcHelpIndex;
    default:
        return std::nullopt;
    }
}

// The keys a window's own status line takes without showing them, as the
// general line shows them; then next.
TStatusItem* HiddenWindowKeys(TStatusItem* next) {
    // clang-format off
    return NewStatusKey("", kbAltX, cmQuit,
           NewStatusKey("", kbAltF3, cmClose,
           NewStatusKey("", kbF3, cmListOpen,
           NewStatusKey("", kbCtrlF5, cmResize,
           NewStatusKey("", kbShiftF6, cmPrev,
           NewStatusKey("", kbShiftF1, cmHelpIndex,
           next))))));
    // clang-format on
}

// A message about the settings file, in a box wide enough for its name.
void SettingsMessage(const std::string& text, std::uint16_t options) {
    MessageBoxSized(TPoint{60, 11}, text, options);
}

} // namespace

void RegisterProgramTypes() {
    // The framework's first; the program's own register with the modules
    // that define them.
    RegisterViews();
    RegisterControls();
    RegisterDialogs();
    RegisterDatabase();
    RegisterFields();
    RegisterHelpFile();
    RegisterCalendar();
    RegisterCalc();
    RegisterReports();
}

TRcptApp::TRcptApp() : SettingsFile(SettingsPath()) {
    InitProgram();
    RcptApp = this;
    for (int mode = apColor; mode <= apMonochrome; ++mode)
        Palettes[mode] = AppPaletteWithHelp(mode);
    SettingsProblem = SettingsFile.Load(Palettes[apColor].Size());
    ApplySettings();
    RegisterProgramTypes();
    // Report commands wait for the first file to be opened; cmUndo belongs to
    // the help window.
    DisableCommands(
        TCommandSet{cmUndo, cmDoPrintList, cmDoPrintCash, cmDoPrintAccts, cmDoRegister});
    PutEvent(TEvent::Message(evCommand, cmAboutBox));
}

TRcptApp::~TRcptApp() {
    if (RcptApp == this)
        RcptApp = nullptr;
}

TMenuBar* TRcptApp::InitMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    // The system menu's title is the character 0xF0 (≡), which is also its
    // hot key: Alt-Space.
    const char system[] = {'~', static_cast<char>(0xF0), '~', 0};
    // clang-format off
    return new TMenuBar(
        r, NewMenu(
               NewSubMenu(system, hcSystem,
                   NewMenu(
                       NewItem("~A~bout...", "", kbNoKey, cmAboutBox, hcNoContext,
                       NewLine(
                       NewItem("Ca~l~endar", "", kbNoKey, cmCalendar, hcSCalendar,
                       NewItem("~C~alculator", "", kbNoKey, cmCalculator, hcSCalculator,
                       NewLine(
                       NewItem("Acknowledgements", "", kbNoKey, cmAcknow, hcAcknowledgements,
                       NewItem("What's New", "", kbNoKey, cmProg, hcProgHistory,
                       NewItem("Future Enhancements", "", kbNoKey, cmFuture, hcFuture,
                       nullptr))))))))),
               NewSubMenu("~F~ile", hcFile,
                   NewMenu(
                       NewItem("~O~pen...", "F3", kbF3, cmListOpen, hcFOpen,
                       NewItem("~N~ew...", "", kbNoKey, cmNewFile, hcFNew,
                       NewItem("~S~ave", "F2", kbF2, cmListSave, hcFSave,
                       NewItem("~C~hange directory...", "", kbNoKey, cmChangeDir, hcFChangeDir,
                       NewLine(
                       NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcFExit,
                       nullptr))))))),
               NewSubMenu("~W~indow", hcWindows,
                   NewMenu(
                       NewItem("~M~ove", "Ctrl-F5", kbCtrlF5, cmResize, hcWSizeMove,
                       NewItem("~N~ext", "F6", kbF6, cmNext, hcWNext,
                       NewItem("~P~rev", "Shift-F6", kbShiftF6, cmPrev, hcWPrevious,
                       NewItem("~C~lose", "Alt-F3", kbAltF3, cmClose, hcWClose,
                       NewItem("~R~egister", "F4", kbF4, cmDoRegister, hcWRegister,
                       nullptr)))))),
               NewSubMenu("~O~ptions", hcOptions,
                   NewMenu(
                       NewItem("~M~ouse...", "", kbNoKey, cmMouse, hcOMouse,
                       NewItem("~C~olors...", "", kbNoKey, cmColors, hcOColors,
                       nullptr))),
               NewSubMenu("~R~eports", hcReports,
                   NewMenu(
                       NewItem("Cash Tillwright", "", kbNoKey, cmDoPrintList, hcReportJournal,
                       NewItem("Cash Report", "", kbNoKey, cmDoPrintCash, hcReportCash,
                       NewItem("Receipts by Account", "", kbNoKey, cmDoPrintAccts, hcReportAccts,
                       nullptr)))),
               nullptr)))))));
    // clang-format on
}

TStatusLine* TRcptApp::InitStatusLine(TRect r) {
    r.A.Y = r.B.Y - 1;
    // clang-format off
    // A report window's own keys come first: the range after it holds its
    // context too.
    return new TStatusLine(
        r, NewStatusDef(hcReportWindow, hcReportWindow,
               NewStatusKey("~F1~ Help", kbF1, cmHelp,
               NewStatusKey("~Ctrl-F~ Find", kbCtrlF, cmReportFind,
               NewStatusKey("~Ctrl-L~ Again", kbCtrlL, cmReportFindNext,
               NewStatusKey("~Ctrl-P~ Print", kbCtrlP, cmReportPrint,
               NewStatusKey("~Esc~ Close", kbEsc, cmClose,
               NewStatusKey("~F6~ Next", kbF6, cmNext,
               NewStatusKey("~F10~ Menu", kbF10, cmMenu,
               HiddenWindowKeys(NewStatusKey("", kbF2, cmListSave, nullptr))))))))),
           NewStatusDef(hcRegisterWindow, hcRegisterFilter,
               NewStatusKey("~F1~ Help", kbF1, cmHelp,
               NewStatusKey("~F2~ Save", kbF2, cmListSave,
               NewStatusKey("~Enter~ Open", kbNoKey, cmFormEdit,
               NewStatusKey("~Esc~ Close", kbEsc, cmClose,
               NewStatusKey("~F6~ Next", kbF6, cmNext,
               NewStatusKey("~F10~ Menu", kbF10, cmMenu,
               HiddenWindowKeys(nullptr))))))),
           NewStatusDef(0, 65534,
               NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit,
               NewStatusKey("~F1~ Help", kbF1, cmHelp,
               NewStatusKey("~F2~ Save", kbF2, cmListSave,
               NewStatusKey("~F3~ Open", kbF3, cmListOpen,
               NewStatusKey("~Alt-F3~ Close", kbAltF3, cmClose,
               NewStatusKey("~F6~ Next", kbF6, cmNext,
               NewStatusKey("~F10~ Menu", kbF10, cmMenu,
               NewStatusKey("", kbCtrlF5, cmResize,
               NewStatusKey("", kbShiftF6, cmPrev,
               NewStatusKey("", kbShiftF1, cmHelpIndex,
               nullptr)))))))))),
           NewStatusDef(hcHelp, hcHelp,
               NewStatusKey("~F1~ Help on Help", kbF1, cmHelpHelp,
               NewStatusKey("~Alt-F1~ Previous Topic", kbAltF1, cmUndo,
               NewStatusKey("~Shift-F1~ Index", kbShiftF1, cmHelpIndex,
               NewStatusKey("~ESC~ Close Help", kbEsc, cmClose,
               NewStatusKey("~F5~ Zoom", kbF5, cmZoom,
               nullptr))))),
           nullptr)))));
    // clang-format on
}

const TPalette* TRcptApp::GetPalette() const { return &Palettes[AppPalette]; }

void TRcptApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    const std::optional<int> topic =
        event.What == evCommand && !HelpShowing ? HelpTopicOf(event.Command, *this) : std::nullopt;
    if (topic)
        HelpRequest(event, *topic);
    else if (event.What & evMouse)
        FilterClick(event);
}

void TRcptApp::FilterClick(TEvent& event) {
    // The program answers the left button only. A click of another button is
    // dropped whole, its moves and its release too, so that a view tracking
    // the mouse (an open menu) never sees half of it.
    if (event.What == evMouseDown)
        IgnoringClick = event.Buttons != mbLeftButton;
    if (!IgnoringClick)
        return;
    if (event.What == evMouseUp)
        IgnoringClick = false;
    event.What = evNothing;
}

void TRcptApp::HelpRequest(TEvent& event, int topic) {
    HelpShowing = true;
    auto stream = std::make_unique<TDosStream>(CalcHelpName(), stOpenRead);
    if (stream->Status != stOk) {
        MessageBox("Could not open help file.", mfError | mfOKButton);
    } else {
        ClearEvent(event);
        // Over the whole screen, not the desktop; the window owns the file.
        TView* w =
            ValidView(new THelpWindow(std::make_unique<THelpFile>(std::move(stream)), topic));
        if (w) {
            ExecView(w);
            delete w;
        }
    }
    HelpShowing = false;
}

void TRcptApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.What != evCommand)
        return;
    switch (event.Command) {
    case cmDoPrintList:
        Message(Desktop, evCommand, cmPrintList, nullptr);
        break;
    case cmDoPrintCash:
        Message(Desktop, evCommand, cmPrintCash, nullptr);
        break;
    case cmDoPrintAccts:
        Message(Desktop, evCommand, cmPrintAccts, nullptr);
        break;
    case cmDoRegister:
        OpenRegister();
        break;
    case cmAboutBox:
        AboutBox();
        if (!SettingsProblem.empty())
            SettingsMessage(std::exchange(SettingsProblem, {}), mfWarning | mfOKButton);
        break;
    case cmChangeDir:
        ChangeDirectory();
        break;
    case cmCalendar: {
        auto* calendar = new TCalendarWindow;
        calendar->HelpCtx = hcCalendar;
        InsertWindow(calendar);
        break;
    }
    case cmCalculator: {
        auto* calculator = new TCalculator;
        calculator->HelpCtx = hcCalculator;
        InsertWindow(calculator);
        break;
    }
    case cmMouse:
        EditMouseOptions();
        break;
    case cmColors:
        EditColors();
        break;
    case cmListOpen:
        OpenListFile();
        break;
    case cmNewFile:
        CreateFiscalYearFile();
        break;
    case cmOutOfMemory:
        OutOfMemory();
        break;
    default:
        return;
    }
    ClearEvent(event);
}

void TRcptApp::OpenRegister() {
    if (!Desktop || Message(Desktop, evCommand, cmRegister, nullptr))
        return;
    // Not a list window in front, nor one of its forms: the frontmost list
    // window's register.
    for (const auto& v : Desktop->Subviews())
        if (auto* list = dynamic_cast<TListDialog*>(v.get())) {
            Message(list, evCommand, cmRegister, nullptr);
            return;
        }
}

void TRcptApp::AboutBox() {
    MessageBoxSized(TPoint{40, 10}, AboutText, mfInformation | mfOKButton);
}

void TRcptApp::ApplySettings() {
    const TSettings& s = SettingsFile.Settings;
    for (int mode = apColor; mode <= apMonochrome; ++mode)
        if (s.Palettes[mode])
            Palettes[mode] = TPalette(*s.Palettes[mode]);
    if (s.DoubleClick)
        DoubleDelay = *s.DoubleClick;
    if (s.ReverseButtons)
        MouseReverse = *s.ReverseButtons;
}

void TRcptApp::SaveSettings() {
    const std::string problem = SettingsFile.Save();
    if (!problem.empty())
        SettingsMessage(problem, mfError | mfOKButton);
}

void TRcptApp::OutOfMemory() {
    MessageBox("Not enough memory available to complete operation. Please remove some programs "
               "from memory and try again.",
               mfError | mfOKButton);
}

std::string CalcHelpName() {
    std::string exe = ProgramPath();
    if (exe.empty()) {
        const char* path = std::getenv("PATH");
        exe = FSearch("tillwrt", path ? path : "");
    }
    return CalcHelpName(exe);
}

std::string CalcHelpName(std::string_view programPath) {
    const char* const name = "TILLWRT.HLP";
    if (FileExists(name))
        return name;
    // The program's directory is looked in as it stands: it is a single
    // directory, whatever characters its name holds, not a search list.
    const std::string dir = FSplit(programPath).Dir;
    if (dir.empty())
        return {};
    const std::string beside = dir + name;
    if (FileExists(beside))
        return beside;
    // An installed program keeps its help file in the data directory of its
    // own prefix, found from the program's directory so that any prefix, or
    // a staging directory, works without a path built in.
    const std::string installed = dir + "../share/tillwrt/" + name;
    return FileExists(installed) ? installed : std::string();
}
