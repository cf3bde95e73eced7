/*
 * Lays the titles out in one row and paints them. GetItemRect and Draw add up the same widths,
 * skipping separators, so a change to one must be made in the other or clicks miss the titles.
 */
#include "ui/menus/menu_bar.h"

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

TMenuBar::~TMenuBar() { delete Menu; }

// Each title takes its text with one blank on either side, so two blanks
// stand between neighbouring titles.
TRect TMenuBar::GetItemRect(TMenuItem* item) {
    int x = 0;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        if (p->IsLine())
            continue;
        const int w = CStrLen(p->Name) + 2;
        if (p == item)
            return {x, 0, x + w, 1};
        x += w;
    }
    return {};
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', MapColor(1), Size.X);
    int x = 0;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        if (p->IsLine())
            continue;
        const int w = CStrLen(p->Name) + 2;
        // A title that would be cut off is left out, with those after it.
        if (x + w > Size.X)
            break;
        // Current keeps its value after Execute ends, so the highlight needs IsOpen as well.
        const std::uint16_t colors = ItemColors(p, IsOpen() && p == Current);
        b.MoveChar(x, ' ', static_cast<std::uint8_t>(colors & 0xFF), w);
        b.MoveCStr(x + 1, p->Name, colors);
        x += w;
    }
    WriteLine(0, 0, Size.X, 1, b);
}
