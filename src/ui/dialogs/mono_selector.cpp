/*
 * Translates between the group's Value and an attribute through Attrs, and broadcasts
 * cmColorChanged to the owner once the base class has handled a press or move.
 */
#include "ui/dialogs/mono_selector.h"

#include "ui/dialogs/color_commands.h"
#include "ui/views/group.h"

#include <iterator>

namespace {

constexpr int Looks = static_cast<int>(std::size(TMonoSelector::Attrs));
constexpr std::uint16_t NoLook = 0xFFFF;

} // namespace

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TRadioButtons(bounds, {"~N~ormal", "~H~ighlight", "~U~nderline", "In~v~erse"}) {}

void TMonoSelector::SetAttr(std::uint8_t attr) {
    Value = NoLook;
    for (int i = 0; i < Looks; ++i)
        if (Attrs[i] == attr)
            Value = static_cast<std::uint16_t>(i);
    // Sel keeps its old button when nothing matched, since NoLook is no index.
    if (Value != NoLook)
        Sel = Value;
    DrawView();
}

std::uint8_t TMonoSelector::Attr(std::uint8_t fallback) const {
    // NoLook is 65535, not below 4, so it gives fallback.
    return Value < Looks ? Attrs[Value] : fallback;
}

void TMonoSelector::Press(int item) {
    TRadioButtons::Press(item);
    Message(Owner, evBroadcast, cmColorChanged, this);
}

void TMonoSelector::MovedTo(int item) {
    TRadioButtons::MovedTo(item);
    Message(Owner, evBroadcast, cmColorChanged, this);
}
