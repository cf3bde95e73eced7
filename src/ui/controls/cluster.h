#pragma once

#include "ui/views/view.h"

#include <cstdint>
#include <string>
#include <vector>

// A group of items, each a text with an optional ~hot~ letter, shown one a
// row and in further columns when the items outnumber the rows. Value holds
// what is chosen; Sel is the highlighted item. Its data is Value, 16 bits.
//
// Keys while focused:
//   Up, Down      the item before or after Sel, in column order, wrapping
//   Left, Right   the item before or after Sel along the rows, wrapping:
//                 the same row of the neighbouring column, else the next
//                 (or previous) row
//   Space         presses Sel
// Always: Alt with an item's hot letter, or the letter alone when the
// focused control left it, focuses the cluster and presses that item.
// A click presses the item when the button comes up over the item it went
// down on.
class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> items);
    // Reads the view, the item texts, Value and Sel; a count over MaxItems or
    // a Sel that names no item is a stReadError.
    explicit TCluster(TStream& s);

    // More items than fit on any screen mean damaged bytes.
    static constexpr int MaxItems = 256;

    std::vector<std::string> Strings;
    std::uint16_t Value = 0;
    int Sel = 0;

    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    // Whether the item shows as chosen.
    virtual bool Mark(int item) const;
    // What choosing the item does to Value.
    virtual void Press(int item);
    // Called when the arrow keys move Sel to the item.
    virtual void MovedTo(int item);

    void Store(TStream& s) const override;

    int Count() const { return static_cast<int>(Strings.size()); }
    // The item under a point in the cluster's coordinates, or -1.
    int FindSel(TPoint p) const;
    // The first column of the item's box.
    int Column(int item) const;
    int Row(int item) const;

protected:
    // Draws every item as icon (five cells with the mark at the third)
    // followed by its text; marked items show marker in the icon.
    void DrawBox(const char* icon, std::uint8_t marker);

private:
    // Each column is as wide as its longest text plus the icon and a gap.
    int ColumnWidth(int column) const;
    void MoveSel(int item);
    void TrackMouse(TEvent& event);
};
