#pragma once

#include "ui/controls/static_text.h"

// The caption of another control. It lights up while that control has the
// focus, and a click on it or its hot key (Alt with the letter, or the
// letter alone when the focused control leaves it) focuses the control.
class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);
    // Stored after the static text's fields: Link as a peer reference, set
    // once the owning group has loaded all its subviews.
    explicit TLabel(TStream& s);

    // The control the label names; owned by the same group.
    TView* Link;
    bool Light = false;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    void FocusLink(TEvent& event);
};

extern const TStreamRec RLabel;
