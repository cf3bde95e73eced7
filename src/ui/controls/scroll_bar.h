#pragma once

#include "ui/views/view.h"

// The parts of a scroll bar, as ScrollStep and the mouse see them. The
// first four belong to a horizontal bar, the next four to a vertical one.
enum : int {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
};

// What TWindow::StandardScrollBar makes: a bar along the bottom or the right
// side of the window, and whether it takes the keys the focused view leaves.
enum : std::uint16_t {
    sbHorizontal = 0x0000,
    sbVertical = 0x0001,
    sbHandleKeyboard = 0x0002,
};

// A bar of one row (horizontal) or one column (vertical), chosen by its
// shape: an arrow at each end, the page area between them and the thumb at
// the place of Value within Min to Max.
//
// Ways to change Value:
//   a click on an arrow      ArStep, repeated while the button is held
//   a click on the page      PgStep towards the pointer, repeated until the
//                            thumb reaches it
//   dragging the thumb       the value at the pointer's place
//   keys (when it gets them) arrows; PgUp and PgDn; Home and End on a
//                            horizontal bar, Ctrl-PgUp and Ctrl-PgDn on a
//                            vertical one. A horizontal bar leaves PgUp
//                            and PgDn to a vertical bar beside it that
//                            takes the keys too, so that a window with
//                            both pages its text up and down.
// Every change of Value calls ScrollDraw, which broadcasts
// cmScrollBarChanged to the owner with the bar as InfoPtr; a press on the
// bar first broadcasts cmScrollBarClicked.
class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);
    // Reads Value, Min, Max, PgStep and ArStep (16-bit signed); a value
    // outside Min to Max is a stReadError.
    explicit TScrollBar(TStream& s);

    int Value = 0;
    int Min = 0;
    int Max = 0;
    int PgStep = 1;
    int ArStep = 1;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    // Called after Value changed; tells the owner.
    virtual void ScrollDraw();
    // The change of Value for a press on part: ArStep or PgStep, negative
    // towards Min.
    virtual int ScrollStep(int part) const;

    // Sets everything at once: Max is raised to Min, Value kept within them.
    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max);
    void SetStep(int pgStep, int arStep);
    void SetValue(int value);

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

    bool Vertical() const { return Size.X == 1 && Size.Y != 1; }

private:
    // The length along the bar, arrows included.
    int Length() const { return Vertical() ? Size.Y : Size.X; }
    // The place of the thumb along the bar, 1 to Length() - 2.
    int ThumbPos() const;
    // The part under a point in the bar's own coordinates, or -1 off it.
    int PartAt(TPoint local) const;
    void DragThumb(TEvent& event);
    bool HandleKey(std::uint16_t keyCode);
    // Whether a visible vertical bar of the same owner also takes the keys
    // its focused view leaves.
    bool VerticalBarTakesKeys() const;
};

// Shows or hides the bars of a list or a scroller together; either may be
// null.
void ShowScrollBars(bool show, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

extern const TStreamRec RScrollBar;
