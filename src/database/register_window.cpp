/*
 * Shows a list's receipts as a table that can be sorted by heading, filtered by text and dates,
 * and used to open or delete receipts. Order holds collection indexes in sort order, Shown those
 * that pass the filter, and Totals the running sum for each shown row, while Amounts goes by
 * collection index. A changed collection must go through Reload before it is sorted again, or
 * Amounts would not match it. The window notes the focused receipt before the rows change and
 * calls Refocus afterwards, because the list keeps only a row number. RegisterLayout places the
 * columns for headings and rows alike.
 */
#include "database/register_window.h"

#include "database/data_collection.h"
#include "database/list_dialog.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace {

constexpr int MinNameWidth = 12;
constexpr std::array<std::string_view, 7> Heading = {"Date",     "Account", "Name", "Amount",
                                                     "Category", "Paid by", "Total"};
// Widths in the order of Heading. 19 fits Accounts Receivable and Sales Tax Collected, 11 fits
// Money Order and Credit Card; the 0 for Total is a placeholder that RegisterLayout replaces with
// its totalWidth.
constexpr std::array<int, 7> FixedWidth = {10, 7, MinNameWidth, 10, 19, 11, 0};

int Col(TRegisterColumn c) { return static_cast<int>(c); }

bool RightAligned(TRegisterColumn c) {
    return c == TRegisterColumn::Account || c == TRegisterColumn::Amount ||
           c == TRegisterColumn::Total;
}

// a to z raised to A to Z, every other byte as it is.
constexpr std::array<unsigned char, 256> Raised = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    return t;
}();

