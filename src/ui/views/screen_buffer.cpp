#include "ui/views/screen_buffer.h"

#include "ui/core/driver.h"

void TScreenBuffer::Resize(TPoint size) {
    Extent = size;
    const auto n = static_cast<std::size_t>(size.X > 0 && size.Y > 0 ? size.X * size.Y : 0);
    Cells.assign(n, TCell{});
    Shown.assign(n, TCell{});
    Owners.assign(n, nullptr);
    FullRepaint = true;
}

void TScreenBuffer::Put(int x, int y, const TCell& cell, const TView* owner) {
    if (x < 0 || y < 0 || x >= Extent.X || y >= Extent.Y)
        return;
    Cells[Index(x, y)] = cell;
    Owners[Index(x, y)] = owner;
}

const TView* TScreenBuffer::OwnerAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Extent.X || y >= Extent.Y)
        return nullptr;
    return Owners[Index(x, y)];
}

int TScreenBuffer::Flush(TDriver& driver) {
    int sent = 0;
    for (int y = 0; y < Extent.Y; ++y) {
        int x = 0;
        while (x < Extent.X) {
            if (!FullRepaint && Cells[Index(x, y)] == Shown[Index(x, y)]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < Extent.X &&
                   (FullRepaint || !(Cells[Index(end, y)] == Shown[Index(end, y)])))
                ++end;
            driver.WriteRun(x, y, &Cells[Index(x, y)], end - x);
            for (int k = x; k < end; ++k)
                Shown[Index(k, y)] = Cells[Index(k, y)];
            sent += end - x;
            x = end;
        }
    }
    FullRepaint = false;
    return sent;
}
