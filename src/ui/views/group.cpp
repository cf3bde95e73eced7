/*
 * Keeps a stack of owned subviews and passes events, state, bounds, data and drawing on to them.
 * Views runs from back to front: Draw goes forwards so that nearer views paint over farther ones,
 * and FirstThat goes backwards to find the frontmost match. Current points at the selected subview
 * or is null; SetCurrent moves it together with the selected and focused flags. ExecView runs a
 * modal view in a nested Execute loop, which ends when EndModal sets EndState and Valid agrees.
 */
#include "ui/views/group.h"

#include "streams/peer_context.h"
#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/views/view_root.h"

#include <algorithm>
#include <new>

namespace {

bool Selectable(const TView* v) {
    return v && (v->Options & ofSelectable) && (v->State & sfVisible) && !(v->State & sfDisabled);
}

} // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    // The group lets in every class of event; DoHandleEvent then applies the mask of each subview.
    EventMask = 0xFFFF;
}

const TStreamRec RGroup{otGroup, TGroup::Build, "TGroup"};

TGroup::TGroup(TStream& s) : TView(s) {
    TPeerContext peers(s);
    const int count = s.ReadU16();
    if (s.Status == stOk && count > MaxStoredViews)
        s.Error(stReadError, count);
    try {
        for (int i = 0; i < count && s.Status == stOk; ++i) {
            std::unique_ptr<TObject> obj(s.Get());
            if (s.Status != stOk)
                break;
            // A group never stores a null subview or an object that is no view.
            auto* view = dynamic_cast<TView*>(obj.get());
            if (!view) {
                s.Error(stReadError, i);
                break;
            }
            // Not Insert: the stored bounds are already centred, and the
            // selection is restored from the stream below.
            obj.release();
            Views.push_back(std::unique_ptr<TView>(view));
            view->Owner = this;
            peers.AddLoaded(view);
        }
    } catch (...) {
        // No destructor of ours runs for a half-built group: the subviews
        // must not try to leave it while its members are torn down.
        for (auto& v : Views)
            v->Owner = nullptr;
        throw;
    }
    // Current is tested only after Resolve has succeeded. The flag is set directly rather than
    // through SetCurrent, so loading neither focuses nor draws anything.
    s.GetPeerRef(Current);
    if (peers.Resolve() && Current)
        Current->State |= sfSelected;
}

const TStreamRec* TGroup::GetStreamRec() const { return &RGroup; }

void TGroup::Store(TStream& s) const {
    TView::Store(s);
    // What could not be read back is not written.
    if (Count() > MaxStoredViews) {
        s.Error(stWriteError, Count());
        return;
    }
    // All subviews are registered before the first is written, so one may refer to another that is
    // stored after it.
    TPeerContext peers(s);
    for (const auto& v : Views)
        peers.AddPeer(v.get());
    s.WriteU16(static_cast<std::uint16_t>(Count()));
    for (const auto& v : Views)
        s.Put(v.get());
    s.PutPeerRef(Current);
}

TObject* TGroup::Build(TStream& s) { return new TGroup(s); }

void TGroup::PutSubviewRef(TStream& s, const TView* view) const {
    // Stored as the index plus one: the first subview is written as 1, and a null or foreign view,
    // for which IndexOf gives -1, as 0.
    s.WriteU16(static_cast<std::uint16_t>(IndexOf(view) + 1));
}

TView* TGroup::GetSubviewRef(TStream& s) const {
    const int ref = s.ReadU16();
    if (s.Status != stOk || ref == 0)
        return nullptr;
    // With three subviews a stored 5 asks for index 4, gets nullptr from At and becomes a read
    // error.
    TView* view = At(ref - 1);
    if (!view)
        s.Error(stReadError, ref);
    return view;
}

TGroup::~TGroup() {
    Current = nullptr;
    // Front to back, as the views were stacked.
    while (!Views.empty()) {
        // Taken out of the list and cut off from its owner before it is destroyed, so its
        // destructor finds no group to leave.
        std::unique_ptr<TView> v = std::move(Views.back());
        Views.pop_back();
        v->Owner = nullptr;
    }
}

void TGroup::Insert(TView* view) { InsertBefore(view, nullptr); }