// Whether hay holds needle, whose letters are raised already.
bool Holds(std::string_view hay, std::string_view needle) {
    const std::size_t n = needle.size();
    if (n > hay.size())
        return false;
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto* k = reinterpret_cast<const unsigned char*>(needle.data());
    // needle must not be empty, as its first byte is read here; Keep tests Needle and Digits
    // before it calls.
    const unsigned char first = k[0];
    // last is the final start that leaves room for n bytes, so h[i + j] stays inside hay: 3 bytes
    // sought in 8 give starts 0 to 5. The subtraction cannot wrap, since a longer needle has
    // returned already.
    for (std::size_t i = 0, last = hay.size() - n; i <= last; ++i) {
        if (Raised[h[i]] != first)
            continue;
        std::size_t j = 1;
        while (j < n && Raised[h[i + j]] == k[j])
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// An amount's text without its commas; an amount holds at most 12.
std::string_view Uncommaed(std::string_view amount, char (&buf)[16]) {
    std::size_t n = 0;
    for (const char c : amount)
        if (c != ',' && n < sizeof buf)
            buf[n++] = c;
    return {buf, n};
}

std::string DateColumn(std::string_view stored) {
    if (const std::optional<DateRec> d = ReadStoredDate(stored))
        return std::string(GetDateStr(d->Year, d->Month, d->Day, DateType::ModStd).Str());
    return std::string(stored);
}

// The number comes straight from the record and may lie past the table; a category of 9 shows as ?
// instead of reading beyond the seven names.
std::string_view NameOf(std::span<const std::string_view> names, std::uint16_t i) {
    return i < names.size() ? names[i] : std::string_view("?");
}

// Puts text in a column, cut to its width.
void Place(std::string& line, const TColumnPlace& p, std::string_view text) {
    // line must already reach the column's end, since text overwrites it in place. An amount of
    // 1,234.50 in a width of 10 starts 2 past X. Text that is too long keeps its last characters
    // in a right-aligned column and its first ones elsewhere.
    const std::size_t w = static_cast<std::size_t>(p.Width);
    if (text.size() > w)
        text = RightAligned(p.Column) ? text.substr(text.size() - w) : text.substr(0, w);
    const std::size_t at =
        static_cast<std::size_t>(p.X) + (RightAligned(p.Column) ? w - text.size() : 0);
    line.replace(at, text.size(), text);
}

// Headings and rows both use this width, taken from the grand total and not from each row's
// running total, so their columns line up. 5 is the length of the heading Total.
int TotalWidth(const TRegisterRows& rows) {
    return std::max<int>(5, static_cast<int>(MoneyStr(rows.GrandTotal()).size()));
}

// The headings over the register's columns; a click sorts by one.
class THeadings : public TView {
public:
    THeadings(const TRect& bounds, TRegisterWindow& w) : TView(bounds), Window(w) {
        EventMask |= evMouseDown;
        GrowMode = gfGrowHiX;
    }

    void Draw() override {
        const std::uint8_t normal = MapColor(1);
        const std::uint8_t sorted = MapColor(2);
        TDrawBuffer b;
        b.MoveChar(0, ' ', normal, Size.X);
        for (const TColumnPlace& p : Places()) {
            std::string text(Heading[static_cast<std::size_t>(Col(p.Column))]);
            const bool isSorted = p.Column == Window.Rows.SortColumn();
            if (isSorted) {
                const char mark = Window.Rows.Descending() ? '\x19' : '\x18'; // ↓ ↑
                text = RightAligned(p.Column) ? mark + text : text + mark;
            }
            // The cell spans the whole column, so the sorted colour covers its blanks too. Place
            // gets X 0 because it writes into the cell; the column's own X is added when the cell
            // goes to the buffer.
            std::string cell(static_cast<std::size_t>(p.Width), ' ');
            Place(cell, {p.Column, 0, p.Width}, text);
            b.MoveStr(1 + p.X, cell, isSorted ? sorted : normal);
        }
        WriteLine(0, 0, Size.X, 1, b);
    }

    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (event.What != evMouseDown)
            return;
        // Takes off the one-column margin that Draw adds. With Account placed at 11, a click on
        // local column 12 gives x 11 and sorts by Account. A click on a gap or on Total sorts
        // nothing but is still consumed.
        const int x = MakeLocal(event.Where).X - 1;
        for (const TColumnPlace& p : Places())
            if (x >= p.X && x < p.X + p.Width && p.Column != TRegisterColumn::Total)
                Window.SortBy(p.Column);
        ClearEvent(event);
    }

    const TPalette* GetPalette() const override {
        static const TPalette palette{7, 9}; // a label's normal and shortcut colours
        return &palette;
    }

private:
    std::vector<TColumnPlace> Places() const {
        return RegisterLayout(Window.Lines->LineWidth(), TotalWidth(Window.Rows));
    }
    TRegisterWindow& Window;
};

// The count and the total of the rows shown.
class TSummaryLine : public TView {
public:
    TSummaryLine(const TRect& bounds, const TRegisterWindow& w) : TView(bounds), Window(w) {
        GrowMode = gfGrowLoY | gfGrowHiY | gfGrowHiX;
    }
    void Draw() override {
        TDrawBuffer b;
        b.MoveChar(0, ' ', MapColor(1), Size.X);
        b.MoveStr(1, Window.Summary(), MapColor(1));
        WriteLine(0, 0, Size.X, 1, b);
    }
    const TPalette* GetPalette() const override {
        static const TPalette palette{6}; // static text
        return &palette;
    }

private:
    const TRegisterWindow& Window;
};

// A date line of the range: stored year first, or empty for an open end;
// nullopt when the text is no date of the fiscal year.
std::optional<std::string> RangeDate(std::string_view typed, const TDataCollection& c) {
    if (typed.find_first_not_of(' ') == std::string_view::npos)
        return std::string();
    const std::optional<DateRec> d = ReadFiscalDate(typed, DateWidth, c.FiscalYear, c.FiscalMonth);
    if (!d)
        return std::nullopt;
    return std::string(StoredDateText(*d).Str());
}

} // namespace

// ---- the layout

std::vector<TColumnPlace> RegisterLayout(int width, int totalWidth) {
    // At width 80 and totalWidth 9, the columns through Paid by end at 74; Total would need 84 and
    // is dropped. The 6 spare columns widen Name from 12 to 18 and move Amount from 32 to 38,
    // Category from 43 to 49 and Paid by from 63 to 69, which then ends at 80.
    std::vector<TColumnPlace> places;
    int used = 0;
    for (int i = 0; i < 7; ++i) {
        const auto column = static_cast<TRegisterColumn>(i);
        const int w = column == TRegisterColumn::Total ? totalWidth : FixedWidth[i];
        const int gap = places.empty() ? 0 : 1;
        // The first column that does not fit ends the layout, even if a later one is narrower, so
        // no column is skipped in the middle.
        if (used + gap + w > width) {
            // A name too wide for what is left still gets that much.
            if (column == TRegisterColumn::Name && width - used - gap > 0) {
                places.push_back({column, used + gap, width - used - gap});
                used = width;
            }
            break;
        }
        places.push_back({column, used + gap, w});
        used += gap + w;
    }
    // The width left over goes to the name, and the columns after it move.
    const int spare = width - used;
    bool after = false;
    for (TColumnPlace& p : places) {
        if (after)
            p.X += spare;
        if (p.Column == TRegisterColumn::Name && spare > 0) {
            p.Width += spare;
            after = true;
        }
    }
    return places;
}

