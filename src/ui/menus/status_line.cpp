/*
 * Shows a row of items that follows the help context and turns clicks and keys into commands.
 * Update asks the top view for its context and, when that changed, has FindItems pick the list to
 * show; drawing, mouse and keys then all work on Items. That pointer leads into the chain owned by
 * Defs, so it must be found anew if Defs changes. HandleEvent runs no command itself but rewrites
 * the event in place as a command event.
 */
#include "ui/menus/status_line.h"

namespace {

// The menu colours of the application palette: normal, disabled, shortcut,
// selected, selected disabled, shortcut selected.
const TPalette StatusPalette{2, 3, 4, 5, 6, 7};

constexpr std::uint8_t HintBar = 0xB3; // │

// Frees a list in a loop. Each element's destructor frees what follows it, so the link is cut
// first; otherwise the rest would be deleted twice.
template <typename T> void DeleteChain(T* p) {
    while (p) {
        T* next = p->Next;
        p->Next = nullptr;
        delete p;
        p = next;
    }
}

} // namespace

TStatusItem::TStatusItem(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                         TStatusItem* next)
    : Next(next), Text(text), KeyCode(keyCode), Command(command) {}

TStatusItem::~TStatusItem() { DeleteChain(Next); }

TStatusDef::TStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items, TStatusDef* next)
    : Next(next), Min(min), Max(max), Items(items) {}

TStatusDef::~TStatusDef() {
    delete Items;
    DeleteChain(Next);
}

TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next) {
    return new TStatusDef(min, max, items, next);
}

TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next) {
    return new TStatusItem(text, keyCode, command, next);
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
    // Update does nothing while the context stays the same, so the first list has to be chosen
    // here.
    FindItems();
}

TStatusLine::~TStatusLine() { delete Defs; }

const TPalette* TStatusLine::GetPalette() const { return &StatusPalette; }

std::string TStatusLine::Hint(std::uint16_t) { return {}; }

void TStatusLine::FindItems() {
    Items = nullptr;
    // Both ends of a range count and the first match wins, so a definition for 100 to 200 must
    // stand before one for 0 to 65535. Without a match Items stays null and no item is shown.
    for (TStatusDef* d = Defs; d; d = d->Next)
        if (HelpContext >= d->Min && HelpContext <= d->Max) {
            Items = d->Items;
            return;
        }
}

void TStatusLine::Update() {
    TView* top = TopView();
    const std::uint16_t h = top ? top->GetHelpCtx() : std::uint16_t{hcNoContext};
    if (h == HelpContext)
        return;
    HelpContext = h;
    // The pressed item belongs to the list that is being left.
    Selected = nullptr;
    FindItems();
    DrawView();
}

// Each shown item takes its text with one blank on either side.
void TStatusLine::Draw() {
    // The low byte picks the text colour and the high byte the shortcut colour, as positions in
    // the palette above.
    const std::uint16_t normal = GetColor(0x0301), disabled = GetColor(0x0202);
    const std::uint16_t selected = GetColor(0x0604), selectedDisabled = GetColor(0x0505);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), Size.X);
    int x = 0;
    for (TStatusItem* p = Items; p; p = p->Next) {
        // An item without text takes no room here, yet its key still works in HandleEvent.
        if (p->Text.empty())
            continue;
        const int w = CStrLen(p->Text) + 2;
        if (x + w > Size.X)
            break;
        const bool enabled = CommandEnabled(p->Command);
        const std::uint16_t colors =
            p == Selected ? (enabled ? selected : selectedDisabled) : (enabled ? normal : disabled);
        b.MoveChar(x, ' ', static_cast<std::uint8_t>(colors & 0xFF), w);
        b.MoveCStr(x + 1, p->Text, colors);
        x += w;
    }
    const std::string hint = Hint(HelpContext);
    // There must be room for the bar, a blank and at least one character: at a width of 80 the
    // hint appears up to x = 77.
    if (!hint.empty() && x + 2 < Size.X) {
        b.MoveChar(x, HintBar, static_cast<std::uint8_t>(normal & 0xFF), 1);
        b.MoveStr(x + 2, hint, static_cast<std::uint8_t>(normal & 0xFF));
    }
    WriteLine(0, 0, Size.X, 1, b);
}

TStatusItem* TStatusLine::ItemMouseIsIn(TPoint mouse) {
    if (!MouseInView(mouse))
        return nullptr;
    const TPoint p = MakeLocal(mouse);
    int x = 0;
    // Repeats the layout of Draw, so that an item left out for lack of room cannot be hit.
    for (TStatusItem* item = Items; item; item = item->Next) {
        if (item->Text.empty())
            continue;
        const int w = CStrLen(item->Text) + 2;
        if (x + w > Size.X)
            break;
        // A text of 6 cells at x = 0 has w = 8 and answers to columns 0 to 7, its blanks included.
        if (p.X >= x && p.X < x + w)
            return item;
        x += w;
    }
    return nullptr;
}

void TStatusLine::DrawSelect(TStatusItem* selected) {
    Selected = selected;
    DrawView();
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        if (event.Buttons != mbLeftButton)
            break;
        // The item under the pointer shows pressed while the button is
        // held; the one it is released over gives its command.
        do {
            TStatusItem* under = ItemMouseIsIn(event.Where);
            if (under != Selected)
                DrawSelect(under);
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        // The loop ends without looking at the event that ended it, so the item is looked up once
        // more at that position.
        TStatusItem* chosen = ItemMouseIsIn(event.Where);
        DrawSelect(nullptr);
        // An item whose command is disabled can show as pressed, but releasing over it only uses
        // up the event.
        if (chosen && CommandEnabled(chosen->Command))
            event = TEvent::Message(evCommand, chosen->Command);
        else
            ClearEvent(event);
        break;
    }
    case evKeyDown:
        // Items with a disabled command are passed over, so a later one with the same key can
        // still match; if none does, the key event goes on unchanged.
        for (TStatusItem* p = Items; p; p = p->Next)
            if (p->KeyCode != kbNoKey && p->KeyCode == event.KeyCode &&
                CommandEnabled(p->Command)) {
                event = TEvent::Message(evCommand, p->Command);
                return;
            }
        break;
    case evBroadcast:
        // Draw asks for the state of each command afresh, so a redraw is all that is needed.
        if (event.Command == cmCommandSetChanged)
            DrawView();
        break;
    default:
        break;
    }
}
