#include "ui/controls/button.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/controls/hot_key.h"
#include "ui/views/group.h"

#include <algorithm>

namespace {

// Entries 10 to 15 of the dialog palette: normal, default, selected and
// disabled text, shortcut letter, shadow.
const TPalette ButtonPalette{10, 11, 12, 13, 14, 15};

constexpr std::uint8_t ShadowTop = 0xDC;    // ▄
constexpr std::uint8_t ShadowSide = 0xDB;   // █
constexpr std::uint8_t ShadowBottom = 0xDF; // ▀

} // namespace

TButton::TButton(const TRect& bounds, std::string_view title, std::uint16_t command,
                 std::uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    if (!CommandEnabled(command))
        State |= sfDisabled;
}

const TStreamRec RButton{otButton, TButton::Build, "TButton"};

TButton::TButton(TStream& s) : TView(s), Title(s.ReadStr()) {
    Command = s.ReadU16();
    Flags = s.ReadU8();
    AmDefault = (Flags & bfDefault) != 0;
    if (CommandEnabled(Command))
        State &= static_cast<std::uint16_t>(~sfDisabled);
    else
        State |= sfDisabled;
}

const TStreamRec* TButton::GetStreamRec() const { return &RButton; }

void TButton::Store(TStream& s) const {
    TView::Store(s);
    s.WriteStr(Title);
    s.WriteU16(Command);
    s.WriteU8(Flags);
}

TObject* TButton::Build(TStream& s) { return new TButton(s); }

const TPalette* TButton::GetPalette() const { return &ButtonPalette; }

void TButton::Draw() { DrawState(Down); }

void TButton::DrawState(bool down) {
    // Low byte the text colour, high byte the shortcut letter's.
    std::uint16_t color;
    if (State & sfDisabled)
        color = GetColor(0x0404);
    else if ((State & sfActive) && (State & sfSelected))
        color = GetColor(0x0503);
    else if ((State & sfActive) && AmDefault)
        color = GetColor(0x0502);
    else
        color = GetColor(0x0501);
    const std::uint8_t shadow = MapColor(6);

    // The face takes all but the last column and the last row, which hold
    // the shadow; pushed in, the face moves right by one and hides it.
    const int faceWidth = Size.X - 1;
    const int faceRows = Size.Y > 1 ? Size.Y - 1 : Size.Y;
    const int titleRow = (faceRows - 1) / 2;
    const int left = down ? 1 : 0;
    TDrawBuffer b;
    for (int y = 0; y < faceRows; ++y) {
        b.MoveChar(0, ' ', shadow, Size.X);
        b.MoveChar(left, ' ', static_cast<std::uint8_t>(color & 0xFF), faceWidth);
        if (y == titleRow) {
            const int len = CStrLen(Title);
            const int indent = (Flags & bfLeftJust) ? 1 : std::max(0, (faceWidth - len) / 2);
            b.MoveCStr(left + indent, Title, color);
        }
        if (!down)
            b.MoveChar(faceWidth, y == 0 ? ShadowTop : ShadowSide, shadow, 1);
        WriteLine(0, y, Size.X, 1, b);
    }
    if (Size.Y > 1) {
        b.MoveChar(0, ' ', shadow, Size.X);
        if (!down)
            b.MoveChar(1, ShadowBottom, shadow, faceWidth);
        WriteLine(0, Size.Y - 1, Size.X, 1, b);
    }
}

TRect TButton::Face() const { return {0, 0, Size.X - 1, Size.Y > 1 ? Size.Y - 1 : Size.Y}; }

void TButton::HandleEvent(TEvent& event) {
    // A click on the shadow is no click; and a click takes the focus only
    // from a button that asks for it, so that clicking Cancel never makes
    // the focused control give up its focus first.
    if (event.What == evMouseDown && !Face().Contains(MakeLocal(event.Where)))
        ClearEvent(event);
    if (Flags & bfGrabFocus)
        TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown:
        if (!(State & sfDisabled))
            TrackMouse(event);
        break;
    case evKeyDown: {
        const char c = HotKey(Title);
        const bool hot =
            c != 0 && (event.KeyCode == GetAltCode(c) ||
                       (Owner && Owner->Phase == phPostProcess && IsHotChar(event.CharCode(), c)));
        const bool own =
            (State & sfFocused) && (event.KeyCode == kbSpace || event.KeyCode == kbEnter);
        if (hot || own) {
            Press();
            ClearEvent(event);
        }
        break;
    }
    case evBroadcast:
        switch (event.Command) {
        case cmDefault:
            if (AmDefault && !(State & sfDisabled)) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (Flags & bfDefault) {
                AmDefault = event.Command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged: {
            const bool enabled = CommandEnabled(Command);
            if (enabled == ((State & sfDisabled) != 0))
                SetState(sfDisabled, !enabled);
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void TButton::TrackMouse(TEvent& event) {
    // The button acts when the mouse button comes up over the face, and
    // shows itself pushed in while the pointer is over it.
    const TRect face = Face();
    do {
        const bool over = face.Contains(MakeLocal(event.Where));
        if (over != Down) {
            Down = over;
            DrawView();
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    const bool pressed = face.Contains(MakeLocal(event.Where));
    Down = false;
    DrawView();
    ClearEvent(event);
    if (pressed)
        Press();
}

void TButton::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & sfFocused)
        MakeDefault(enable);
}

void TButton::MakeDefault(bool enable) {
    // A focused button takes the default part from the dialog's default
    // button, so that Enter presses the button the user is looking at.
    if (Flags & bfDefault)
        return;
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::Press() {
    Message(Owner, evBroadcast, cmRecordHistory, nullptr);
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        PutEvent(TEvent::Message(evCommand, Command, this));
    }
}