// ---- TRegisterRows

TRegisterRows::TRegisterRows(const TDataCollection& c) : C(c) { Reload(); }

PDataRec TRegisterRows::Receipt(int row) const {
    if (row < 0 || row >= Count())
        return nullptr;
    // Shown holds collection indexes, which go stale when the collection changes. The test against
    // C.Count keeps one past a shrunken end from being read until Reload rebuilds them.
    const int index = Shown[static_cast<std::size_t>(row)];
    return index < C.Count ? static_cast<PDataRec>(C.Items[index]) : nullptr;
}

// Only addresses are compared and rec is not followed, so it need not point to a live receipt. -1
// means that it is not among the rows shown, perhaps because the filter hides it.
int TRegisterRows::RowOf(const void* rec) const {
    for (int row = 0; row < Count(); ++row) {
        const int index = Shown[static_cast<std::size_t>(row)];
        if (index < C.Count && C.Items[index] == rec)
            return row;
    }
    return -1;
}

void TRegisterRows::Reload() {
    const auto n = static_cast<std::size_t>(C.Count);
    Amounts.resize(n);
    Grand = {};
    for (std::size_t i = 0; i < n; ++i) {
        const auto* rec = static_cast<const TDataRec*>(C.Items[static_cast<int>(i)]);
        Amounts[i] = DollarMoney(FieldText(rec->RcptAmnt));
        Grand += Amounts[i];
    }
    Sort();
}

void TRegisterRows::SortBy(TRegisterColumn column, bool descending) {
    // A running total depends on the row order itself, so Total cannot be a sort key and falls
    // back to Date.
    Column = column == TRegisterColumn::Total ? TRegisterColumn::Date : column;
    Down = descending;
    Sort();
}

void TRegisterRows::Sort() {
    Order.resize(static_cast<std::size_t>(C.Count));
    for (std::size_t i = 0; i < Order.size(); ++i)
        Order[i] = static_cast<int>(i);
    auto rec = [&](int i) { return static_cast<const TDataRec*>(C.Items[i]); };
    // -1, 0 or 1 by the column alone; ties keep the key order.
    auto compare = [&](int a, int b) -> int {
        const TDataRec& x = *rec(a);
        const TDataRec& y = *rec(b);
        switch (Column) {
        case TRegisterColumn::Date:
        case TRegisterColumn::Total:
            return 0; // the key order is the date's
        case TRegisterColumn::Account:
            // Accounts are right-aligned in six characters, so comparing bytes orders numbers by
            // size: in "    12" and "   100" the fourth characters are a blank and a 1, and the
            // blank sorts lower.
            return FieldText(x.Acct).compare(FieldText(y.Acct));
        case TRegisterColumn::Name: {
            // Compared with a to z raised, so Smith and smith tie and fall back to the key order.
            // When one name begins the other, the shorter comes first: Ann before Anna.
            const std::string_view p = FieldText(x.Name), q = FieldText(y.Name);
            const std::size_t n = std::min(p.size(), q.size());
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned char u = Raised[static_cast<unsigned char>(p[i])];
                const unsigned char v = Raised[static_cast<unsigned char>(q[i])];
                if (u != v)
                    return u < v ? -1 : 1;
            }
            return p.size() == q.size() ? 0 : p.size() < q.size() ? -1 : 1;
        }
        case TRegisterColumn::Amount: {
            const TMoney u = Amounts[static_cast<std::size_t>(a)];
            const TMoney v = Amounts[static_cast<std::size_t>(b)];
            return u == v ? 0 : u < v ? -1 : 1;
        }
        case TRegisterColumn::Category:
            return x.GetRcptType() == y.GetRcptType()  ? 0
                   : x.GetRcptType() < y.GetRcptType() ? -1
                                                       : 1;
        case TRegisterColumn::PaidBy:
            return x.GetPaidBy() == y.GetPaidBy() ? 0 : x.GetPaidBy() < y.GetPaidBy() ? -1 : 1;
        }
        return 0;
    };
    if (Column == TRegisterColumn::Date) {
        if (Down) // the key order backwards, ties and all, as a date sorts
            std::reverse(Order.begin(), Order.end());
    } else {
        std::sort(Order.begin(), Order.end(), [&](int a, int b) {
            const int c = compare(a, b);
            if (c != 0)
                return Down ? c > 0 : c < 0;
            // Ties go by collection index in both directions. std::sort is not stable, so without
            // this their order would be unspecified.
            return a < b;
        });
    }
    Keep(Order);
}

