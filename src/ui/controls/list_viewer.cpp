/*
 * Shows a scrollable list in columns and keeps the focused item, the first item shown and the
 * vertical bar in step. Keys, mouse and wheel work out an item number and pass it to FocusItemNum,
 * which clips it, and FocusItem then scrolls, redraws and sets the bar. The bar's broadcast comes
 * back through HandleEvent to the same item; the loop ends there because the bar announces only a
 * changed value. Subclasses provide the texts and call SetRange when the number of items changes.
 */
#include "ui/controls/list_viewer.h"

#include "streams/stream.h"
#include "streams/stream_types.h"
#include "ui/controls/scroll_bar.h"
#include "ui/views/group.h"

#include <algorithm>

namespace {

// Entries 26, 26, 27, 28 and 29 of the dialog palette: normal text while
// active and while not, the focused item, a selected item, the divider.
const TPalette ListViewerPalette{26, 26, 27, 28, 29};

constexpr std::uint8_t DividerChar = 0xB3; // │
constexpr std::string_view EmptyText = "<empty>";

} // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    SetBarSteps();
    if (VScrollBar)
        VScrollBar->SetRange(0, 0);
}

const TStreamRec RListViewer{otListViewer, TListViewer::Build, "TListViewer"};

TListViewer::TListViewer(TStream& s)
    : TView(s), HScrollBar(nullptr), VScrollBar(nullptr), NumCols(1) {
    s.GetPeerRef(HScrollBar);
    s.GetPeerRef(VScrollBar);
    NumCols = s.ReadS16();
    TopItem = s.ReadS16();
    Focused = s.ReadS16();
    Range = s.ReadS16();
    // An empty list has last = 0, so positions of 0 pass the check.
    const int last = std::max(0, Range - 1);
    const bool sane = NumCols >= 1 && NumCols <= TDrawBuffer::MaxWidth && Range >= 0 &&
                      TopItem >= 0 && TopItem <= last && Focused >= 0 && Focused <= last;
    // An error the stream already has is left as it is.
    if (s.Status == stOk && !sane)
        s.Error(stReadError, 0);
    // The reset also covers a failed read: NumCols must stay at least 1, because ColumnWidth
    // divides by it.
    if (!sane) {
        NumCols = 1;
        TopItem = Focused = Range = 0;
    }
}

const TStreamRec* TListViewer::GetStreamRec() const { return &RListViewer; }

void TListViewer::Store(TStream& s) const {
    TView::Store(s);
    s.PutPeerRef(HScrollBar);
    s.PutPeerRef(VScrollBar);
    for (const int n : {NumCols, TopItem, Focused, Range})
        s.WriteS16(static_cast<std::int16_t>(n));
}

TObject* TListViewer::Build(TStream& s) { return new TListViewer(s); }

const TPalette* TListViewer::GetPalette() const { return &ListViewerPalette; }

// The extra column is the divider. A view 30 wide with 3 columns gives 11 each, with dividers at
// 10, 21 and 32; the last one falls outside the view. With one column the divider is at 30, also
// outside.
int TListViewer::ColumnWidth() const { return Size.X / NumCols + 1; }

void TListViewer::SetBarSteps() {
    if (VScrollBar) {
        // A single column pages by one row less than its height, so one item stays in sight: 10
        // rows give a page of 9. Several columns page by the full view.
        const int page = NumCols == 1 ? Size.Y - 1 : Size.Y * NumCols;
        VScrollBar->SetStep(std::max(1, page), 1);
    }
    if (HScrollBar)
        HScrollBar->SetStep(std::max(1, Size.X / NumCols), 1);
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    SetBarSteps();
    // Focusing the same item again scrolls it back into view if the new size has pushed it out.
    if (Range > 0)
        FocusItem(Focused);
}

std::string TListViewer::GetText(int, int) const { return {}; }

bool TListViewer::IsSelected(int item) const { return item == Focused; }

