#include "ui/views/view.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/views/group.h"
#include "ui/views/view_root.h"

#include <algorithm>
#include <climits>

namespace {

TCommandSet CurCommandSet = TView::InitialCommands();

} // namespace

TCommandSet TView::InitialCommands() {
    TCommandSet s = TCommandSet::All();
    s.Remove(TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev});
    return s;
}

bool TView::CommandSetChanged = false;

TView::TView(const TRect& bounds) { SetBounds(bounds); }

const TStreamRec RView{otView, TView::Build, "TView"};

TView::TView(TStream& s) {
    Origin = ReadPoint(s);
    Size = ReadPoint(s);
    Cursor = ReadPoint(s);
    GrowMode = s.ReadU8();
    DragMode = s.ReadU8();
    HelpCtx = s.ReadU16();
    State = static_cast<std::uint16_t>(s.ReadU16() & ~sfRunStateMask);
    Options = s.ReadU16();
    EventMask = s.ReadU16();
    // Views draw whole rows through a draw buffer, so no stored view may be
    // wider than one.
    auto sane = [](int n) { return n >= 0 && n <= TDrawBuffer::MaxWidth; };
    if (s.Status == stOk && !(sane(Size.X) && sane(Size.Y)))
        s.Error(stReadError, 0);
}

const TStreamRec* TView::GetStreamRec() const { return &RView; }

void TView::Store(TStream& s) const {
    WritePoint(s, Origin);
    WritePoint(s, Size);
    WritePoint(s, Cursor);
    s.WriteU8(GrowMode);
    s.WriteU8(DragMode);
    s.WriteU16(HelpCtx);
    s.WriteU16(static_cast<std::uint16_t>(State & ~sfRunStateMask));
    s.WriteU16(Options);
    s.WriteU16(EventMask);
}

TObject* TView::Build(TStream& s) { return new TView(s); }

TView::~TView() {
    // A view deleted while still owned leaves its owner first.
    if (Owner)
        Owner->Remove(this).release();
}

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', MapColor(1), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TView::DrawView() {}

bool TView::GlobalClip(TPoint& origin, TRect& clip) const {
    origin = {0, 0};
    clip = GetExtent();
    const TView* v = this;
    while (v) {
        if (!(v->State & sfVisible))
            return false;
        origin += v->Origin;
        clip.Move(v->Origin.X, v->Origin.Y);
        if (!v->Owner)
            return v == ViewRoot;
        TRect owner = v->Owner->GetExtent();
        clip.Intersect(owner);
        v = v->Owner;
    }
    return false;
}

bool TView::Exposed() const {
    TPoint o;
    TRect c;
    return GlobalClip(o, c) && !c.Empty();
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* buf) {
    TPoint org;
    TRect clip;
    if (!ViewRoot || !GlobalClip(org, clip))
        return;
    TScreenBuffer& scr = ViewRoot->Screen();
    for (int row = 0; row < h; ++row) {
        const int gy = org.Y + y + row;
        if (gy < clip.A.Y || gy >= clip.B.Y)
            continue;
        for (int col = 0; col < w; ++col) {
            const int gx = org.X + x + col;
            if (gx >= clip.A.X && gx < clip.B.X)
                scr.Put(gx, gy, buf[row * w + col], this);
        }
    }
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    for (int row = 0; row < h; ++row)
        WriteBuf(x, y + row, w, 1, buf.Data());
}

void TView::WriteChar(int x, int y, std::uint8_t c, std::uint8_t color, int count) {
    if (count <= 0)
        return;
    TDrawBuffer b;
    b.MoveChar(0, c, MapColor(color), std::min(count, TDrawBuffer::MaxWidth));
    WriteBuf(x, y, std::min(count, TDrawBuffer::MaxWidth), 1, b);
}

void TView::WriteStr(int x, int y, std::string_view str, std::uint8_t color) {
    if (str.empty())
        return;
    TDrawBuffer b;
    const int n = b.MoveStr(0, str, MapColor(color));
    WriteBuf(x, y, std::min(n, TDrawBuffer::MaxWidth), 1, b);
}

const TPalette* TView::GetPalette() const { return nullptr; }

