/*
 * Gives a framed window its behaviour on top of a group of subviews. Events go to the subviews
 * first, and what they leave uncleared is handled here as resize, close, zoom, Tab or selection by
 * number. Selecting the window makes it active and enables the commands its Flags allow;
 * deselecting undoes both. Store and the stream constructor must agree on the order of fields.
 */
#include "ui/views/window.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/views/frame.h"

#include <algorithm>
#include <cstdint>

namespace {

// Each palette maps to its own block of eight entries in the owner's palette: 8-15, 16-23 or
// 24-31.
const TPalette BlueWindowPalette{8, 9, 10, 11, 12, 13, 14, 15};
const TPalette CyanWindowPalette{16, 17, 18, 19, 20, 21, 22, 23};
const TPalette GrayWindowPalette{24, 25, 26, 27, 28, 29, 30, 31};

} // namespace

TWindow::TWindow(const TRect& bounds, std::string_view title, std::int16_t number)
    : TGroup(bounds), Number(number), Title(title) {
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    ZoomRect = GetBounds();
    Frame = new TFrame(GetExtent());
    Insert(Frame);
}

const TStreamRec RWindow{otWindow, TWindow::Build, "TWindow"};

TWindow::TWindow(TStream& s) : TGroup(s) {
    Flags = s.ReadU8();
    // Read in its own statement because C++ does not fix the order in which arguments are
    // evaluated, and A is stored before B.
    const TPoint a = ReadPoint(s);
    ZoomRect = TRect(a, ReadPoint(s));
    Number = s.ReadS16();
    Palette = s.ReadU8();
    Title = s.ReadStr();
    // A null reference is accepted and leaves Frame null; only a subview of another type is an
    // error.
    TView* frame = GetSubviewRef(s);
    Frame = dynamic_cast<TFrame*>(frame);
    if (frame && !Frame)
        s.Error(stReadError, 0);
}

const TStreamRec* TWindow::GetStreamRec() const { return &RWindow; }

void TWindow::Store(TStream& s) const {
    TGroup::Store(s);
    s.WriteU8(Flags);
    WritePoint(s, ZoomRect.A);
    WritePoint(s, ZoomRect.B);
    s.WriteS16(Number);
    s.WriteU8(Palette);
    s.WriteStr(Title);
    PutSubviewRef(s, Frame);
}

TObject* TWindow::Build(TStream& s) { return new TWindow(s); }

const TPalette* TWindow::GetPalette() const {
    switch (Palette) {
    case wpCyanWindow:
        return &CyanWindowPalette;
    case wpGrayWindow:
        return &GrayWindowPalette;
    default:
        return &BlueWindowPalette;
    }
}

std::string TWindow::GetTitle(int) const { return Title; }

void TWindow::Close() {
    if (Valid(cmClose))
        Destroy(this); // this window is destroyed after the current event
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmResize:
            if (Flags & (wfMove | wfGrow)) {
                TPoint mn, mx;
                SizeLimits(mn, mx);
                const TRect limits = Owner ? Owner->GetExtent() : GetBounds();
                // The wf bits can be passed as drag bits because wfMove equals dmDragMove (0x01)
                // and wfGrow equals dmDragGrow (0x02).
                DragView(event, static_cast<std::uint8_t>(DragMode | (Flags & (wfMove | wfGrow))),
                         limits, mn, mx);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((Flags & wfClose) && (!event.InfoPtr || event.InfoPtr == this)) {
                ClearEvent(event);
                if (!(State & sfModal)) {
                    Close(); // may destroy this window
                } else {
                    // A modal window is not closed here; the request is put back as cmCancel.
                    PutEvent(TEvent::Message(evCommand, cmCancel));
                }
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) && (!event.InfoPtr || event.InfoPtr == this)) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.What == evKeyDown) {
        if (event.KeyCode == kbTab) {
            SelectNext(true);
            ClearEvent(event);
        } else if (event.KeyCode == kbShiftTab) {
            SelectNext(false);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmSelectWindowNum &&
               reinterpret_cast<std::intptr_t>(event.InfoPtr) == Number &&
               (Options & ofSelectable)) {
        // InfoPtr carries the window number itself, not an address.
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(std::uint16_t state, bool enable) {
    TGroup::SetState(state, enable);
    if (state & sfSelected) {
        // This nested call has no sfSelected bit, so it does not come back into this branch.
        SetState(sfActive, enable);
        // The set is rebuilt from the current Flags, so a flag cleared while the window is
        // selected leaves its command enabled on deselection.
        TCommandSet cmds{cmNext, cmPrev};
        if (Flags & (wfGrow | wfMove))
            cmds.Insert(cmResize);
        if (Flags & wfClose)
            cmds.Insert(cmClose);
        if (Flags & wfZoom)
            cmds.Insert(cmZoom);
        if (enable)
            EnableCommands(cmds);
        else
            DisableCommands(cmds);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = MinWinSize;
}

void TWindow::FitInOwner(TRect& bounds) const {
    if (!Owner)
        return;
    // A window left off the screen would still be the active one and take
    // the keys, unseen.
    const TPoint room = Owner->Size - (bounds.B - bounds.A);
    // With an owner 80 wide, a window 20 wide at 70 has room 60 and moves to 60. If it is wider
    // than the owner, room is negative, and max keeps the upper limit at 0 as clamp requires.
    const int x = std::clamp(bounds.A.X, 0, std::max(room.X, 0));
    const int y = std::clamp(bounds.A.Y, 0, std::max(room.Y, 0));
    bounds.Move(x - bounds.A.X, y - bounds.A.Y);
}

void TWindow::Zoom() {
    TPoint mn, mx;
    SizeLimits(mn, mx);
    // Only the size is compared, so a window of maximum size counts as zoomed wherever it lies.
    if (!(Size == mx)) {
        ZoomRect = GetBounds();
        Locate({0, 0, mx.X, mx.Y});
    } else {
        Locate(ZoomRect);
    }
}
