#pragma once

#include "ui/controls/list_box.h"

#include <string>

// A list box over a sorted collection that finds items as the user types.
// Each typed character extends the search text; the focus moves to the
// first item whose text begins with GetKey of it, letter case aside. A
// character that would match nothing is swallowed and leaves the search as
// it was. Backspace shortens the search text; any other move of the focus
// (keys, mouse, scroll bar, FocusItem from outside) and losing the focus end
// the search. Space is not part of a search: it selects, as in every list.
// The cursor stands after the typed text in the focused line.
class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
    // The list box's layout; the search starts afresh.
    explicit TSortedListBox(TStream& s);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void FocusItem(int item) override;
    void NewList(TCollection* list) override;
    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);

    // The text that items must begin with when the user has typed typed;
    // subclasses whose lines are not their keys translate here.
    virtual std::string GetKey(const char* typed) const;
    // What has been typed so far.
    const std::string& SearchText() const { return Search; }

private:
    // The first item whose text begins with the key of typed, or -1.
    int FindPrefix(const std::string& typed) const;
    void SearchFocus(int item);

    std::string Search;
    bool Searching = false;
};

extern const TStreamRec RSortedListBox;
