#include "ui/menus/menu_view.h"

#include "ui/menus/menu_box.h"
#include "ui/views/group.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

// Entries 2 to 7 of the application palette: normal, disabled, shortcut,
// selected, selected disabled, shortcut selected.
const TPalette MenuPalette{2, 3, 4, 5, 6, 7};

bool IsEntry(const TMenuItem* p) { return p && !p->IsLine(); }

// Whether choosing the item gives its command now. The command set is asked
// directly, so that a change not yet broadcast cannot let a disabled command
// through.
bool Choosable(const TMenuItem* p) {
    return IsEntry(p) && !p->SubMenu && p->Command != 0 && TView::CommandEnabled(p->Command);
}

bool UpdateItems(TMenu* menu) {
    bool changed = false;
    for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
        if (p->SubMenu) {
            if (UpdateItems(p->SubMenu))
                changed = true;
        } else if (!p->IsLine()) {
            const bool disabled = !TView::CommandEnabled(p->Command);
            if (disabled != p->Disabled) {
                p->Disabled = disabled;
                changed = true;
            }
        }
    }
    return changed;
}

TMenuItem* FindHotKey(TMenu* menu, std::uint16_t keyCode) {
    for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
        if (p->SubMenu) {
            if (TMenuItem* q = FindHotKey(p->SubMenu, keyCode))
                return q;
        } else if (p->KeyCode == keyCode && Choosable(p)) {
            return p;
        }
    }
    return nullptr;
}

} // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu) {
    EventMask |= evBroadcast;
    UpdateMenu();
}

const TPalette* TMenuView::GetPalette() const { return &MenuPalette; }

std::uint16_t TMenuView::ItemColors(const TMenuItem* item, bool selected) const {
    const bool disabled = item && item->Disabled;
    if (selected)
        return GetColor(disabled ? 0x0505 : 0x0604);
    return GetColor(disabled ? 0x0202 : 0x0301);
}

bool TMenuView::UpdateMenu() { return UpdateItems(Menu); }

TRect TMenuView::GetItemRect(TMenuItem*) { return {}; }

TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) {
    return new TMenuBox(bounds, menu, parent);
}

TMenuView* TMenuView::Root() {
    TMenuView* m = this;
    while (m->ParentMenu)
        m = m->ParentMenu;
    return m;
}

bool TMenuView::InChain(TPoint global) const {
    for (const TMenuView* m = this; m; m = m->ParentMenu)
        if (m->MouseInView(global))
            return true;
    return false;
}

TMenuItem* TMenuView::FindItem(char ch) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!Menu || up == 0)
        return nullptr;
    for (TMenuItem* p = Menu->Items; p; p = p->Next)
        if (IsEntry(p) && p->HotChar() == up)
            return p;
    return nullptr;
}

TMenuItem* TMenuView::HotKey(std::uint16_t keyCode) {
    return keyCode == kbNoKey ? nullptr : FindHotKey(Menu, keyCode);
}

TMenuItem* TMenuView::ItemAt(TPoint local) {
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next)
        if (IsEntry(p) && GetItemRect(p).Contains(local))
            return p;
    return nullptr;
}

TMenuItem* TMenuView::FirstEntry() const {
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next)
        if (IsEntry(p))
            return p;
    return nullptr;
}

TMenuItem* TMenuView::LastEntry() const {
    TMenuItem* last = nullptr;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next)
        if (IsEntry(p))
            last = p;
    return last;
}

TMenuItem* TMenuView::Step(TMenuItem* from, bool forwards) const {
    std::vector<TMenuItem*> entries;
    int at = -1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        if (!IsEntry(p))
            continue;
        if (p == from)
            at = static_cast<int>(entries.size());
        entries.push_back(p);
    }
    const int n = static_cast<int>(entries.size());
    if (n == 0)
        return nullptr;
    if (at < 0)
        return forwards ? entries.front() : entries.back();
    return entries[static_cast<std::size_t>((at + (forwards ? 1 : n - 1)) % n)];
}

std::uint16_t TMenuView::GetHelpCtx() {
    if (HelpHeld)
        return HeldHelpCtx;
    if (Open) {
        if (Current)
            return Current->HelpCtx;
        if (ParentMenu)
            return ParentMenu->GetHelpCtx();
    }
    return TView::GetHelpCtx();
}

