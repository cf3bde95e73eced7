#include "ui/dialogs/dialog.h"

#include "streams/stream_types.h"

namespace {

// Entries 32 to 63 of the application palette: frame passive, frame active,
// frame icons, scroll bar page and icons, static text, labels (normal,
// selected, shortcut), buttons (normal, default, selected, disabled,
// shortcut, shadow), clusters (normal, selected, shortcut), input lines
// (normal, selected, arrow), history (button, sides, bar page, bar icons),
// lists (normal, focused, selected, divider), information pane, two spare.
const TPalette GrayDialogPalette{
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
};

} // namespace

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
}

const TPalette* TDialog::GetPalette() const { return &GrayDialogPalette; }

const TStreamRec RDialog{otDialog, TDialog::Build, "TDialog"};

const TStreamRec* TDialog::GetStreamRec() const { return &RDialog; }

TObject* TDialog::Build(TStream& s) { return new TDialog(s); }

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.What == evKeyDown) {
        // Keys the focused control left alone: Esc cancels, and Enter asks
        // the default button to press itself.
        if (event.KeyCode == kbEsc) {
            PutEvent(TEvent::Message(evCommand, cmCancel));
            ClearEvent(event);
        } else if (event.KeyCode == kbEnter) {
            PutEvent(TEvent::Message(evBroadcast, cmDefault));
            ClearEvent(event);
        }
    } else if (event.What == evCommand) {
        switch (event.Command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (State & sfModal) {
                EndModal(event.Command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    }
}

bool TDialog::Valid(std::uint16_t command) {
    if (command == cmCancel)
        return true;
    return TWindow::Valid(command);
}
