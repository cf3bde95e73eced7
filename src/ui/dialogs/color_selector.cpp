#include "ui/dialogs/color_selector.h"

#include "ui/dialogs/color_commands.h"
#include "ui/views/group.h"

namespace {

// Entry 6 of the dialog palette (static text) fills what the blocks leave.
const TPalette SelectorPalette{6};

constexpr int Columns = 4;
constexpr int BlockWidth = 3;
constexpr std::uint8_t Block = 0xDB; // █
constexpr std::uint8_t Mark = 0x08;  // ◘

// A block shows its colour itself, so it is written with that colour and
// not through the palette: the glyph in the colour, on the same colour
// where a terminal leaves part of the cell to the background.
std::uint8_t BlockAttr(int color) { return static_cast<std::uint8_t>(color | (color & 7) << 4); }

// The mark's hole shows the opposite grey, so it stands out on any colour.
std::uint8_t MarkAttr(int color) {
    return static_cast<std::uint8_t>(color | ((color & 7) < 4 ? 0x70 : 0x00));
}

} // namespace

TColorSelector::TColorSelector(const TRect& bounds, TKind kind) : TView(bounds), Kind(kind) {
    Options |= ofSelectable | ofFirstClick;
    ShowCursor();
    SetColor(0);
}

const TPalette* TColorSelector::GetPalette() const { return &SelectorPalette; }

void TColorSelector::SetColor(std::uint8_t color) {
    Color = static_cast<std::uint8_t>(color % Count());
    SetCursor(Color % Columns * BlockWidth + 1, Color / Columns);
    DrawView();
}

void TColorSelector::Draw() {
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', MapColor(1), Size.X);
        for (int x = 0; x < Columns; ++x) {
            const int color = y * Columns + x;
            if (color >= Count() || (x + 1) * BlockWidth > TDrawBuffer::MaxWidth)
                break;
            // Cells are set whole: an attribute of 0 (black) is a colour
            // here, where MoveChar would take it for "keep".
            for (int i = 0; i < BlockWidth; ++i)
                b[x * BlockWidth + i] = TCell{Block, BlockAttr(color)};
            if (color == Color)
                b[x * BlockWidth + 1] = TCell{Mark, MarkAttr(color)};
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

int TColorSelector::ColorAt(TPoint p) const {
    if (p.X < 0 || p.Y < 0 || p.X >= Columns * BlockWidth || !GetExtent().Contains(p))
        return -1;
    const int color = p.Y * Columns + p.X / BlockWidth;
    return color < Count() ? color : -1;
}

void TColorSelector::Choose(int color) {
    if (color == Color)
        return;
    SetColor(static_cast<std::uint8_t>(color));
    Message(Owner, evBroadcast, cmColorChanged, this);
}

void TColorSelector::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const int n = Count();
    if (event.What == evMouseDown) {
        do {
            const int color = ColorAt(MakeLocal(event.Where));
            if (color >= 0)
                Choose(color);
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        ClearEvent(event);
    } else if (event.What == evKeyDown && (State & sfFocused)) {
        int to = -1;
        switch (event.KeyCode) {
        case kbLeft:
            to = (Color + n - 1) % n;
            break;
        case kbRight:
            to = (Color + 1) % n;
            break;
        case kbUp:
            to = (Color + n - Columns) % n;
            break;
        case kbDown:
            to = (Color + Columns) % n;
            break;
        default:
            break;
        }
        if (to >= 0) {
            Choose(to);
            ClearEvent(event);
        }
    }
}