std::uint16_t TMenuView::Execute() {
    if (!Menu)
        return 0;
    UpdateMenu();
    Current = IsEntry(Menu->Default) ? Menu->Default : FirstEntry();
    Open = true;
    bool autoSelect = false; // a box was open: moving along the bar opens the next
    std::uint16_t result = 0;
    for (bool done = false; !done;) {
        TEvent e;
        if (HasDeferred) {
            e = Deferred;
            HasDeferred = false;
        } else {
            GetEvent(e);
        }
        EAction action = EAction::None;
        if (e.What & evMouse)
            action = MouseAction(e);
        else if (e.What == evKeyDown)
            action = KeyAction(e, autoSelect);
        else if (e.What & evMessage)
            action = MessageAction(e);

        switch (action) {
        case EAction::None:
            break;
        case EAction::Open: {
            if (!Current || !Current->SubMenu)
                break;
            TMenuItem* opened = Current;
            autoSelect = true;
            const std::uint16_t command = RunSubMenu();
            if (command != 0) {
                Menu->Default = opened;
                result = command;
                done = true;
            } else if (!HasDeferred) {
                autoSelect = false; // Esc closed the box; this level stays
            } else if (Deferred.What == evMouseDown && MouseInView(Deferred.Where) &&
                       ItemAt(MakeLocal(Deferred.Where)) == opened) {
                // A press on the entry whose box was open closes the menu.
                HasDeferred = false;
                done = true;
            }
            break;
        }
        case EAction::Choose:
            if (ShortcutCommand != 0) {
                result = ShortcutCommand;
                ShortcutCommand = 0;
                done = true;
            } else if (Choosable(Current)) {
                Menu->Default = Current;
                result = Current->Command;
                done = true;
            }
            break;
        case EAction::HandUp:
            if (ParentMenu) {
                ParentMenu->Deferred = e;
                ParentMenu->HasDeferred = true;
            }
            done = true;
            break;
        case EAction::Close:
            done = true;
            break;
        }
    }
    Open = false;
    DrawView();
    return result;
}

std::uint16_t TMenuView::RunSubMenu() {
    TGroup* owner = Owner;
    if (!owner || !Current || !Current->SubMenu)
        return 0;
    const TRect item = GetItemRect(Current);
    TRect limits = owner->GetExtent();
    limits.A = Origin + TPoint{item.A.X, item.B.Y};
    std::unique_ptr<TMenuView> box(Root()->NewSubView(limits, Current->SubMenu, this));
    if (!box)
        return 0;
    // The box runs modally in the owner as ExecView would run it, but the
    // command set is not put back afterwards: the box changes no commands,
    // and a change the program made while it was open must last. Should
    // Execute throw, deleting the box takes it out of the owner.
    TView* saved = owner->Current;
    owner->Insert(box.get());
    owner->SetCurrent(box.get(), EnterSelect);
    const std::uint16_t command = box->Execute();
    owner->SetCurrent(owner->IndexOf(saved) >= 0 ? saved : nullptr, LeaveSelect);
    owner->Remove(box.get()).release();
    return command;
}

TMenuView::EAction TMenuView::MouseAction(const TEvent& e) {
    const bool pressed =
        e.What == evMouseDown || ((e.What & (evMouseMove | evMouseAuto)) && e.Buttons != 0);
    if (MouseInView(e.Where)) {
        TMenuItem* item = ItemAt(MakeLocal(e.Where));
        if (e.What == evMouseUp) {
            // Released over a separator or the frame of a box nothing
            // happens; over the bar's empty part the menu closes.
            if (!item)
                return ParentMenu ? EAction::None : EAction::Close;
            Current = item;
            return item->SubMenu ? EAction::Open : EAction::Choose;
        }
        if (!pressed)
            return EAction::None;
        if (!item)
            return e.What == evMouseDown && !ParentMenu ? EAction::Close : EAction::None;
        Current = item;
        return item->SubMenu ? EAction::Open : EAction::None;
    }
    if (ParentMenu && ParentMenu->InChain(e.Where)) {
        // Over the entry that opened this box the box stays; elsewhere on an
        // outer level that level takes over.
        if (e.What == evMouseDown)
            return EAction::HandUp;
        if (!pressed && e.What != evMouseUp)
            return EAction::None;
        TMenuView* p = ParentMenu;
        const bool onOpener =
            p->MouseInView(e.Where) && p->ItemAt(p->MakeLocal(e.Where)) == p->Current;
        return onOpener ? EAction::None : EAction::HandUp;
    }
    // Outside every level a press or a release leaves the menu.
    if (e.What == evMouseDown || e.What == evMouseUp)
        return ParentMenu ? EAction::HandUp : EAction::Close;
    return EAction::None;
}

