#include "ui/views/frame.h"

#include "streams/stream_types.h"
#include "ui/views/window.h"

#include <algorithm>
#include <string>

namespace {

// Entries 1 and 2 are the passive frame and title, 3 and 4 the active ones,
// 5 the icons (and the frame while it is dragged).
const TPalette FramePalette{1, 1, 2, 2, 3};

// Corner and line characters of code page 437: passive frames are single
// lines, the active frame double lines.
struct TFrameChars {
    std::uint8_t TopLeft, Top, TopRight, Side, BottomLeft, BottomRight;
};
constexpr TFrameChars Single{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr TFrameChars Double{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

} // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

const TPalette* TFrame::GetPalette() const { return &FramePalette; }

const TStreamRec RFrame{otFrame, TFrame::Build, "TFrame"};

const TStreamRec* TFrame::GetStreamRec() const { return &RFrame; }

TObject* TFrame::Build(TStream& s) { return new TFrame(s); }

// Frames narrower than 12 columns have no room for the icons.
bool TFrame::HasCloseIcon() const {
    const auto* win = dynamic_cast<const TWindow*>(Owner);
    return win && (win->Flags & wfClose) && Size.X >= 12;
}

bool TFrame::HasZoomIcon() const {
    const auto* win = dynamic_cast<const TWindow*>(Owner);
    return win && (win->Flags & wfZoom) && Size.X >= 12;
}

void TFrame::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfDragging))
        DrawView();
}

void TFrame::Draw() {
    auto* win = dynamic_cast<TWindow*>(Owner);
    const bool active = (State & sfActive) != 0;
    const bool dragging = (State & sfDragging) != 0;
    const std::uint8_t frameColor = MapColor(dragging ? 5 : active ? 3 : 1);
    const std::uint8_t iconColor = MapColor(5);
    const TFrameChars& fc = active && !dragging ? Double : Single;
    const int w = Size.X;
    TDrawBuffer b;

    // Top line with the title, the number and the icons.
    b.MoveChar(0, fc.Top, frameColor, w);
    b.PutChar(0, fc.TopLeft);
    b.PutChar(w - 1, fc.TopRight);
    // Columns left..right (inclusive) are free for the title. The number
    // keeps its place beside the zoom icon's whether the icon shows or not,
    // so it stays put when the window is selected.
    int left = 2, right = w - 3;
    if (HasCloseIcon() && active) {
        b.MoveStr(2, "[ ]", frameColor);
        b.PutChar(3, 0xFE);
        b.PutAttribute(3, iconColor);
        left = 6;
    }
    if (HasZoomIcon() && active) {
        const bool zoomed = Owner->Owner && win->Size == Owner->Owner->Size;
        b.MoveStr(w - 5, "[ ]", frameColor);
        b.PutChar(w - 4, zoomed ? 0x12 : 0x18);
        b.PutAttribute(w - 4, iconColor);
        right = w - 7;
    }
    if (win && win->Number != wnNoNumber && win->Number < 10) {
        const int at = HasZoomIcon() ? w - 7 : w - 3;
        if (at - 1 > left) {
            b.PutChar(at, static_cast<std::uint8_t>('0' + win->Number));
            right = at - 2;
        }
    }
    if (win) {
        const int room = right - left + 1 - 2;
        if (room > 0) {
            std::string title = win->GetTitle(room);
            if (static_cast<int>(title.size()) > room)
                title.resize(static_cast<std::size_t>(room));
            if (!title.empty()) {
                const int len = static_cast<int>(title.size()) + 2;
                const int x = std::clamp((w - len) / 2, left, right + 1 - len);
                b.MoveStr(x, " " + title + " ", frameColor);
            }
        }
    }
    WriteLine(0, 0, w, 1, b);

    // The sides and the inside.
    b.MoveChar(0, ' ', frameColor, w);
    b.PutChar(0, fc.Side);
    b.PutChar(w - 1, fc.Side);
    WriteLine(0, 1, w, Size.Y - 2, b);

    // The bottom line, with the resize corner of an active window.
    b.MoveChar(0, fc.Top, frameColor, w);
    b.PutChar(0, fc.BottomLeft);
    b.PutChar(w - 1, fc.BottomRight);
    if (win && active && (win->Flags & wfGrow) && w >= 4) {
        b.MoveChar(w - 2, 0xC4, iconColor, 1);
        b.MoveChar(w - 1, 0xD9, iconColor, 1);
    }
    WriteLine(0, Size.Y - 1, w, 1, b);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    auto* win = dynamic_cast<TWindow*>(Owner);
    if (!win || event.What != evMouseDown)
        return;
    const TPoint p = MakeLocal(event.Where);
    const bool active = (State & sfActive) != 0;
    if (p.Y == 0) {
        if (active && HasCloseIcon() && p.X >= 2 && p.X <= 4) {
            // The icon acts when the button comes up over it.
            while (MouseEvent(event, evMouseMove)) {
            }
            if (MouseInView(event.Where) && MakeLocal(event.Where).Y == 0 &&
                MakeLocal(event.Where).X >= 2 && MakeLocal(event.Where).X <= 4) {
                TEvent close = TEvent::Message(evCommand, cmClose, win);
                PutEvent(close);
            }
            ClearEvent(event);
            return;
        }
        if (active && HasZoomIcon() && (p.X >= Size.X - 5 && p.X <= Size.X - 3)) {
            TEvent zoom = TEvent::Message(evCommand, cmZoom, win);
            PutEvent(zoom);
            ClearEvent(event);
            return;
        }
        if (event.Double && (win->Flags & wfZoom)) {
            TEvent zoom = TEvent::Message(evCommand, cmZoom, win);
            PutEvent(zoom);
            ClearEvent(event);
            return;
        }
        if (win->Flags & wfMove) {
            TPoint mn, mx;
            win->SizeLimits(mn, mx);
            win->DragView(event, win->DragMode | dmDragMove, win->Owner->GetExtent(), mn, mx);
            ClearEvent(event);
            return;
        }
    }
    if (active && p.X >= Size.X - 2 && p.Y == Size.Y - 1 && (win->Flags & wfGrow)) {
        TPoint mn, mx;
        win->SizeLimits(mn, mx);
        win->DragView(event, win->DragMode | dmDragGrow, win->Owner->GetExtent(), mn, mx);
        ClearEvent(event);
    }
}