void TRegisterRows::Filter(std::string_view text, std::string_view from, std::string_view to) {
    std::string needle(text);
    for (char& c : needle)
        c = static_cast<char>(Raised[static_cast<unsigned char>(c)]);
    // A longer text keeps only rows the shorter one kept.
    const bool narrower = from == From && to == To && needle.compare(0, Needle.size(), Needle) == 0;
    Needle = std::move(needle);
    Digits.clear();
    for (const char c : Needle)
        if (c != ',')
            Digits += c;
    From = from;
    To = to;
    if (narrower) {
        const std::vector<int> was = Shown;
        Keep(was);
    } else {
        Keep(Order);
    }
}

void TRegisterRows::Keep(const std::vector<int>& from) {
    // from is never Shown itself, which is rebuilt here.
    Shown.clear();
    Totals.clear();
    Shown.reserve(from.size());
    Totals.reserve(from.size());
    TMoney running;
    const bool anyText = !Needle.empty();
    for (const int index : from) {
        if (index >= C.Count)
            continue;
        const auto* rec = static_cast<const TDataRec*>(C.Items[index]);
        // Stored dates are year first with fixed widths, so comparing texts compares dates:
        // 1993/01/05 comes before 1993/02/01. Both ends are included, and an empty one sets no
        // limit.
        if (!From.empty() || !To.empty()) {
            const std::string_view date = FieldText(rec->RcptDate);
            if ((!From.empty() && date < From) || (!To.empty() && date > To))
                continue;
        }
        if (anyText) {
            bool kept =
                Holds(FieldText(rec->Name), Needle) || Holds(FieldText(rec->Acct), Needle) ||
                Holds(FieldText(rec->RcptAddr), Needle) || Holds(FieldText(rec->RcptAmnt), Needle);
            // 1234 finds 1,234.50, and 1,234 finds it too.
            if (!kept && !Digits.empty()) {
                const std::string_view amount = FieldText(rec->RcptAmnt);
                char buf[16];
                // If neither side has a comma, this would only repeat the search that just failed.
                // For a needle of 1,234 and an amount of 1234.50, Digits has 4 characters against
                // 5, so 1234 is sought and found.
                if (Digits.size() != Needle.size() || amount.find(',') != std::string_view::npos)
                    kept = Holds(Uncommaed(amount, buf), Digits);
            }
            if (!kept)
                continue;
        }
        // Added up in display order over the kept rows only: amounts of 10, 20 and 5 with the
        // second filtered out give totals of 10 and 15.
        running += Amounts[static_cast<std::size_t>(index)];
        Shown.push_back(index);
        Totals.push_back(running);
    }
}

// ---- TRegisterList

TRegisterList::TRegisterList(const TRect& bounds, TScrollBar* vScrollBar, const TRegisterRows& rows)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Rows(rows) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    HelpCtx = hcRegisterWindow;
}

std::string TRegisterList::GetText(int item, int maxLen) const {
    const TDataRec* rec = Rows.Receipt(item);
    if (!rec || maxLen <= 0)
        return {};
    const int width = std::min(maxLen, LineWidth());
    std::string line(static_cast<std::size_t>(std::max(0, width)), ' ');
    for (const TColumnPlace& p : RegisterLayout(width, TotalWidth(Rows))) {
        switch (p.Column) {
        case TRegisterColumn::Date:
            Place(line, p, DateColumn(FieldText(rec->RcptDate)));
            break;
        case TRegisterColumn::Account:
            Place(line, p, FieldText(rec->Acct));
            break;
        case TRegisterColumn::Name:
            Place(line, p, FieldText(rec->Name));
            break;
        case TRegisterColumn::Amount:
            Place(line, p, FieldText(rec->RcptAmnt));
            break;
        case TRegisterColumn::Category:
            Place(line, p, NameOf(CategoryName, rec->GetRcptType()));
            break;
        case TRegisterColumn::PaidBy:
            Place(line, p, NameOf(PaidByName, rec->GetPaidBy()));
            break;
        case TRegisterColumn::Total:
            Place(line, p, MoneyStr(Rows.Running(item)).Str());
            break;
        }
    }
    return line;
}

