#pragma once

#include "ui/views/window.h"

#include <string_view>

// A grey window for controls. Esc cancels it and Enter presses its default
// button; run modally, the commands OK, Cancel, Yes and No end it.
class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string_view title);
    explicit TDialog(TStream& s) : TWindow(s) {}

    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    // Cancelling never asks the controls: whatever they hold is dropped.
    bool Valid(std::uint16_t command) override;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RDialog;
