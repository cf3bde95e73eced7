#pragma once

#include "ui/core/draw_buffer.h"
#include "ui/core/geometry.h"

#include <vector>

class TDriver;
class TView;

// The screen image the views draw into, with the view that last wrote each
// cell (which tells whether the cursor of the focused view is covered). The
// previous frame is kept so that only changed runs reach the driver.
class TScreenBuffer {
public:
    void Resize(TPoint size);
    TPoint Size() const { return Extent; }
    void Put(int x, int y, const TCell& cell, const TView* owner);
    TCell& At(int x, int y) { return Cells[Index(x, y)]; }
    const TCell& At(int x, int y) const { return Cells[Index(x, y)]; }
    const TView* OwnerAt(int x, int y) const;
    void SetOwner(int x, int y, const TView* owner) { Owners[Index(x, y)] = owner; }
    // Forgets the previous frame, so the next Flush sends every cell.
    void Invalidate() { FullRepaint = true; }
    // Sends the runs that differ from the previous frame; returns the number of
    // cells sent.
    int Flush(TDriver& driver);

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * Extent.X + x); }

    TPoint Extent;
    std::vector<TCell> Cells;
    std::vector<TCell> Shown;
    std::vector<const TView*> Owners;
    bool FullRepaint = true;
};
