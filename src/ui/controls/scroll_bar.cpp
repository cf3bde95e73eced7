/*
 * Implements a scroll bar whose value always changes through SetParams when mouse, wheel, keys or
 * callers move it. SetParams clips the value, redraws and broadcasts cmScrollBarChanged to the
 * owner, where the scrolled view picks it up. ThumbPos turns the value into a place on the bar,
 * which drawing, hit testing and dragging share. The end of the code shows or hides a pair of bars
 * and creates the standard ones for a window.
 */
#include "ui/controls/scroll_bar.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/views/group.h"
#include "ui/views/window.h"

#include <algorithm>

namespace {

// Page, arrows and thumb: entries 4, 5 and 5 of a window's or dialog's
// palette (scroll bar page and scroll bar icons).
const TPalette ScrollBarPalette{4, 5, 5};

constexpr std::uint8_t PageChar = 0xB1;  // ▒
constexpr std::uint8_t ThumbChar = 0xFE; // ■
constexpr std::uint8_t UpChar = 0x1E;    // ▲
constexpr std::uint8_t DownChar = 0x1F;  // ▼
constexpr std::uint8_t LeftChar = 0x11;  // ◄
constexpr std::uint8_t RightChar = 0x10; // ►

} // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // A vertical bar stays at the right edge and grows with the height; a
    // horizontal one stays at the bottom and grows with the width.
    GrowMode = Vertical() ? gfGrowLoX | gfGrowHiX | gfGrowHiY : gfGrowLoY | gfGrowHiX | gfGrowHiY;
    EventMask |= evMouseWheel;
}

const TStreamRec RScrollBar{otScrollBar, TScrollBar::Build, "TScrollBar"};

TScrollBar::TScrollBar(TStream& s) : TView(s) {
    Value = s.ReadS16();
    Min = s.ReadS16();
    Max = s.ReadS16();
    PgStep = s.ReadS16();
    ArStep = s.ReadS16();
    // Equal limits are valid and mean there is nothing to scroll.
    if (s.Status == stOk && !(Min <= Max && Value >= Min && Value <= Max))
        s.Error(stReadError, 0);
}

const TStreamRec* TScrollBar::GetStreamRec() const { return &RScrollBar; }

void TScrollBar::Store(TStream& s) const {
    TView::Store(s);
    for (const int n : {Value, Min, Max, PgStep, ArStep})
        s.WriteS16(static_cast<std::int16_t>(n));
}

TObject* TScrollBar::Build(TStream& s) { return new TScrollBar(s); }

const TPalette* TScrollBar::GetPalette() const { return &ScrollBarPalette; }

int TScrollBar::ThumbPos() const {
    const int room = Length() - 3; // the places past the first one
    // Also guards the division below when the limits are equal.
    if (room <= 0 || Max <= Min)
        return 1;
    // Adding half the range rounds to the nearest place. With length 13 (room 10), limits 0 to 20
    // and value 5: (50 + 10) / 20 = 3, so the thumb is at 4. The product is widened because it
    // could overflow an int.
    return 1 + static_cast<int>((static_cast<long long>(Value - Min) * room + (Max - Min) / 2) /
                                (Max - Min));
}

void TScrollBar::Draw() {
    const int len = Length();
    const std::uint8_t page = MapColor(1), arrows = MapColor(2), thumb = MapColor(3);
    const bool vertical = Vertical();
    // A bar of two cells or fewer has room for its arrows alone, so no cell matches the thumb.
    const int thumbAt = len > 2 ? ThumbPos() : -1;
    const auto cellAt = [&](int p) {
        if (p == 0)
            return TCell{vertical ? UpChar : LeftChar, arrows};
        if (p == len - 1)
            return TCell{vertical ? DownChar : RightChar, arrows};
        if (p == thumbAt)
            return TCell{ThumbChar, thumb};
        return TCell{PageChar, page};
    };
    // A bar grown with its window may be longer than a draw buffer: it is
    // drawn a buffer at a time.
    for (int from = 0; from < len; from += TDrawBuffer::MaxWidth) {
        const int n = std::min(len - from, TDrawBuffer::MaxWidth);
        TDrawBuffer b;
        for (int i = 0; i < n; ++i)
            b[i] = cellAt(from + i);
        if (vertical) {
            // The buffer holds a row, so a vertical bar is written one cell at a time.
            for (int i = 0; i < n; ++i)
                WriteBuf(0, from + i, 1, 1, &b[i]);
        } else {
            WriteBuf(from, 0, n, 1, b);
        }
    }
}

// Returns the part under a point in the bar's own coordinates, or -1 outside it. The arrows are
// tested first, as ThumbPos gives 1 even on a bar too short for a thumb.
int TScrollBar::PartAt(TPoint local) const {
    if (!GetExtent().Contains(local))
        return -1;
    const bool vertical = Vertical();
    const int p = vertical ? local.Y : local.X;
    const int len = Length();
    if (p == 0)
        return vertical ? sbUpArrow : sbLeftArrow;
    if (p == len - 1)
        return vertical ? sbDownArrow : sbRightArrow;
    const int thumb = ThumbPos();
    if (p == thumb)
        return sbIndicator;
    if (p < thumb)
        return vertical ? sbPageUp : sbPageLeft;
    return vertical ? sbPageDown : sbPageRight;
}