TMenuView::EAction TMenuView::KeyAction(const TEvent& e, bool autoSelect) {
    const bool bar = Horizontal();
    // On the bar a move opens the new title's box when a box was open.
    auto moveTo = [&](TMenuItem* to) {
        if (to)
            Current = to;
        return bar && autoSelect && Current && Current->SubMenu ? EAction::Open : EAction::None;
    };
    switch (e.KeyCode) {
    case kbUp:
    case kbDown:
        if (bar)
            return e.KeyCode == kbDown && Current && Current->SubMenu ? EAction::Open
                                                                      : EAction::None;
        Current = Step(Current, e.KeyCode == kbDown);
        return EAction::None;
    case kbLeft:
    case kbRight:
        if (!bar)
            return ParentMenu ? EAction::HandUp : EAction::None;
        return moveTo(Step(Current, e.KeyCode == kbRight));
    case kbHome:
        return moveTo(FirstEntry());
    case kbEnd:
        return moveTo(LastEntry());
    case kbEnter:
        if (!Current)
            return EAction::None;
        return Current->SubMenu ? EAction::Open : EAction::Choose;
    case kbEsc:
        return EAction::Close;
    case kbF10:
        return ParentMenu ? EAction::HandUp : EAction::Close;
    default:
        break;
    }
    TMenuItem* item = nullptr;
    if (const char alt = GetAltChar(e.KeyCode)) {
        // Alt with a title's letter switches to that title, from any level.
        if (ParentMenu && Root()->FindItem(alt))
            return EAction::HandUp;
        item = FindItem(alt);
    } else if (e.CharCode() >= ' ') {
        item = FindItem(static_cast<char>(e.CharCode()));
    }
    if (item) {
        Current = item;
        return item->SubMenu ? EAction::Open : EAction::Choose;
    }
    if (TMenuItem* hot = Root()->HotKey(e.KeyCode)) {
        ShortcutCommand = hot->Command;
        return EAction::Choose;
    }
    return EAction::None;
}

TMenuView::EAction TMenuView::MessageAction(const TEvent& e) {
    // A help command takes the context of the entry highlighted where it
    // arrived, before the boxes close on the way up.
    TMenuView* root = Root();
    if (e.What == evCommand && e.Command == cmHelp && !root->HelpCaptured) {
        root->HeldHelpCtx = GetHelpCtx();
        root->HelpCaptured = true;
    }
    if (ParentMenu)
        return EAction::HandUp;
    if (!(e.What == evCommand && e.Command == cmMenu)) {
        Leftover = e;
        HasLeftover = true;
    }
    return EAction::Close;
}

void TMenuView::Track(const TEvent* first) {
    TGroup* owner = Owner;
    if (!owner || Open)
        return;
    TView* saved = owner->Current;
    owner->SetCurrent(this, EnterSelect);
    if (first) {
        Deferred = *first;
        HasDeferred = true;
    }
    HasLeftover = false;
    HelpCaptured = false;
    ShortcutCommand = 0;
    const std::uint16_t command = Execute();
    HasDeferred = false;
    const bool hasLeftover = HasLeftover;
    HasLeftover = false;

    auto giveBack = [&] {
        owner->SetCurrent(owner->IndexOf(saved) >= 0 ? saved : nullptr, LeaveSelect);
        owner->ResetCurrent();
    };
    // The leftover event already came through GetEvent, so it is dispatched
    // from here rather than put back, which would show it to GetEvent twice.
    auto dispatch = [&] {
        TEvent e = Leftover;
        if (TView* top = TopView())
            top->HandleEvent(e);
    };
    if (hasLeftover && Leftover.What == evCommand && Leftover.Command == cmHelp) {
        // This view stays current while the help command is dispatched, so
        // that the application's GetHelpCtx still reports the entry that was
        // highlighted when help was asked for.
        HelpHeld = HelpCaptured;
        dispatch();
        HelpHeld = false;
        giveBack();
    } else {
        giveBack();
        if (hasLeftover)
            dispatch();
    }
    if (command != 0 && CommandEnabled(command))
        PutEvent(TEvent::Message(evCommand, command));
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!Menu)
        return;
    if (event.What == evBroadcast) {
        if (event.Command == cmCommandSetChanged && UpdateMenu())
            DrawView();
        return;
    }
    // A box reads its input in its own loop.
    if (ParentMenu || Open)
        return;
    switch (event.What) {
    case evMouseDown:
        if (MouseInView(event.Where)) {
            const TEvent first = event;
            ClearEvent(event);
            Track(&first);
        }
        break;
    case evKeyDown: {
        if (event.KeyCode == kbF10) {
            ClearEvent(event);
            Track(nullptr);
            break;
        }
        const char alt = GetAltChar(event.KeyCode);
        if (alt && FindItem(alt)) {
            const TEvent first = event;
            ClearEvent(event);
            Track(&first);
            break;
        }
        if (TMenuItem* item = HotKey(event.KeyCode)) {
            const std::uint16_t command = item->Command;
            ClearEvent(event);
            PutEvent(TEvent::Message(evCommand, command));
        }
        break;
    }
    case evCommand:
        if (event.Command == cmMenu) {
            ClearEvent(event);
            Track(nullptr);
        }
        break;
    default:
        break;
    }
}
