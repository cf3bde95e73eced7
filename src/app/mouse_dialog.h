#pragma once

#include "ui/dialogs/dialog.h"

#include <cstdint>

class TScrollBar;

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