// Takes ownership of the view. It goes directly behind the target, at the target's old index;
// without a target, or with one that is not in this group, it goes to the front.
void TGroup::InsertBefore(TView* view, TView* target) {
    if (!view)
        return;
    // Centring rounds down: a view 25 wide in a group 80 wide starts at column 27.
    if (view->Options & ofCenterX)
        view->Origin.X = (Size.X - view->Size.X) / 2;
    if (view->Options & ofCenterY)
        view->Origin.Y = (Size.Y - view->Size.Y) / 2;
    const int at = target ? IndexOf(target) : -1;
    std::unique_ptr<TView> owned(view);
    if (at < 0)
        Views.push_back(std::move(owned));
    else
        Views.insert(Views.begin() + at, std::move(owned));
    view->Owner = this;
    if (State & sfActive)
        view->SetState(sfActive, true);
    // A window put on top becomes the current one; a control becomes current
    // only when it is the first that can be.
    if (Selectable(view) && (!Current || (view->Options & ofTopSelect)))
        SetCurrent(view, NormalSelect);
    DrawView();
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
    const int i = IndexOf(view);
    if (i < 0)
        return nullptr;
    // The selection is given up while the view is still in the list and has its owner. A successor
    // is chosen only after the erase, so the departing view cannot be picked again.
    const bool wasCurrent = Current == view;
    if (wasCurrent)
        SetCurrent(nullptr, NormalSelect);
    std::unique_ptr<TView> owned = std::move(Views[static_cast<std::size_t>(i)]);
    Views.erase(Views.begin() + i);
    owned->Owner = nullptr;
    if (wasCurrent)
        ResetCurrent();
    DrawView();
    return owned;
}

int TGroup::IndexOf(const TView* view) const {
    for (std::size_t i = 0; i < Views.size(); ++i)
        if (Views[i].get() == view)
            return static_cast<int>(i);
    return -1;
}

TView* TGroup::At(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return Views[static_cast<std::size_t>(index)].get();
}

TView* TGroup::First() const { return Views.empty() ? nullptr : Views.back().get(); }
TView* TGroup::Last() const { return Views.empty() ? nullptr : Views.front().get(); }

void TGroup::ForEach(const std::function<void(TView*)>& f) {
    // The callback may insert or remove views. Walking a copy keeps the loop valid: a view removed
    // meanwhile is skipped, and one added meanwhile is not visited.
    std::vector<TView*> snapshot;
    snapshot.reserve(Views.size());
    for (auto& v : Views)
        snapshot.push_back(v.get());
    for (TView* v : snapshot)
        if (IndexOf(v) >= 0)
            f(v);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& f) const {
    for (auto it = Views.rbegin(); it != Views.rend(); ++it)
        if (f(it->get()))
            return it->get();
    return nullptr;
}

void TGroup::MoveInZ(TView* view, TView* target) {
    const int from = IndexOf(view);
    if (from < 0)
        return;
    std::unique_ptr<TView> owned = std::move(Views[static_cast<std::size_t>(from)]);
    Views.erase(Views.begin() + from);
    // Looked up after the erase, since that shifts the indices. With A, B, C, D, moving A in front
    // of C finds C at 1 and inserts at 2, giving B, C, A, D. A null target means the back, an
    // unknown one the front.
    const int t = target ? IndexOf(target) : -1;
    const int to = target ? (t < 0 ? Count() : t + 1) : 0;
    Views.insert(Views.begin() + to, std::move(owned));
    DrawView();
}

void TGroup::Draw() {
    TScreenBuffer* scr = ViewRoot ? &ViewRoot->Screen() : nullptr;
    for (auto& vp : Views) {
        TView* v = vp.get();
        if (!(v->State & sfVisible))
            continue;
        // The shadow follows its own view at once, so views nearer the front are drawn over it.
        v->Draw();
        if (!(v->State & sfShadow) || !scr)
            continue;
        // The shadow darkens what lies two columns to the right of the view
        // and one row below it.
        TPoint org;
        TRect clip;
        if (!GlobalClip(org, clip))
            continue;
        const TRect b = v->GetBounds();
        auto shade = [&](int x, int y) {
            const int gx = org.X + x, gy = org.Y + y;
            if (!clip.Contains({gx, gy}) || gx >= scr->Size().X || gy >= scr->Size().Y)
                return;
            TCell c = scr->At(gx, gy);
            c.Attr = 0x08;
            // The character stays and only the attribute changes. The cell is put in the name of
            // the view that casts the shadow, so TProgram::Compose hides a cursor of another view
            // under it.
            scr->Put(gx, gy, c, v);
        };
        // For bounds from (10, 5) to (30, 15) this strip covers columns 30 and 31 in rows 6 to 15;
        // the one below covers row 15 from column 12 to 29.
        for (int y = b.A.Y + 1; y < b.B.Y + 1; ++y)
            for (int x = b.B.X; x < b.B.X + 2; ++x)
                shade(x, y);
        for (int x = b.A.X + 2; x < b.B.X; ++x)
            shade(x, b.B.Y);
    }
}

