/*
 * Lays items out column by column, Size.Y to a column, and turns keys and clicks into moves of Sel
 * and calls of Press. DrawBox and FindSel both take their column widths from ColumnWidth, so a
 * click lands on the item painted there. Mark, Press and MovedTo are hooks that do nothing here.
 * Store and the stream constructor must keep the same field order.
 */
#include "ui/controls/cluster.h"

#include "streams/stream.h"
#include "ui/controls/hot_key.h"
#include "ui/views/group.h"

#include <algorithm>
#include <cstring>

namespace {

// Entries 16, 17 and 18 of the dialog palette: cluster normal, selected and
// shortcut. The dialog has no disabled cluster colour; the disabled button's
// dimmed text stands in for it.
const TPalette ClusterPalette{16, 17, 18, 13};

constexpr int IconWidth = 5;

} // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), Strings(std::move(items)) {
    // The pre- and post-process options bring in keys while another view has the focus, which the
    // hot letters need.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    SetCursor(2, 0);
    ShowCursor();
}

TCluster::TCluster(TStream& s) : TView(s) {
    const int count = s.ReadU16();
    // Tested before the reserve, so a damaged count neither allocates nor reads texts; Value and
    // Sel stay 0.
    if (count > MaxItems) {
        s.Error(stReadError, count);
        return;
    }
    Strings.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count && s.Status == stOk; ++i)
        Strings.push_back(s.ReadStr());
    Value = s.ReadU16();
    Sel = s.ReadU16();
    // An empty cluster stores Sel 0, so max(1, count) lets 0 through there. The status test keeps
    // an earlier error from being replaced.
    if (s.Status == stOk && Sel >= std::max(1, count))
        s.Error(stReadError, Sel);
}

void TCluster::Store(TStream& s) const {
    TView::Store(s);
    s.WriteU16(static_cast<std::uint16_t>(Strings.size()));
    for (const std::string& item : Strings)
        s.WriteStr(item);
    s.WriteU16(Value);
    s.WriteU16(static_cast<std::uint16_t>(Sel));
}

const TPalette* TCluster::GetPalette() const { return &ClusterPalette; }

bool TCluster::Mark(int) const { return false; }
void TCluster::Press(int) {}
void TCluster::MovedTo(int) {}

std::size_t TCluster::DataSize() { return sizeof(Value); }

void TCluster::GetData(void* rec) { std::memcpy(rec, &Value, sizeof(Value)); }

void TCluster::SetData(const void* rec) {
    std::memcpy(&Value, rec, sizeof(Value));
    DrawView();
}

int TCluster::Row(int item) const { return item % std::max(1, Size.Y); }

int TCluster::ColumnWidth(int column) const {
    const int rows = std::max(1, Size.Y);
    int longest = 0;
    // With 7 items in 3 rows, column 2 measures item 6 alone; a column past the end measures
    // nothing and is 6 cells wide.
    for (int i = column * rows; i < Count() && i < (column + 1) * rows; ++i)
        longest = std::max(longest, CStrLen(Strings[static_cast<std::size_t>(i)]));
    return IconWidth + longest + 1;
}

int TCluster::Column(int item) const {
    const int column = item / std::max(1, Size.Y);
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += ColumnWidth(c);
    return x;
}

int TCluster::FindSel(TPoint p) const {
    if (!GetExtent().Contains(p))
        return -1;
    const int rows = std::max(1, Size.Y);
    // The last column takes the rest of the width.
    int x = 0;
    int column = 0;
    for (;; ++column) {
        const int width = ColumnWidth(column);
        if (p.X < x + width || (column + 1) * rows >= Count())
            break;
        x += width;
    }
    // The last column can be partly filled: with 7 items in 3 rows, column 2 and row 1 give 7,
    // which is no item, hence -1.
    const int item = column * rows + p.Y;
    return item < Count() ? item : -1;
}

