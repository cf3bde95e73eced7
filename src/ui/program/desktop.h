#pragma once

#include "ui/views/group.h"

// The patterned area behind the windows.
class TBackground : public TView {
public:
    TBackground(const TRect& bounds, std::uint8_t pattern);
    void Draw() override;
    const TPalette* GetPalette() const override;

    std::uint8_t Pattern;
};

// The area between the menu bar and the status line that holds the windows.
class TDesktop : public TGroup {
public:
    explicit TDesktop(const TRect& bounds);

    void HandleEvent(TEvent& event) override;

    TBackground* Background = nullptr;
};
