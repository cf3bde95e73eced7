/*
 * Draws a caption and passes the focus on to the control it names. Mouse presses and hot keys end
 * in FocusLink, while focus broadcasts refresh Light, from which Draw picks the colours. The
 * control is held by pointer and stored as a peer reference.
 */
#include "ui/controls/label.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/controls/hot_key.h"
#include "ui/views/group.h"

namespace {

// Entries 7, 8 and 9 of the dialog palette: normal text, lit text, and the
// shortcut letter for both.
const TPalette LabelPalette{7, 8, 9, 9};

} // namespace

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link)
    : TStaticText(bounds, text), Link(link) {
    // Asks for keys before and after the focused view gets them, since HandleEvent treats the two
    // phases differently.
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

const TPalette* TLabel::GetPalette() const { return &LabelPalette; }

const TStreamRec RLabel{otLabel, TLabel::Build, "TLabel"};

TLabel::TLabel(TStream& s) : TStaticText(s), Link(nullptr) { s.GetPeerRef(Link); }

const TStreamRec* TLabel::GetStreamRec() const { return &RLabel; }

void TLabel::Store(TStream& s) const {
    TStaticText::Store(s);
    s.PutPeerRef(Link);
}

TObject* TLabel::Build(TStream& s) { return new TLabel(s); }

void TLabel::Draw() {
    // Each byte is a palette entry: the low one for plain text, the high one for the shortcut
    // letter.
    const std::uint16_t color = Light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(color & 0xFF), Size.X);
    // One blank before the text lines it up with the control below it.
    b.MoveCStr(1, Text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::FocusLink(TEvent& event) {
    if (Link && (Link->Options & ofSelectable) && !(Link->State & sfDisabled))
        Link->Focus();
    // The event is used up even when the link cannot take the focus.
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown) {
        FocusLink(event);
    } else if (event.What == evKeyDown) {
        const char c = HotKey(Text);
        if (c != 0 && (event.KeyCode == GetAltCode(c) ||
                       (Owner && Owner->Phase == phPostProcess && IsHotChar(event.CharCode(), c))))
            FocusLink(event);
    } else if (event.What == evBroadcast && Link &&
               (event.Command == cmReceivedFocus || event.Command == cmReleasedFocus)) {
        // The broadcast may concern another view, so the link's own state decides.
        Light = (Link->State & sfFocused) != 0;
        DrawView();
    }
}