int TScrollBar::ScrollStep(int part) const {
    // Relies on the bits of the part code: bit 1 picks the page step, bit 0 the forward direction.
    // Code 2 gives -PgStep and code 3 gives +PgStep.
    const int step = (part & 2) ? PgStep : ArStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        // Sent before the value moves, so that the scrolled view can select itself first.
        Message(Owner, evBroadcast, cmScrollBarClicked, this);
        // The part is fixed at the press; later repeats count only while the pointer is over the
        // same part.
        const int part = PartAt(MakeLocal(event.Where));
        if (part == sbIndicator) {
            DragThumb(event);
        } else if (part >= 0) {
            // The step repeats while the button is held over the same part;
            // a page press stops once the thumb has reached the pointer.
            do {
                if (PartAt(MakeLocal(event.Where)) == part)
                    SetValue(Value + ScrollStep(part));
            } while (MouseEvent(event, evMouseAuto));
        }
        ClearEvent(event);
        break;
    }
    case evKeyDown:
        // A hidden bar ignores keys.
        if ((State & sfVisible) && HandleKey(event.KeyCode))
            ClearEvent(event);
        break;
    case evMouseWheel:
        // As over the view it scrolls: three arrow steps a turn.
        SetValue(Value + 3 * ArStep * event.Wheel);
        ClearEvent(event);
        break;
    default:
        break;
    }
}

void TScrollBar::DragThumb(TEvent& event) {
    const int room = Length() - 3;
    do {
        // Reverses ThumbPos, again rounding to the nearest: with room 10 and limits 0 to 20, place
        // 4 gives (3 * 20 + 5) / 10 = 6. Values 5 and 6 both put the thumb at 4, which is why an
        // unmoved thumb must not set the value. Without room there is nowhere to drag.
        if (room > 0) {
            const TPoint local = MakeLocal(event.Where);
            // A pointer dragged past either end holds the thumb at that end.
            const int place = std::clamp(Vertical() ? local.Y : local.X, 1, room + 1);
            // The thumb already there keeps its value: a press alone changes
            // nothing.
            if (place != ThumbPos())
                SetValue(Min +
                         static_cast<int>(
                             (static_cast<long long>(place - 1) * (Max - Min) + room / 2) / room));
        }
    } while (MouseEvent(event, evMouseMove));
}

bool TScrollBar::HandleKey(std::uint16_t keyCode) {
    const bool vertical = Vertical();
    int value = Value;
    switch (keyCode) {
    case kbUp:
    case kbLeft:
        // Refuses the arrow of the other direction: Up on a horizontal bar, Left on a vertical
        // one.
        if ((keyCode == kbUp) != vertical)
            return false;
        value -= ArStep;
        break;
    case kbDown:
    case kbRight:
        if ((keyCode == kbDown) != vertical)
            return false;
        value += ArStep;
        break;
    case kbPgUp:
    case kbPgDn:
        // A horizontal bar takes the page keys only when no vertical bar beside it wants them.
        if (!vertical && VerticalBarTakesKeys())
            return false;
        value += keyCode == kbPgUp ? -PgStep : PgStep;
        break;
    case kbHome:
    case kbEnd:
        // Home and End belong to horizontal bars; vertical ones use Ctrl-PgUp and Ctrl-PgDn for
        // their ends.
        if (vertical)
            return false;
        value = keyCode == kbHome ? Min : Max;
        break;
    case kbCtrlPgUp:
    case kbCtrlPgDn:
        if (!vertical)
            return false;
        value = keyCode == kbCtrlPgUp ? Min : Max;
        break;
    default:
        return false;
    }
    // The value may overshoot, as SetParams clips it. The key is used up even when the bar is
    // already at its end.
    SetValue(value);
    return true;
}

bool TScrollBar::VerticalBarTakesKeys() const {
    // Looks among the owner's views for another visible vertical bar with ofPostProcess, the
    // option StandardScrollBar sets for keyboard use. Without an owner the answer is false.
    return Owner && Owner->FirstThat([this](TView* v) {
        const auto* bar = dynamic_cast<const TScrollBar*>(v);
        return bar && bar != this && bar->Vertical() && (bar->Options & ofPostProcess) &&
               (bar->State & sfVisible);
    });
}

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
    // A maximum below the minimum is raised to it first, since clamp needs ordered limits.
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    const int old = Value;
    // The steps do not show on the bar, so changing them alone neither redraws nor broadcasts.
    PgStep = pgStep;
    ArStep = arStep;
    if (value != Value || min != Min || max != Max) {
        Value = value;
        Min = min;
        Max = max;
        DrawView();
        // Sent last, when all fields are set, because receivers read Value and may call back into
        // the bar. New limits can cause it too: value 15 with the maximum cut to 10 becomes 10 and
        // is announced.
        if (old != value)
            ScrollDraw();
    }
}

void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }

void TScrollBar::SetStep(int pgStep, int arStep) { SetParams(Value, Min, Max, pgStep, arStep); }

void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

void ShowScrollBars(bool show, TScrollBar* hScrollBar, TScrollBar* vScrollBar) {
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        // Either bar may be null.
        if (!bar)
            continue;
        if (show)
            bar->Show();
        else
            bar->Hide();
    }
}

// A window's member, defined here because windows sit below the controls:
// the window's own source does not know the scroll bar.
TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
    // Both bars lie on the frame and leave the corners free. In a window of 40 by 20 the vertical
    // one covers rows 1 to 18 of column 39, the horizontal one columns 2 to 37 of row 19.
    const TRect r = (options & sbVertical) ? TRect(Size.X - 1, 1, Size.X, Size.Y - 1)
                                           : TRect(2, Size.Y - 1, Size.X - 2, Size.Y);
    auto* bar = new TScrollBar(r);
    Insert(bar);
    if (options & sbHandleKeyboard)
        bar->Options |= ofPostProcess;
    return bar;
}