void TListViewer::Draw() {
    const bool showFocus = GetState(sfActive | sfFocused);
    const std::uint8_t normal = MapColor(showFocus ? 1 : 2);
    const std::uint8_t focused = MapColor(3);
    const std::uint8_t selected = MapColor(4);
    const std::uint8_t divider = MapColor(5);
    const int colWidth = ColumnWidth();
    // The text gives up two columns, the leading blank and the divider.
    const int room = std::max(0, colWidth - 2);
    const int indent = HScrollBar ? std::max(0, HScrollBar->Value) : 0;
    const int width = std::min(NumCols * colWidth, TDrawBuffer::MaxWidth);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        for (int col = 0; col < NumCols; ++col) {
            // Items run down the columns: with 5 rows and TopItem 10, row 2 of column 1 shows 1 *
            // 5 + 2 + 10 = 17.
            const int item = col * Size.Y + y + TopItem;
            const int x = col * colWidth;
            if (x >= width)
                break;
            std::uint8_t color = normal;
            // Focused is 0 on an empty list too, so Range is tested to keep the empty row from
            // being highlighted.
            if (showFocus && item == Focused && Range > 0) {
                color = focused;
                SetCursor(x + 1, y);
            } else if (item < Range && IsSelected(item)) {
                color = selected;
            }
            b.MoveChar(x, ' ', color, std::min(colWidth, width - x));
            if (item < Range) {
                // Asks for the hidden part as well: with room 10 and indent 4 it fetches 14
                // characters and then drops the first 4.
                std::string text = GetText(item, room + indent);
                text.erase(0, std::min(text.size(), static_cast<std::size_t>(indent)));
                if (text.size() > static_cast<std::size_t>(room))
                    text.resize(static_cast<std::size_t>(room));
                b.MoveStr(x + 1, text, color);
            } else if (Range == 0 && item == 0) {
                b.MoveStr(x + 1, EmptyText.substr(0, static_cast<std::size_t>(room)), normal);
            }
            if (x + colWidth - 1 < width)
                b.MoveChar(x + colWidth - 1, DividerChar, divider, 1);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TListViewer::FocusItem(int item) {
    // The item is taken as given; callers with an unchecked number go through FocusItemNum.
    Focused = item;
    const int rows = std::max(1, Size.Y);
    if (item < TopItem) {
        // With several columns TopItem moves to the start of a column, so that whole columns
        // scroll.
        TopItem = NumCols == 1 ? item : item - item % rows;
    } else if (item >= TopItem + rows * NumCols) {
        // The item lands in the last row or the last column. With 5 rows and TopItem 0, item 7 in
        // one column gives TopItem 3; item 17 in three columns gives 17 - 2 - 10 = 5, which shows
        // items 5 to 19.
        TopItem = NumCols == 1 ? item - rows + 1 : item - item % rows - rows * (NumCols - 1);
    }
    TopItem = std::max(0, TopItem);
    DrawView();
    // The bar tells its owner, and so this viewer, which finds the item
    // already focused.
    if (VScrollBar)
        VScrollBar->SetValue(item);
}

void TListViewer::FocusItemNum(int item) {
    if (Range <= 0)
        return;
    FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::SetRange(int range) {
    Range = std::max(0, range);
    const int last = std::max(0, Range - 1);
    Focused = std::clamp(Focused, 0, last);
    // A shorter list shows as many items as it can rather than blank rows.
    const int page = std::max(1, Size.Y) * NumCols;
    // For example, 20 items in 8 rows with TopItem 18 go back to 12.
    if (NumCols == 1)
        TopItem = std::min(TopItem, std::max(0, Range - page));
    TopItem = std::clamp(TopItem, 0, last);
    // The bar gets its new limits before FocusItem sets its value, which it would otherwise clip
    // to the old ones. Range and Focused are already valid here, as the bar may broadcast at once.
    if (VScrollBar)
        VScrollBar->SetParams(Focused, 0, last, VScrollBar->PgStep, VScrollBar->ArStep);
    if (Range > 0)
        FocusItem(Focused);
    DrawView();
}

void TListViewer::ShowBars() {
    ShowScrollBars(GetState(sfActive | sfVisible), HScrollBar, VScrollBar);
}

void TListViewer::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfSelected | sfActive | sfVisible))
        ShowBars();
    DrawView();
}

