#pragma once

#include "ui/views/view.h"

class TScrollBar;

// A view onto an area of Limit columns and rows larger than itself; Delta is
// the point of the area shown at its top-left corner. The scroll bars (peers
// in the same group, not owned) move Delta: the scroller follows their
// cmScrollBarChanged broadcasts. Subclasses draw the area from Delta.
//
// The bars show only while the scroller is active and selected.
class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    // Reads the scroll bars as peer references, then Delta and Limit
    // (16-bit signed coordinates); a negative one is a stReadError.
    explicit TScroller(TStream& s);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    TPoint Delta;
    TPoint Limit;

    void ChangeBounds(const TRect& bounds) override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    const TPalette* GetPalette() const override;
    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

    // Takes Delta from the bars and redraws when it changed.
    virtual void ScrollDraw();
    // Shows the area from (x, y), kept within what Limit allows.
    void ScrollTo(int x, int y);
    // Sets the size of the area; the bars' ranges and page steps follow.
    void SetLimit(int x, int y);

private:
    void ShowBars();
};

extern const TStreamRec RScroller;
