#pragma once

#include "ui/controls/static_text.h"

// The strip of the mouse dialog that tries out the double-click speed: each
// double click, as the current speed judges it, swaps its colour.
class TClickTester : public TStaticText {
public:
    TClickTester(const TRect& bounds, std::string_view text);

    bool Clicked = false;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
};
