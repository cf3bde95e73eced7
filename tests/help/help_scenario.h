#pragma once

// The help window run modally over a whole application on a 60 by 22
// headless screen, as a help request runs it: the window is centred at
// screen (5,2), so its viewer of 46 by 16 covers screen columns 7 to 52 and
// rows 3 to 18.

#include "helpfile/help_image.h"

#include "help/help_viewer.h"
#include "help/help_window.h"
#include "support/headless_scenario.h"
#include "ui/controls/scroll_bar.h"
#include "ui/program/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An application without menu bar and status line whose palette holds the
// help colours.
struct THelpProgram : TApplication {
    THelpProgram() { InitProgram(); }
    const TPalette* GetPalette() const override { return &Palette; }
    TPalette Palette = AppPaletteWithHelp(apColor);
};

// A cross reference to topic ref on the first occurrence of word in the
// text of the paragraphs taken together (Offset counts from 1).
inline TCrossRef RefOn(const std::vector<THelpPara>& paragraphs, std::string_view word, int ref) {
    std::string all;
    for (const THelpPara& p : paragraphs)
        all += p.Text;
    const std::size_t at = all.find(word);
    EXPECT_NE(at, std::string::npos) << word;
    return {static_cast<std::int16_t>(ref), static_cast<std::int16_t>(at + 1),
            static_cast<std::uint8_t>(word.size())};
}

class HelpScenario : public ProgramScenario<THelpProgram> {
protected:
    HelpScenario() : ProgramScenario(60, 22) {}

    static constexpr int ViewerX = 7;
    static constexpr int ViewerY = 3;

    std::unique_ptr<THelpWindow> Window;
    THelpViewer* Viewer = nullptr;

    void TearDown() override {
        Window.reset();
        ProgramScenario::TearDown();
    }

    void Open(const THelpImage& image, int context) {
        Window = std::make_unique<THelpWindow>(image.File(), context);
        Viewer = nullptr;
        for (const auto& v : Window->Subviews())
            if (auto* viewer = dynamic_cast<THelpViewer*>(v.get()))
                Viewer = viewer;
        ASSERT_NE(Viewer, nullptr);
    }
    // Runs the window modally over the application on the input queued so
    // far; the window comes back out of the application when it ends.
    std::uint16_t Run() { return App->ExecView(Window.get()); }

    // The viewer's first rows on the screen, trailing blanks dropped.
    std::vector<std::string> ViewerText(int rows = 16, int width = 46) const {
        std::vector<std::string> text =
            Screen.Rows(TRect(ViewerX, ViewerY, ViewerX + width, ViewerY + rows));
        for (std::string& row : text)
            row.erase(row.find_last_not_of(' ') + 1);
        return text;
    }
    // The first row of the viewer: which topic is on show.
    std::string Shown() const { return ViewerText(1)[0]; }
};
