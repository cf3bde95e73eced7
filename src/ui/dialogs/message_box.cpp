#include "ui/dialogs/message_box.h"

#include "ui/controls/button.h"
#include "ui/controls/static_text.h"
#include "ui/dialogs/dialog.h"
#include "ui/views/view_root.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* Titles[] = {"Warning", "Error", "Information", "Confirm"};

struct TButtonKind {
    std::uint16_t Flag;
    const char* Title;
    std::uint16_t Command;
};

constexpr TButtonKind Buttons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

constexpr int ButtonWidth = 10;
constexpr int ButtonHeight = 2;
constexpr int ButtonGap = 2;

// The group a message box runs in: the desktop, or the whole screen when
// there is no desktop.
TGroup* Host() { return ViewRoot ? ViewRoot->ModalHost() : nullptr; }

} // namespace

std::uint16_t MessageBox(std::string_view msg, std::uint16_t options) {
    return MessageBoxSized(TPoint{40, 9}, msg, options);
}

std::uint16_t MessageBoxSized(TPoint size, std::string_view msg, std::uint16_t options) {
    TRect r(0, 0, size.X, size.Y);
    if (TGroup* host = Host())
        r.Move((host->Size.X - r.B.X) / 2, (host->Size.Y - r.B.Y) / 2);
    return MessageBoxRect(r, msg, options);
}

std::uint16_t MessageBoxRect(const TRect& r, std::string_view msg, std::uint16_t options) {
    TGroup* host = Host();
    if (!host)
        return cmCancel;
    auto dialog = std::make_unique<TDialog>(r, Titles[options & 0x3]);
    const TPoint size = dialog->Size;
    // A box placed in the middle stays there when the screen changes size.
    if (r.A.X == (host->Size.X - size.X) / 2 && r.A.Y == (host->Size.Y - size.Y) / 2)
        dialog->Options |= ofCentered;
    dialog->Insert(new TStaticText(TRect(3, 2, size.X - 2, size.Y - 3), msg));

    std::vector<const TButtonKind*> kinds;
    for (const TButtonKind& kind : Buttons)
        if (options & kind.Flag)
            kinds.push_back(&kind);
    // The buttons stand side by side, centred, on the third row from the
    // bottom; the first is the default.
    const int count = static_cast<int>(kinds.size());
    int x = (size.X - (count * ButtonWidth + (count - 1) * ButtonGap)) / 2;
    const int y = size.Y - 3;
    for (const TButtonKind* kind : kinds) {
        const std::uint8_t flags = kind == kinds.front() ? bfDefault : bfNormal;
        const TRect bounds(x, y, x + ButtonWidth, y + ButtonHeight);
        dialog->Insert(new TButton(bounds, kind->Title, kind->Command, flags));
        x += ButtonWidth + ButtonGap;
    }
    // The box is inserted for the run and taken out again by ExecView.
    return host->ExecView(dialog.get());
}