void TCluster::DrawBox(const char* icon, std::uint8_t marker) {
    // The low byte colours the text, the high byte the letter between ~ marks.
    const std::uint16_t normal = (State & sfDisabled) ? GetColor(0x0404) : GetColor(0x0301);
    const std::uint16_t selected = (State & sfDisabled) ? normal : GetColor(0x0302);
    const auto boxColor = static_cast<std::uint8_t>(normal & 0xFF);
    const int rows = std::max(1, Size.Y);
    const int width = std::min(Size.X, TDrawBuffer::MaxWidth);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', boxColor, width);
        int x = 0;
        // Stepping by rows visits one item per column: with 3 rows, y = 1 draws items 1, 4, 7 and
        // so on.
        for (int item = y; item < Count() && x < width; item += rows) {
            b.MoveStr(x, icon, boxColor);
            if (Mark(item))
                b.PutChar(x + 2, marker);
            const bool lit = item == Sel && (State & sfFocused);
            b.MoveCStr(x + IconWidth, Strings[static_cast<std::size_t>(item)],
                       lit ? selected : normal);
            x += ColumnWidth(item / rows);
        }
        WriteLine(0, y, width, 1, b);
    }
    SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::MoveSel(int item) {
    Sel = item;
    // Sel is already the new item here, and the redraw follows so that it shows whatever an
    // override changes.
    MovedTo(item);
    DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        TrackMouse(event);
        return;
    }
    if (event.What != evKeyDown || Count() == 0)
        return;
    const int n = Count();
    const int rows = std::max(1, Size.Y);
    if (State & sfFocused) {
        int to = -1;
        switch (event.KeyCode) {
        case kbUp:
            // Adding n keeps the left operand from going negative: from item 0 of 7, 6 % 7 is 6.
            to = (Sel + n - 1) % n;
            break;
        case kbDown:
            to = (Sel + 1) % n;
            break;
        case kbRight: {
            // Along the rows: the same row one column on, else the start of
            // the next row, else the first item.
            const int r = Row(Sel);
            if (Sel + rows < n)
                to = Sel + rows;
            else
                to = r + 1 < std::min(rows, n) ? r + 1 : 0;
            break;
        }
        case kbLeft: {
            const int r = Row(Sel);
            if (Sel - rows >= 0) {
                to = Sel - rows;
            } else {
                const int prevRow = r > 0 ? r - 1 : std::min(rows, n) - 1;
                // Finds the last item in prevRow. With 7 items in 3 rows, Left from item 1 gives 6
                // / 3 * 3 + 0 = 6, and from item 0 it gives 4 / 3 * 3 + 2 = 5.
                to = (n - 1 - prevRow) / rows * rows + prevRow;
            }
            break;
        }
        case kbSpace:
            Press(Sel);
            DrawView();
            ClearEvent(event);
            return;
        default:
            break;
        }
        if (to >= 0) {
            MoveSel(to);
            ClearEvent(event);
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        const char c = HotKey(Strings[static_cast<std::size_t>(i)]);
        if (c == 0)
            continue;
        if (event.KeyCode == GetAltCode(c) ||
            (Owner && Owner->Phase == phPostProcess && IsHotChar(event.CharCode(), c))) {
            // When the focus is refused, Sel and Value stay as they were, yet the key is still
            // used up.
            if (Focus()) {
                Sel = i;
                Press(i);
                DrawView();
            }
            ClearEvent(event);
            return;
        }
    }
}

void TCluster::TrackMouse(TEvent& event) {
    // The item the button went down on is pressed when the button comes up
    // over it again; the highlight moves there at once.
    const int down = FindSel(MakeLocal(event.Where));
    if (down >= 0 && down != Sel) {
        Sel = down;
        DrawView();
    }
    // The body is empty because MouseEvent itself refills event; once the loop ends, event.Where
    // is the position compared with the starting item.
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    if (down >= 0 && FindSel(MakeLocal(event.Where)) == down) {
        Press(down);
        DrawView();
    }
    ClearEvent(event);
}
