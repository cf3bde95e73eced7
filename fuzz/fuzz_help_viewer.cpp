// Shows arbitrary bytes as a help file in the help window, run modally on a
// headless screen of a size taken from the bytes, and moves through it with
// keys taken from the bytes: the arrows and page keys the scroll bars take,
// Tab and Shift-Tab through the cross references, Enter to follow one,
// Alt-F1 back, double clicks anywhere, and changes of the terminal's size.
// The screen is drawn after every key. Nothing may crash, hang or leak; the
// selected reference stays one of the topic's and the text stays scrolled
// within its area; Esc always closes the window.
//
// Layout: screen width and height, the window's place and size (four
// bytes), the topic to show, the number of keys, the keys (some take the
// next two bytes as a place or a size), then the help file.

#include "help/help_viewer.h"
#include "help/help_window.h"
#include "helpfile/help_file.h"
#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "support/command_guard.h"
#include "support/guards.h"
#include "ui/core/keys.h"
#include "ui/drivers/headless_driver.h"
#include "ui/program/program.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

// An application without menu bar and status line whose palette holds the
// help colours, as the program's own has them.
struct THelpProgram : TApplication {
    THelpProgram() { InitProgram(); }
    const TPalette* GetPalette() const override { return &Palette; }
    TPalette Palette = AppPaletteWithHelp(apColor);
};

class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    std::uint8_t U8() { return At < Size ? Data[At++] : 0; }
    std::vector<std::uint8_t> Rest() const { return {Data + std::min(At, Size), Data + Size}; }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
};

constexpr std::uint16_t Keys[] = {kbUp,   kbDown,     kbLeft,  kbRight,    kbPgUp,
                                  kbPgDn, kbHome,     kbEnd,   kbCtrlPgUp, kbCtrlPgDn,
                                  kbTab,  kbShiftTab, kbEnter, kbAltF1};
constexpr int DoubleClick = std::size(Keys);
constexpr int Resize = DoubleClick + 1;
constexpr int Choices = Resize + 1;

// What must hold whenever the viewer is drawn.
void CheckViewer(const THelpViewer& v) {
    Require(v.Selected >= 1 && v.Selected <= std::max(1, v.Topic->GetNumCrossRefs()));
    Require(v.Delta.X >= 0 && v.Delta.X <= std::max(0, v.Limit.X - v.Size.X));
    Require(v.Delta.Y >= 0 && v.Delta.Y <= std::max(0, v.Limit.Y - v.Size.Y));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        InitMemory();
        return RegisterHelpFile();
    }();
    Require(ready);
    TInput in(data, size);
    const int width = 1 + in.U8() % 100;
    const int height = 1 + in.U8() % 50;
    // The window may stand partly off the screen; Locate keeps it within
    // its size limits.
    const int x = in.U8() % (width + 8) - 4;
    const int y = in.U8() % (height + 8) - 4;
    const int w = in.U8() % 104;
    const int h = in.U8() % 54;
    const int context = in.U8();
    // Enough keys to reach any reference of a topic and back; more only slow
    // each input down, as the screen is drawn after every one.
    const int count = in.U8() % 65;
    std::vector<std::uint8_t> keys;
    for (int i = 0; i < count * 3; ++i)
        keys.push_back(in.U8());

    THeadlessDriver screen(width, height);
    TDriverGuard driver(&screen);
    TCommandsGuard commands;
    {
        THelpProgram app;
        auto window = std::make_unique<THelpWindow>(
            std::make_unique<THelpFile>(std::make_unique<TMemoryStream>(in.Rest())), context);
        THelpViewer* viewer = nullptr;
        for (const auto& v : window->Subviews())
            if (auto* found = dynamic_cast<THelpViewer*>(v.get()))
                viewer = found;
        Require(viewer != nullptr);
        window->Options &= static_cast<std::uint16_t>(~ofCentered);
        window->Locate(TRect(x, y, x + w, y + h));

        // Each key, with the two bytes after it, is three bytes; a step after
        // each one sees the screen drawn.
        TPoint screenSize{width, height};
        for (std::size_t i = 0; i + 2 < keys.size(); i += 3) {
            const int choice = keys[i] % Choices;
            if (choice == DoubleClick) {
                const int cx = keys[i + 1] % screenSize.X;
                const int cy = keys[i + 2] % screenSize.Y;
                screen.Click(cx, cy);
                screen.Click(cx, cy);
            } else if (choice == Resize) {
                screenSize = {1 + keys[i + 1] % 100, 1 + keys[i + 2] % 50};
                screen.Resize(screenSize.X, screenSize.Y);
            } else {
                screen.Key(Keys[choice]);
            }
            screen.Then([viewer] { CheckViewer(*viewer); });
        }
        screen.Key(kbEsc);
        try {
            app.ExecView(window.get());
        } catch (const THeadlessExhausted&) {
            std::abort(); // Esc did not close the window
        }
        window.reset();
    }
    return 0;
}
