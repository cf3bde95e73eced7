#pragma once

#include "ui/controls/radio_buttons.h"

#include <cstdint>

// The choice of looks on a screen without colours: normal, highlighted
// (bold), underlined and inverse text, the four that every such terminal
// tells apart. An attribute that is none of them marks no button. Each
// choice the user makes tells the owner (cmColorChanged).
class TMonoSelector : public TRadioButtons {
public:
    explicit TMonoSelector(const TRect& bounds);

    // The attribute of each look, in the order of the buttons.
    static constexpr std::uint8_t Attrs[] = {0x07, 0x0F, 0x01, 0x70};

    // Shows the look of attr without telling the owner.
    void SetAttr(std::uint8_t attr);
    // The chosen look's attribute; fallback when none is chosen.
    std::uint8_t Attr(std::uint8_t fallback) const;

    void Press(int item) override;
    void MovedTo(int item) override;
};
