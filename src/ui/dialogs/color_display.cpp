#include "ui/dialogs/color_display.h"

#include <algorithm>

TColorDisplay::TColorDisplay(const TRect& bounds, std::string_view text)
    : TView(bounds), Text(text) {}

void TColorDisplay::SetAttr(std::uint8_t attr) {
    Attr = attr;
    DrawView();
}

void TColorDisplay::Draw() {
    // The attribute may be 0 (black on black), which MoveChar and MoveStr
    // take for "keep"; so the cells are set whole.
    TDrawBuffer b;
    const int width = std::min(Size.X, TDrawBuffer::MaxWidth);
    const int len = static_cast<int>(Text.size());
    const int left = std::max(0, (width - len) / 2);
    for (int y = 0; y < Size.Y; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inText = y == (Size.Y - 1) / 2 && x >= left && x - left < len;
            b[x] =
                TCell{inText ? static_cast<std::uint8_t>(Text[static_cast<std::size_t>(x - left)])
                             : static_cast<std::uint8_t>(' '),
                      Attr};
        }
        WriteLine(0, y, width, 1, b);
    }
}