void TGroup::DoHandleEvent(TView* view, TEvent& event) {
    if (!view || event.What == evNothing)
        return;
    // A disabled view still receives broadcasts, so it can follow changes such as
    // cmCommandSetChanged.
    if ((view->State & sfDisabled) &&
        (event.What & (evMouse | evMouseWheel | evKeyboard | evCommand)))
        return;
    switch (Phase) {
    case phPreProcess:
        if (!(view->Options & ofPreProcess))
            return;
        break;
    case phPostProcess:
        if (!(view->Options & ofPostProcess))
            return;
        break;
    default:
        break;
    }
    if (event.What & view->EventMask)
        view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What & (evKeyboard | evCommand)) {
        // Clearing the event in one phase stops the later ones, as DoHandleEvent ignores
        // evNothing. A current view that also has ofPreProcess or ofPostProcess sees an uncleared
        // event more than once.
        Phase = phPreProcess;
        ForEach([&](TView* v) { DoHandleEvent(v, event); });
        Phase = phFocused;
        DoHandleEvent(Current, event);
        Phase = phPostProcess;
        ForEach([&](TView* v) { DoHandleEvent(v, event); });
        Phase = phFocused;
    } else if (event.What & (evMouse | evMouseWheel)) {
        Phase = phFocused;
        // Only the frontmost view under the mouse is asked; if it is disabled, the event does not
        // fall through to the views behind it.
        DoHandleEvent(FirstThat([&](TView* v) { return v->ContainsMouse(event); }), event);
    } else if (event.What & evBroadcast) {
        Phase = phFocused;
        // Unlike ForEach this goes from front to back, and it stops as soon as a view clears the
        // broadcast.
        std::vector<TView*> snapshot;
        for (auto it = Views.rbegin(); it != Views.rend(); ++it)
            snapshot.push_back(it->get());
        for (TView* v : snapshot) {
            if (event.What == evNothing)
                break;
            if (IndexOf(v) >= 0)
                DoHandleEvent(v, event);
        }
    }
}

void TGroup::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // Active and dragging apply to all subviews, while focus goes down to the current one alone,
    // so a single path of views holds it.
    if (state & (sfActive | sfDragging)) {
        ForEach([&](TView* v) { v->SetState(state, enable); });
    }
    if ((state & sfFocused) && Current)
        Current->SetState(sfFocused, enable);
}

bool TGroup::Valid(std::uint16_t command) {
    // Giving up focus concerns the current view alone. Other commands ask the subviews in turn,
    // and after the first refusal the rest are not asked.
    if (command == cmReleasedFocus) {
        if (Current && (Current->Options & ofValidate))
            return Current->Valid(command);
        return true;
    }
    bool ok = true;
    ForEach([&](TView* v) {
        if (ok && !v->Valid(command))
            ok = false;
    });
    return ok;
}

std::uint16_t TGroup::GetHelpCtx() {
    std::uint16_t h = Current ? Current->GetHelpCtx() : std::uint16_t{hcNoContext};
    if (h == hcNoContext)
        h = TView::GetHelpCtx();
    return h;
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // Must be worked out before SetBounds changes Size. Growing from 80x25 to 100x30 gives (20,
    // 5); a plain move gives (0, 0) and leaves the subviews as they are.
    const TPoint delta = (bounds.B - bounds.A) - Size;
    SetBounds(bounds);
    if (delta.X != 0 || delta.Y != 0) {
        ForEach([&](TView* v) {
            TRect r;
            v->CalcBounds(r, delta);
            v->ChangeBounds(r);
        });
    }
    DrawView();
}

void TGroup::Awaken() {
    ForEach([](TView* v) { v->Awaken(); });
}

std::size_t TGroup::DataSize() {
    std::size_t n = 0;
    for (auto& v : Views)
        n += v->DataSize();
    return n;
}

void TGroup::GetData(void* rec) {
    // The record is the subviews' data packed in Views order without padding: sizes 2, 0 and 4 lie
    // at offsets 0, 2 and 2. SetData reads the same layout, so changing the order of the views
    // changes the record.
    auto* p = static_cast<unsigned char*>(rec);
    for (auto& v : Views) {
        v->GetData(p);
        p += v->DataSize();
    }
}

void TGroup::SetData(const void* rec) {
    const auto* p = static_cast<const unsigned char*>(rec);
    for (auto& v : Views) {
        v->SetData(p);
        p += v->DataSize();
    }
}

