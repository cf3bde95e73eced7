#pragma once

#include "ui/views/view.h"

// The border of a window: its title, number, close and zoom icons and the
// corner that resizes it. It fills the window's whole area, so the inside of
// the window shows in the frame's colour wherever no control lies.
class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    explicit TFrame(TStream& s) : TView(s) {}

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    const TPalette* GetPalette() const override;
    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);

private:
    bool HasCloseIcon() const;
    bool HasZoomIcon() const;
};

extern const TStreamRec RFrame;
