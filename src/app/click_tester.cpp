/*
 * Draws a text strip that changes colour on a double click, with Clicked choosing between the two
 * palette entries.
 */
#include "app/click_tester.h"

namespace {

// Label normal and label selected of the dialog palette.
const TPalette ClickTesterPalette{7, 8};

} // namespace

TClickTester::TClickTester(const TRect& bounds, std::string_view text)
    : TStaticText(bounds, text) {}

const TPalette* TClickTester::GetPalette() const { return &ClickTesterPalette; }

void TClickTester::Draw() {
    const std::uint8_t color = MapColor(Clicked ? 2 : 1);
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, Text, color);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TClickTester::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What != evMouseDown)
        return;
    if (event.Double) {
        Clicked = !Clicked;
        DrawView();
    }
    // Each press is consumed here, a single click as well, though only a double one repaints.
    ClearEvent(event);
}
