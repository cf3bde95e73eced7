#pragma once

#include "ui/dialogs/dialog.h"

#include <cstdint>

class TScrollBar;

// The range of the double-click speed, as the scroll bar offers it.
inline constexpr int MinDoubleDelay = 1;
inline constexpr int MaxDoubleDelay = 20;

// Options, Mouse: the double-click speed on a scroll bar, which takes effect
// at once so that the click tester tries it out, and the check box that
// swaps the buttons. Cancelled, the dialog puts the speed back as it found
// it. Its data record is the check box's value.
class TMouseDialog : public TDialog {
public:
    TMouseDialog();

    TScrollBar* MouseScrollBar = nullptr;
    std::uint16_t OldDelay;

    void HandleEvent(TEvent& event) override;
};
