/*
 * Keeps the visible part of a larger area in step with up to two scroll bars. ScrollTo and the
 * mouse wheel move a bar where there is one, and ScrollDraw then copies the bars' values into
 * Delta and redraws. An axis without a bar has Delta as its only state and is clamped here
 * instead. SetLimit derives the bars' ranges from Limit and Size, so it has to run again whenever
 * either of them changes.
 */
#include "ui/controls/scroller.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/controls/scroll_bar.h"

#include <algorithm>

namespace {

// Entries 6 and 7 of a window's palette: normal and selected text.
const TPalette ScrollerPalette{6, 7};

// Rows one step of the mouse wheel moves, as terminals commonly do.
constexpr int WheelRows = 3;

} // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

const TStreamRec RScroller{otScroller, TScroller::Build, "TScroller"};

TScroller::TScroller(TStream& s) : TView(s), HScrollBar(nullptr), VScrollBar(nullptr) {
    s.GetPeerRef(HScrollBar);
    s.GetPeerRef(VScrollBar);
    Delta = ReadPoint(s);
    Limit = ReadPoint(s);
    // Negative offsets or sizes are rejected only while the stream is still good, so an earlier
    // error is not replaced. The order of reads must match Store.
    if (s.Status == stOk && (Delta.X < 0 || Delta.Y < 0 || Limit.X < 0 || Limit.Y < 0))
        s.Error(stReadError, 0);
}

const TStreamRec* TScroller::GetStreamRec() const { return &RScroller; }

void TScroller::Store(TStream& s) const {
    TView::Store(s);
    s.PutPeerRef(HScrollBar);
    s.PutPeerRef(VScrollBar);
    WritePoint(s, Delta);
    WritePoint(s, Limit);
}

TObject* TScroller::Build(TStream& s) { return new TScroller(s); }

const TPalette* TScroller::GetPalette() const { return &ScrollerPalette; }

void TScroller::ScrollDraw() {
    // An axis without a bar compares equal to itself, so only a bar can cause a difference here.
    const TPoint d{HScrollBar ? HScrollBar->Value : Delta.X,
                   VScrollBar ? VScrollBar->Value : Delta.Y};
    if (d == Delta)
        return;
    // The cursor stays on the same spot of the area.
    Cursor += Delta - d;
    // Set after the cursor was moved, which needs the old offset: when Delta.Y goes from 10 to 12,
    // a cursor on row 5 moves to row 3.
    Delta = d;
    DrawView();
}

void TScroller::ScrollTo(int x, int y) {
    // Without a bar the scroller keeps the axis within the area itself.
    if (!HScrollBar)
        Delta.X = std::clamp(x, 0, std::max(0, Limit.X - Size.X));
    if (!VScrollBar)
        Delta.Y = std::clamp(y, 0, std::max(0, Limit.Y - Size.Y));
    if (HScrollBar)
        HScrollBar->SetValue(x);
    if (VScrollBar)
        VScrollBar->SetValue(y);
    // The bars' broadcasts reach this view only through a shared owner.
    ScrollDraw();
    // ScrollDraw sees no difference on an axis without a bar, whose Delta was set above, so the
    // redraw is forced here.
    DrawView();
}

void TScroller::SetLimit(int x, int y) {
    Limit = {std::max(0, x), std::max(0, y)};
    // With Limit.X 100 and Size.X 80 the bar runs from 0 to 20 and pages by 79 columns, which
    // leaves one column in sight. A view wider than the area gives a negative maximum, which
    // SetParams raises to 0.
    if (HScrollBar)
        HScrollBar->SetParams(HScrollBar->Value, 0, Limit.X - Size.X, std::max(1, Size.X - 1),
                              HScrollBar->ArStep);
    if (VScrollBar)
        VScrollBar->SetParams(VScrollBar->Value, 0, Limit.Y - Size.Y, std::max(1, Size.Y - 1),
                              VScrollBar->ArStep);
    ScrollTo(HScrollBar ? HScrollBar->Value : Delta.X, VScrollBar ? VScrollBar->Value : Delta.Y);
}

// The bounds come first, because SetLimit computes ranges and page steps from the new Size.
void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    SetLimit(Limit.X, Limit.Y);
    DrawView();
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evMouseWheel) {
        const int rows = WheelRows * event.Wheel;
        if (VScrollBar)
            VScrollBar->SetValue(VScrollBar->Value + rows);
        else
            ScrollTo(Delta.X, Delta.Y + rows);
        ClearEvent(event);
        return;
    }
    // The null test matters: a broadcast without InfoPtr would otherwise match a missing bar.
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged && event.InfoPtr &&
        (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar))
        ScrollDraw();
}

void TScroller::ShowBars() {
    ShowScrollBars(GetState(sfActive | sfSelected), HScrollBar, VScrollBar);
}

// The base class stores the flags first, so that ShowBars reads the new state.
void TScroller::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfSelected))
        ShowBars();
}