std::uint8_t TView::MapColor(std::uint8_t index) const {
    if (index == 0)
        return ErrorAttr;
    const TView* v = this;
    while (v) {
        const TPalette* p = v->GetPalette();
        if (p && p->Size() != 0) {
            if (index > p->Size())
                return ErrorAttr;
            index = (*p)[index];
            if (index == 0)
                return ErrorAttr;
        }
        v = v->Owner;
    }
    return index;
}

std::uint16_t TView::GetColor(std::uint16_t color) const {
    std::uint16_t result = MapColor(static_cast<std::uint8_t>(color & 0xFF));
    if (color >> 8)
        result |= static_cast<std::uint16_t>(MapColor(static_cast<std::uint8_t>(color >> 8)) << 8);
    return result;
}

void TView::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown && !(State & (sfSelected | sfDisabled)) &&
        (Options & ofSelectable)) {
        if (!Focus() || !(Options & ofFirstClick))
            ClearEvent(event);
    }
}

void TView::ClearEvent(TEvent& event) {
    event.What = evNothing;
    event.InfoPtr = this;
}

void TView::GetEvent(TEvent& event) {
    if (Owner)
        Owner->GetEvent(event);
    else
        event = TEvent{};
}

void TView::PutEvent(const TEvent& event) {
    if (Owner)
        Owner->PutEvent(event);
}

bool TView::EventAvail() { return Owner && Owner->EventAvail(); }

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    do {
        GetEvent(event);
    } while (!(event.What & (mask | evMouseUp)));
    return event.What != evMouseUp;
}

void TView::KeyEvent(TEvent& event) {
    do {
        GetEvent(event);
    } while (event.What != evKeyDown);
}

TPoint TView::MakeGlobal(TPoint p) const {
    for (const TView* v = this; v; v = v->Owner)
        p += v->Origin;
    return p;
}

TPoint TView::MakeLocal(TPoint p) const {
    for (const TView* v = this; v; v = v->Owner)
        p -= v->Origin;
    return p;
}

bool TView::MouseInView(TPoint global) const { return GetExtent().Contains(MakeLocal(global)); }

bool TView::ContainsMouse(const TEvent& event) const {
    return (State & sfVisible) && MouseInView(event.Where);
}

bool TView::CommandEnabled(std::uint16_t command) { return CurCommandSet.Has(command); }

void TView::EnableCommand(std::uint16_t command) { EnableCommands(TCommandSet{command}); }

void TView::DisableCommand(std::uint16_t command) { DisableCommands(TCommandSet{command}); }

void TView::EnableCommands(const TCommandSet& commands) {
    TCommandSet s = CurCommandSet;
    s.Insert(commands);
    SetCommands(s);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet s = CurCommandSet;
    s.Remove(commands);
    SetCommands(s);
}

void TView::GetCommands(TCommandSet& commands) { commands = CurCommandSet; }

void TView::SetCommands(const TCommandSet& commands) {
    if (!(commands == CurCommandSet))
        CommandSetChanged = true;
    CurCommandSet = commands;
}

std::uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(std::uint16_t command) {
    TView* top = TopView();
    if (top && top != this)
        top->EndModal(command);
}

TView* TView::TopView() {
    TView* p = this;
    while (p && !(p->State & sfModal))
        p = p->Owner;
    return p;
}

void TView::SetState(std::uint16_t state, bool enable) {
    if (enable)
        State |= state;
    else
        State &= static_cast<std::uint16_t>(~state);
    if (!Owner)
        return;
    if (state & sfVisible) {
        if (Options & ofSelectable)
            Owner->ResetCurrent();
    }
    if (state & sfFocused)
        Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    DrawView();
}

bool TView::Valid(std::uint16_t) { return true; }

std::uint16_t TView::GetHelpCtx() {
    if (State & sfDragging)
        return hcDragging;
    return HelpCtx;
}

std::size_t TView::DataSize() { return 0; }
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

TRect TView::GetBounds() const { return {Origin, Origin + Size}; }
TRect TView::GetExtent() const { return {0, 0, Size.X, Size.Y}; }

TRect TView::GetClipRect() const {
    TPoint org;
    TRect clip;
    if (!GlobalClip(org, clip))
        return {};
    clip.Move(-org.X, -org.Y);
    return clip;
}

