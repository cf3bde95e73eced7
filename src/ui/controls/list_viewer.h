#pragma once

#include "ui/views/view.h"

#include <string>

class TScrollBar;

// A list of Range items laid out in NumCols columns, the items running down
// each column in turn. Focused is the item the keys and the mouse move; a
// vertical scroll bar follows it (and moves it), a horizontal one shifts the
// texts to the left. Subclasses say what the items are through GetText.
//
// Keys: Up and Down one item; Left and Right one column (with several
// columns); PgUp and PgDn one page; Home and End the first and last item on
// the page; Ctrl-PgUp and Ctrl-PgDn the first and last item; Space selects
// the focused item. Mouse: a press focuses the item under the pointer and
// dragging follows it (scrolling when the pointer leaves the list); a double
// click selects. SelectItem broadcasts cmListItemSelected to the owner with
// the viewer as InfoPtr.
//
// The scroll bars are peers in the same group; the viewer does not own them.
class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    // Reads the scroll bars as peer references, then NumCols, TopItem,
    // Focused and Range (16-bit signed); numbers that cannot go together
    // are a stReadError.
    explicit TListViewer(TStream& s);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    const TPalette* GetPalette() const override;
    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

    // The text of an item, at most maxLen characters.
    virtual std::string GetText(int item, int maxLen) const;
    // Whether an item shows in the selected colour; the focused one does.
    virtual bool IsSelected(int item) const;
    // Makes item the focused one and scrolls it into view.
    virtual void FocusItem(int item);
    virtual void SelectItem(int item);
    // FocusItem with item kept within 0 to Range - 1; nothing on an empty list.
    void FocusItemNum(int item);
    void SetRange(int range);

protected:
    // The width of one column, its divider included.
    int ColumnWidth() const;

private:
    void SetBarSteps();
    void TrackMouse(TEvent& event);
    bool HandleKey(std::uint16_t keyCode);
    void ShowBars();
};

extern const TStreamRec RListViewer;
