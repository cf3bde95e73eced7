#pragma once

#include "app/settings.h"
#include "ui/program/program.h"

#include <string>
#include <string_view>

// True while a help window is being prepared or shown; a help request that
// arrives then is left to the help window's own viewer.
extern bool HelpShowing;

// The application: menus, status line, palettes, help requests and the
// commands that concern the whole program.
class TRcptApp final : public TApplication {
public:
    TRcptApp();
    ~TRcptApp() override;

    void GetEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    TMenuBar* InitMenuBar(TRect r) override;
    TStatusLine* InitStatusLine(TRect r) override;
    void OutOfMemory() override;

    // The palettes of the three screen modes, which the colour dialog edits.
    TPalette Palettes[3];

    // The settings file of the run, read and put in force at start.
    TSettingsFile SettingsFile;
    // Writes the settings after a dialog changed them; a failure is shown.
    void SaveSettings();

private:
    // Opens the help window on a topic; event is the request.
    void HelpRequest(TEvent& event, int topic);
    void FilterClick(TEvent& event);

    bool IgnoringClick = false; // inside a click of a button other than the left
    void AboutBox();
    // What was wrong with the settings file at start, shown once the
    // program is up.
    std::string SettingsProblem;
    void ApplySettings();
    // The register of the list window in front, or of the form in front.
    void OpenRegister();
};

// The single application object, while it exists.
extern TRcptApp* RcptApp;

// Registers every storable type of the program, the framework's first, and
// gives the list windows their reports; safe to call more than once.
void RegisterProgramTypes();

// The full name of the help file: TILLWRT.HLP in the current directory, or
// else beside the program, or else in ../share/tillwrt/ from the program's
// directory, where an installed program keeps it; empty when none holds it.
std::string CalcHelpName();
// The same for a program at programPath.
std::string CalcHelpName(std::string_view programPath);

// The text of the About box.
extern const char* const AboutText;