// ---- TRegisterWindow

TRegisterWindow::TRegisterWindow(TListDialog& list)
    : TDialog(Desktop ? Desktop->GetExtent() : TRect(0, 0, 80, 23), ""), List(list),
      Rows(*list.DataCollection) {
    Flags = wfMove | wfGrow | wfClose | wfZoom;
    // It fills the desktop, and goes on filling it as the terminal changes.
    GrowMode = gfGrowHiX | gfGrowHiY;
    HelpCtx = hcRegisterWindow;

    FilterLine = new TInputLine(TRect(9, 1, 39, 2), AddrWidth);
    FilterLine->HelpCtx = hcRegisterFilter;
    Insert(FilterLine);
    Insert(new TLabel(TRect(1, 1, 8, 2), "Fi~l~ter", FilterLine));
    FromLine = new TInputLine(TRect(46, 1, 58, 2), DateWidth);
    FromLine->HelpCtx = hcRegisterFilter;
    Insert(FromLine);
    Insert(new TLabel(TRect(40, 1, 45, 2), "Fro~m~", FromLine));
    ToLine = new TInputLine(TRect(63, 1, 75, 2), DateWidth);
    ToLine->HelpCtx = hcRegisterFilter;
    Insert(ToLine);
    Insert(new TLabel(TRect(59, 1, 62, 2), "~T~o", ToLine));

    auto* bar = new TScrollBar(TRect(Size.X - 1, 3, Size.X, Size.Y - 2));
    bar->GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    Insert(bar);
    // Lines is set before the headings are inserted, because they ask it for its line width when
    // they draw or take a click.
    Lines = new TRegisterList(TRect(1, 3, Size.X - 1, Size.Y - 2), bar, Rows);
    Insert(new THeadings(TRect(1, 2, Size.X - 1, 3), *this));
    Insert(Lines);
    Insert(new TSummaryLine(TRect(1, Size.Y - 2, Size.X - 1, Size.Y - 1), *this));

    // The list's store count is the starting point, so Reload reacts only to receipts stored from
    // now on.
    Stores = List.Stores;
    Refocus(nullptr, 0);
    FilterLine->Select();
}

std::string TRegisterWindow::GetTitle(int) const {
    return "Register " + List.Title + (List.Modified ? " *" : "");
}

void TRegisterWindow::SizeLimits(TPoint& min, TPoint& max) {
    TDialog::SizeLimits(min, max);
    // 76 is the To field's right edge at 75 plus the frame. At a height of 9 the list still has 4
    // rows, from 3 up to the summary at 7.
    min = {76, 9}; // the filter line and its dates
}

PDataRec TRegisterWindow::FocusedReceipt() const { return Rows.Receipt(Lines->Focused); }

std::string TRegisterWindow::Summary() const {
    const int n = Rows.Count();
    std::string text = CountText(n);
    if (n != Rows.All())
        text += " of " + CountText(Rows.All());
    text += Rows.All() == 1 ? " receipt" : " receipts";
    text += "   Total ";
    text += MoneyStr(Rows.Total()).Str();
    if (!DateNote.empty())
        text += "   " + DateNote;
    return text;
}

void TRegisterWindow::Refocus(const void* rec, int row) {
    // Rows must be up to date by now. If rec is null or not shown, the focus falls back to row.
    // SetRange comes first so that the list knows the new count when it takes the focus.
    const int at = rec ? Rows.RowOf(rec) : -1;
    Lines->SetRange(Rows.Count());
    if (Rows.Count() > 0)
        Lines->FocusItemNum(at >= 0 ? at : row);
    DrawView();
}