void TView::SetBounds(const TRect& bounds) {
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    if (!Owner)
        return;
    // Owner->Size is already the new size.
    const TPoint now = Owner->Size;
    if (!HasRef || !(bounds == LastCalc)) {
        RefBounds = bounds;
        RefOwnerSize = now - delta;
        HasRef = true;
    }
    bounds = RefBounds;
    auto grow = [this](int& i, int ref, int cur) {
        if ((GrowMode & gfGrowRel) && ref > 0)
            i = (i * cur + (ref >> 1)) / ref;
        else
            i += cur - ref;
    };
    if (GrowMode & gfGrowLoX)
        grow(bounds.A.X, RefOwnerSize.X, now.X);
    if (GrowMode & gfGrowHiX)
        grow(bounds.B.X, RefOwnerSize.X, now.X);
    if (GrowMode & gfGrowLoY)
        grow(bounds.A.Y, RefOwnerSize.Y, now.Y);
    if (GrowMode & gfGrowHiY)
        grow(bounds.B.Y, RefOwnerSize.Y, now.Y);
    // A view that keeps its size and was centred stays centred.
    if ((Options & ofCenterX) && !(GrowMode & (gfGrowLoX | gfGrowHiX)))
        bounds.Move((now.X - (bounds.B.X - bounds.A.X)) / 2 - bounds.A.X, 0);
    if ((Options & ofCenterY) && !(GrowMode & (gfGrowLoY | gfGrowHiY)))
        bounds.Move(0, (now.Y - (bounds.B.Y - bounds.A.Y)) / 2 - bounds.A.Y);
    // Only the least size applies: an owner smaller than the view clips it
    // rather than squeezing it.
    TPoint mn, mx;
    SizeLimits(mn, mx);
    bounds.B.X = bounds.A.X + std::max(bounds.B.X - bounds.A.X, mn.X);
    bounds.B.Y = bounds.A.Y + std::max(bounds.B.Y - bounds.A.Y, mn.Y);
    FitInOwner(bounds);
    LastCalc = bounds;
}

void TView::FitInOwner(TRect&) const {}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (Owner)
        max = Owner->Size;
    else
        max = {INT_MAX, INT_MAX};
}