std::uint16_t TGroup::Execute() {
    // The outer loop lets Valid refuse the end: EndState goes back to 0 and events are handled
    // again.
    do {
        EndState = 0;
        do {
            TEvent e;
            GetEvent(e);
            // Memory that runs out while an event is handled drops that
            // operation, not the program.
            try {
                HandleEvent(e);
            } catch (const std::bad_alloc&) {
                if (ViewRoot)
                    ViewRoot->OutOfMemory();
                // In a do loop this jumps to the EndState test, so a handler that had already
                // ended the loop still ends it.
                continue;
            }
            if (e.What != evNothing)
                EventError(e);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(std::uint16_t command) {
    if (State & sfModal)
        EndState = command;
    else
        TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
    if (Owner)
        Owner->EventError(event);
}

std::uint16_t TGroup::ExecView(TView* view) {
    if (!view)
        return cmCancel;
    const std::uint16_t saveOptions = view->Options;
    TGroup* saveOwner = view->Owner;
    // The view may be destroyed while the modal loop runs. The pointer is therefore looked up with
    // IndexOf, which compares addresses only, before it is used again.
    TView* saveCurrent = Current;
    TCommandSet saveCommands;
    GetCommands(saveCommands);

    // Without ofSelectable, Insert does not make the view current with NormalSelect, which would
    // unselect the old current view.
    view->Options &= static_cast<std::uint16_t>(~ofSelectable);
    view->SetState(sfModal, true);
    if (!saveOwner)
        Insert(view);
    // EnterSelect takes the focus from the old current view but leaves it selected; LeaveSelect
    // later gives the focus back without selecting it again.
    SetCurrent(view, EnterSelect);

    std::uint16_t result = cmCancel;
    if (ViewRoot)
        ++ViewRoot->Depth;
    try {
        result = view->Execute();
    } catch (...) {
        if (ViewRoot)
            --ViewRoot->Depth;
        throw;
    }
    if (ViewRoot)
        --ViewRoot->Depth;

    // Current again before the modal view is removed: removing it first
    // would select the frontmost other view for a moment, and LeaveSelect
    // would then unselect that view even when an open menu had left it
    // selected (the desktop, which then ignored every click).
    if (IndexOf(saveCurrent) >= 0)
        SetCurrent(saveCurrent, LeaveSelect);
    if (!saveOwner && view->Owner == this)
        Remove(view).release();
    // Reached when the former current view is gone or there was none; the frontmost selectable
    // view takes over.
    if (IndexOf(saveCurrent) < 0)
        ResetCurrent();
    view->SetState(sfModal, false);
    view->Options = saveOptions;
    // Commands enabled or disabled during the modal run return to their state before it.
    SetCommands(saveCommands);
    return result;
}

TView* TGroup::FindNext(bool forwards) const {
    const int n = Count();
    if (n == 0)
        return nullptr;
    // Without a current view the search starts just outside the list, so the first step lands on
    // index 0 or n - 1. With four views and index 3 current, going forwards tries 0, 1, 2 and then
    // 3 itself, which yields nullptr.
    int i = Current ? IndexOf(Current) : (forwards ? -1 : n);
    for (int k = 0; k < n; ++k) {
        i = forwards ? (i + 1) % n : (i - 1 + n) % n;
        TView* v = At(i);
        if (Selectable(v))
            return v == Current ? nullptr : v;
    }
    return nullptr;
}

void TGroup::SelectNext(bool forwards) {
    if (TView* v = FindNext(forwards))
        v->Select();
}

// Starts from the back of the stack, which is the first view inserted while the order is
// unchanged; ResetCurrent picks from the front.
void TGroup::SelectFirst() {
    for (auto& v : Views)
        if (Selectable(v.get())) {
            v->Select();
            return;
        }
}

void TGroup::ResetCurrent() {
    if (Selectable(Current))
        return;
    // The frontmost view that can take the selection.
    TView* v = FirstThat([](TView* p) { return Selectable(p); });
    SetCurrent(v, NormalSelect);
}

void TGroup::FocusView(TView* view, bool enable) {
    // Focus moves only inside a group that has it; elsewhere a change of Current touches just the
    // selected flag.
    if (view && (State & sfFocused))
        view->SetState(sfFocused, enable);
}

void TGroup::SelectView(TView* view, bool enable) {
    if (view)
        view->SetState(sfSelected, enable);
}

void TGroup::SetCurrent(TView* view, TSelectMode mode) {
    if (Current == view)
        return;
    // The old view loses its flags before the new one gains them. Current changes last, so code
    // run by these SetState calls still finds the old view there.
    FocusView(Current, false);
    if (mode != EnterSelect)
        SelectView(Current, false);
    if (mode != LeaveSelect)
        SelectView(view, true);
    FocusView(view, true);
    Current = view;
    DrawView();
}