void TRegisterWindow::ApplyFilter() {
    const std::string typed[3] = {FilterLine->Data, FromLine->Data, ToLine->Data};
    // HandleEvent calls this after nearly every event, so unchanged text returns before the rows
    // are searched and the focus is moved.
    if (std::equal(std::begin(typed), std::end(typed), std::begin(Applied)))
        return;
    std::copy(std::begin(typed), std::end(typed), std::begin(Applied));
    const TDataCollection& c = *List.DataCollection;
    const std::optional<std::string> from = RangeDate(typed[1], c);
    const std::optional<std::string> to = RangeDate(typed[2], c);
    DateNote.clear();
    // A text that is no usable date leaves its end of the range open and is named in the summary
    // line; with both wrong, only From is named.
    if (!from || !to)
        DateNote = std::string(!from ? "From" : "To") + " is no date of the fiscal year.";
    const void* focused = FocusedReceipt();
    Rows.Filter(typed[0], from.value_or(""), to.value_or(""));
    // The focus stays on its receipt if that passes the filter, and otherwise goes to the first
    // row.
    Refocus(focused, 0);
}

void TRegisterWindow::Reload() {
    const void* focused = FocusedReceipt();
    const int row = Lines->Focused;
    Rows.Reload(); // filtered as before
    // A receipt stored just now takes the focus; one deleted leaves it on
    // the row that follows.
    const bool stored = List.Stores != Stores;
    Stores = List.Stores;
    // LastStored counts only when the store count has moved, so a reload for another reason does
    // not jump back to an earlier receipt.
    Refocus(stored ? List.LastStored : focused, row);
}

void TRegisterWindow::SortBy(TRegisterColumn column) {
    const void* focused = FocusedReceipt();
    Rows.SortBy(column, column == Rows.SortColumn() ? !Rows.Descending() : false);
    Refocus(focused, 0);
}

void TRegisterWindow::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown) {
        // Del and Ins edit text in the filter lines, and act on the rows.
        const bool onRows = Current == Lines;
        std::uint16_t command = 0;
        // Keys become commands before TDialog sees them, as a Turbo Vision dialog would take Enter
        // for its default button and Esc for cancel. Where command stays 0, the key goes on to the
        // views unchanged.
        switch (event.KeyCode) {
        case kbEnter:
            command = cmFormEdit;
            break;
        case kbEsc:
            command = cmClose;
            break;
        case kbDel:
            command = onRows ? cmFormDel : 0;
            break;
        case kbIns:
            command = onRows ? cmFormNew : 0;
            break;
        case kbUp:
        case kbDown:
        case kbPgUp:
        case kbPgDn:
        case kbCtrlPgUp:
        case kbCtrlPgDn:
            // The rows move while the filter is typed.
            if (!onRows) {
                // Handed to the list directly, since a key normally goes to the focused view, here
                // not the list. The filter text is unchanged, so ApplyFilter can be skipped.
                Lines->HandleEvent(event);
                return;
            }
            break;
        default:
            break;
        }
        if (command)
            event = TEvent::Message(evCommand, command);
    }
    TDialog::HandleEvent(event);
    switch (event.What) {
    case evCommand:
        switch (event.Command) {
        case cmListSave:
        case cmPrintList:
        case cmPrintCash:
        case cmPrintAccts:
            Message(&List, evCommand, event.Command, nullptr);
            ClearEvent(event);
            break;
        case cmFormEdit:
            ClearEvent(event);
            if (PDataRec rec = FocusedReceipt())
                List.EditReceipt(rec);
            break;
        case cmFormNew:
            ClearEvent(event);
            List.EditReceipt(nullptr);
            break;
        case cmFormDel:
            ClearEvent(event);
            List.DeleteReceipt(FocusedReceipt());
            break;
        case cmRegister:
            ClearEvent(event);
            break;
        default:
            break;
        }
        break;
    case evBroadcast:
        // InfoPtr tells whose broadcast this is; those from other lists and their views pass by.
        if (event.InfoPtr == Lines && event.Command == cmListItemSelected) {
            if (PDataRec rec = FocusedReceipt())
                List.EditReceipt(rec);
        } else if (event.InfoPtr == &List) {
            switch (event.Command) {
            case cmReceiptsChanged:
                Reload();
                break;
            case cmRegisterOf:
                // Clearing the broadcast is the answer: it shows the sender that this list already
                // has a register.
                ClearEvent(event);
                break;
            case cmCloseForm:
                // The list window goes, and its register with it.
                Destroy(this);
                // Returning here skips ApplyFilter, which would use members of a window already
                // destroyed.
                return;
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    // Runs after the dialog has passed the event on, when a typed character is already in its
    // line's Data.
    ApplyFilter();
}
