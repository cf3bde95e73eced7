#pragma once

#include "ui/views/view.h"

// A grid of colour blocks, four to a row, three cells each: the sixteen
// foreground colours in four rows or the eight background colours in two.
// The chosen colour's block shows a mark in its middle cell.
//
// Keys while focused: Left and Right the previous and next colour, Up and
// Down the colour a row above or below, all wrapping round. Mouse: the
// colour under the pointer, following it while the button is held. Each
// choice the user makes tells the owner (cmColorChanged).
class TColorSelector : public TView {
public:
    enum TKind : std::uint8_t { csBackground, csForeground };

    TColorSelector(const TRect& bounds, TKind kind);

    TKind Kind;
    std::uint8_t Color = 0;

    int Count() const { return Kind == csForeground ? 16 : 8; }
    // Sets the colour without telling the owner.
    void SetColor(std::uint8_t color);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    // The colour under a point in the selector's coordinates, or -1.
    int ColorAt(TPoint p) const;

private:
    void Choose(int color);
};