void TListViewer::TrackMouse(TEvent& event) {
    const int colWidth = ColumnWidth();
    const int rows = std::max(1, Size.Y);
    // Stays at the focused item when the pointer is outside and the event is not an auto repeat.
    int item = Focused;
    do {
        const TPoint p = MakeLocal(event.Where);
        if (GetExtent().Contains(p)) {
            item = p.Y + rows * (p.X / colWidth) + TopItem;
        } else if (event.What == evMouseAuto) {
            // Held outside the list: it scrolls towards the pointer.
            if (NumCols == 1) {
                if (p.Y < 0)
                    item = Focused - 1;
                else if (p.Y >= Size.Y)
                    item = Focused + 1;
            } else if (p.X < 0) {
                item = Focused - rows;
            } else if (p.X >= Size.X) {
                item = Focused + rows;
            }
        }
        // Clipping makes a press on the blank rows below a short list focus its last item.
        FocusItemNum(item);
    } while (!event.Double && MouseEvent(event, evMouseMove | evMouseAuto));
    // The test fails on an empty list, where nothing can be selected.
    if (event.Double && Focused < Range)
        SelectItem(Focused);
}

bool TListViewer::HandleKey(std::uint16_t keyCode) {
    const int rows = std::max(1, Size.Y);
    int item;
    switch (keyCode) {
    case kbSpace:
        if (Focused < Range)
            SelectItem(Focused);
        // The key counts as handled even when the list is empty.
        return true;
    case kbUp:
        item = Focused - 1;
        break;
    case kbDown:
        item = Focused + 1;
        break;
    case kbLeft:
    case kbRight:
        // A single column has no use for these keys and leaves them uncleared, for instance for a
        // horizontal scroll bar.
        if (NumCols == 1)
            return false;
        item = keyCode == kbLeft ? Focused - rows : Focused + rows;
        break;
    case kbPgUp:
        item = Focused - rows * NumCols;
        break;
    case kbPgDn:
        item = Focused + rows * NumCols;
        break;
    case kbHome:
        item = TopItem;
        break;
    case kbEnd:
        // May lie past the end of the list: TopItem 10 with 5 rows gives 14, which FocusItemNum
        // clips to 11 when there are 12 items.
        item = TopItem + rows * NumCols - 1;
        break;
    case kbCtrlPgUp:
        item = 0;
        break;
    case kbCtrlPgDn:
        item = Range - 1;
        break;
    default:
        return false;
    }
    FocusItemNum(item);
    return true;
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown:
        TrackMouse(event);
        ClearEvent(event);
        break;
    case evKeyDown:
        if (HandleKey(event.KeyCode))
            ClearEvent(event);
        break;
    case evMouseWheel:
        // Three items a turn, as the scroll bar steps.
        FocusItemNum(Focused + 3 * event.Wheel);
        ClearEvent(event);
        break;
    case evBroadcast:
        // A press on either bar also selects the list it belongs to.
        if (event.Command == cmScrollBarClicked && (Options & ofSelectable) &&
            (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
            Select();
        } else if (event.Command == cmScrollBarChanged) {
            // The vertical bar moves the focus; the horizontal one needs just a redraw, because
            // Draw reads its value as the indent.
            if (VScrollBar && event.InfoPtr == VScrollBar)
                FocusItemNum(VScrollBar->Value);
            else if (HScrollBar && event.InfoPtr == HScrollBar)
                DrawView();
        }
        break;
    default:
        break;
    }
}
