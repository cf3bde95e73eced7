/*
 * Measures, places and paints the box of a submenu. The constructor fixes the size from the items,
 * and Draw relies on it: names begin at column 2 and key texts end at column w - 3. Each item,
 * separators included, has one row from row 1 down, in Draw and GetItemRect alike, while the first
 * and last rows belong to the frame.
 */
#include "ui/menus/menu_box.h"

#include <algorithm>

namespace {

// Single-line frame characters of code page 437.
constexpr std::uint8_t TopLeft = 0xDA, TopRight = 0xBF, BottomLeft = 0xC0, BottomRight = 0xD9;
constexpr std::uint8_t LineChar = 0xC4, SideChar = 0xB3, LeftTee = 0xC3, RightTee = 0xB4;
constexpr std::uint8_t SubMenuMark = 0x10; // ►

int ParamWidth(const TMenuItem* p) {
    if (p->SubMenu)
        return 1;
    return static_cast<int>(p->Param.size());
}

// The box is as wide as its longest row: the name, then at least three
// blanks before the key text, with a blank and the frame on either side.
TPoint BoxSize(const TMenu* menu) {
    int inner = 0, rows = 0;
    for (const TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
        ++rows;
        if (p->IsLine())
            continue;
        const int param = ParamWidth(p);
        // A name of 4 cells with a key text of 2 needs 4 + 3 + 2 = 9, which makes the box 13 wide.
        inner = std::max(inner, CStrLen(p->Name) + (param > 0 ? 3 + param : 0));
    }
    return {inner + 4, rows + 2};
}

} // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TMenuView(bounds, menu, parent) {
    State |= sfShadow;
    const TPoint s = BoxSize(menu);
    // With A.X 70, B.X 80 and a width of 20 the box moves back to 60. The outer max wins when the
    // box is larger than the limit, which then starts at 0 and runs past it.
    const int x = std::max(0, std::min(bounds.A.X, bounds.B.X - s.X));
    const int y = std::max(0, std::min(bounds.A.Y, bounds.B.Y - s.Y));
    // The base class was given the limits as its bounds; the real rectangle replaces them here.
    SetBounds({x, y, x + s.X, y + s.Y});
}

TRect TMenuBox::GetItemRect(TMenuItem* item) {
    int y = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next, ++y)
        if (p == item)
            return {1, y, Size.X - 1, y + 1};
    return {};
}

void TMenuBox::Draw() {
    const std::uint8_t frame = MapColor(1);
    const int w = Size.X;
    TDrawBuffer b;

    b.MoveChar(0, LineChar, frame, w);
    b.PutChar(0, TopLeft);
    b.PutChar(w - 1, TopRight);
    WriteLine(0, 0, w, 1, b);

    int y = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next, ++y) {
        if (p->IsLine()) {
            b.MoveChar(0, LineChar, frame, w);
            b.PutChar(0, LeftTee);
            b.PutChar(w - 1, RightTee);
        } else {
            const std::uint16_t colors = ItemColors(p, IsOpen() && p == Current);
            const std::uint8_t text = static_cast<std::uint8_t>(colors & 0xFF);
            b.MoveChar(0, SideChar, frame, 1);
            b.MoveChar(1, ' ', text, w - 2);
            b.MoveChar(w - 1, SideChar, frame, 1);
            b.MoveCStr(2, p->Name, colors);
            if (p->SubMenu)
                b.MoveChar(w - 3, SubMenuMark, text, 1);
            else if (!p->Param.empty())
                b.MoveStr(w - 2 - static_cast<int>(p->Param.size()), p->Param, text);
        }
        WriteLine(0, y, w, 1, b);
    }

    // The loop left y on the row after the last item.
    b.MoveChar(0, LineChar, frame, w);
    b.PutChar(0, BottomLeft);
    b.PutChar(w - 1, BottomRight);
    WriteLine(0, y, w, 1, b);
}