void TView::Locate(TRect bounds) {
    TPoint mn, mx;
    SizeLimits(mn, mx);
    bounds.B.X = bounds.A.X + std::clamp(bounds.B.X - bounds.A.X, mn.X, std::max(mn.X, mx.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.B.Y - bounds.A.Y, mn.Y, std::max(mn.Y, mx.Y));
    if (!(bounds == GetBounds()))
        ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) { Locate({x, y, x + Size.X, y + Size.Y}); }

void TView::GrowTo(int x, int y) { Locate({Origin.X, Origin.Y, Origin.X + x, Origin.Y + y}); }

namespace {

void MoveGrow(TView& v, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
              std::uint8_t mode) {
    s.X = std::clamp(s.X, minSize.X, std::max(minSize.X, maxSize.X));
    s.Y = std::clamp(s.Y, minSize.Y, std::max(minSize.Y, maxSize.Y));
    p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
    p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
    if (mode & dmLimitLoX)
        p.X = std::max(p.X, limits.A.X);
    if (mode & dmLimitLoY)
        p.Y = std::max(p.Y, limits.A.Y);
    if (mode & dmLimitHiX)
        p.X = std::min(p.X, limits.B.X - s.X);
    if (mode & dmLimitHiY)
        p.Y = std::min(p.Y, limits.B.Y - s.Y);
    v.Locate({p, p + s});
}

} // namespace

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.What == evMouseDown) {
        if (mode & dmDragMove) {
            const TPoint offset = Origin - (Owner ? Owner->MakeLocal(event.Where) : event.Where);
            do {
                const TPoint where = Owner ? Owner->MakeLocal(event.Where) : event.Where;
                MoveGrow(*this, where + offset, Size, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        } else {
            const TPoint offset = Size - MakeLocal(event.Where);
            do {
                MoveGrow(*this, Origin, MakeLocal(event.Where) + offset, limits, minSize, maxSize,
                         mode);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        // Keyboard: arrows move, Shift or Ctrl with the arrows (or the keys
        // Home, End, PgUp and PgDn) change the size, Enter keeps the
        // change and Esc undoes it.
        const TRect saved = GetBounds();
        for (;;) {
            TPoint p = Origin, s = Size;
            KeyEvent(event);
            const bool grow =
                (mode & dmDragGrow) &&
                ((event.ShiftState & (kbShift | kbCtrlShift)) || !(mode & dmDragMove));
            int dx = 0, dy = 0;
            bool sizeKey = false;
            switch (event.KeyCode) {
            case kbLeft:
                dx = -1;
                break;
            case kbRight:
                dx = 1;
                break;
            case kbUp:
                dy = -1;
                break;
            case kbDown:
                dy = 1;
                break;
            case kbCtrlLeft:
                dx = -1;
                sizeKey = true;
                break;
            case kbCtrlRight:
                dx = 1;
                sizeKey = true;
                break;
            case kbHome:
                dx = -1;
                sizeKey = true;
                break;
            case kbEnd:
                dx = 1;
                sizeKey = true;
                break;
            case kbPgUp:
                dy = -1;
                sizeKey = true;
                break;
            case kbPgDn:
                dy = 1;
                sizeKey = true;
                break;
            case kbEnter:
                SetState(sfDragging, false);
                return;
            case kbEsc:
                Locate(saved);
                SetState(sfDragging, false);
                return;
            default:
                continue;
            }
            if ((grow || sizeKey) && (mode & dmDragGrow)) {
                s.X += dx;
                s.Y += dy;
            } else if (mode & dmDragMove) {
                p.X += dx;
                p.Y += dy;
            }
            MoveGrow(*this, p, s, limits, minSize, maxSize, mode);
        }
    }
    SetState(sfDragging, false);
}

void TView::Select() {
    if (!(Options & ofSelectable) || !Owner)
        return;
    if (Options & ofTopSelect)
        MakeFirst();
    Owner->SetCurrent(this, NormalSelect);
}

bool TView::Focus() {
    if (State & (sfSelected | sfModal))
        return true;
    if (!Owner)
        return true;
    if (!Owner->Focus())
        return false;
    TView* cur = Owner->Current;
    if (cur && (cur->Options & ofValidate) && !cur->Valid(cmReleasedFocus))
        return false;
    Select();
    return true;
}

void TView::Show() {
    if (!(State & sfVisible))
        SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible)
        SetState(sfVisible, false);
}

void TView::MakeFirst() {
    if (Owner)
        PutInFrontOf(Owner->First());
}

void TView::PutInFrontOf(TView* target) {
    if (!Owner || target == this)
        return;
    Owner->MoveInZ(this, target);
}

TView* TView::NextView() const {
    if (!Owner)
        return nullptr;
    const int i = Owner->IndexOf(this);
    return Owner->At(i + 1);
}

TView* TView::PrevView() const {
    if (!Owner)
        return nullptr;
    const int i = Owner->IndexOf(this);
    return i > 0 ? Owner->At(i - 1) : nullptr;
}

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
    DrawView();
}

void TView::Destroy(TView* view) {
    // A view already handed over is not handed over twice.
    if (!view || (ViewRoot && !view->Owner && ViewRoot->IsDeferred(view)))
        return;
    // The view's handlers run in the loop of its innermost modal owner; one
    // of them may have started the modal loop that runs now, so the view
    // waits for its own loop's level, not the current one.
    int level = -1;
    if (view->Owner) {
        int modalOwners = 0;
        const TView* top = view;
        for (const TGroup* g = view->Owner; g; g = g->Owner) {
            if (g->State & sfModal)
                ++modalOwners;
            top = g;
        }
        if (top == ViewRoot)
            level = modalOwners;
    }
    std::unique_ptr<TView> owned;
    if (view->Owner)
        owned = view->Owner->Remove(view);
    else
        owned.reset(view);
    if (ViewRoot && view != ViewRoot)
        ViewRoot->DeferDestroy(std::move(owned), level);
}

TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (!receiver)
        return nullptr;
    TEvent e = TEvent::Message(what, command, infoPtr);
    receiver->HandleEvent(e);
    if (e.What == evNothing)
        return static_cast<TView*>(e.InfoPtr);
    return nullptr;
}

TPoint ReadPoint(TStream& s) {
    const int x = s.ReadS16();
    return {x, s.ReadS16()};
}

void WritePoint(TStream& s, TPoint p) {
    s.WriteS16(static_cast<std::int16_t>(p.X));
    s.WriteS16(static_cast<std::int16_t>(p.Y));
}
