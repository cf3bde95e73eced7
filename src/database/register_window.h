#pragma once

#include "database/receipt.h"
#include "ui/controls/list_viewer.h"
#include "ui/dialogs/dialog.h"
#include "util/money.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDataCollection;
class TInputLine;
class TListDialog;

// The columns of the register, left to right.
enum class TRegisterColumn : std::uint8_t { Date, Account, Name, Amount, Category, PaidBy, Total };

struct TColumnPlace {
    TRegisterColumn Column;
    int X;
    int Width;
};

// The columns that fit a row of width characters, one blank between them;
// those that do not fit are dropped from the right, and the name takes the
// width left over. totalWidth is what the running total needs.
std::vector<TColumnPlace> RegisterLayout(int width, int totalWidth);

// The rows a register shows of a collection: an index of its receipts in
// the order asked for, those a filter keeps, and their running totals. It
// keeps no copy of a receipt: Reload reads the collection again after it
// changed, and until then the rows are those of the last reading. Reload
// and SortBy keep the filter last applied.
class TRegisterRows {
public:
    explicit TRegisterRows(const TDataCollection& c);

    void Reload();
    // Sorts by a column, receipts that tie kept in the file's key order; the
    // date ascending is the key order itself. The running total sorts as the
    // date does.
    void SortBy(TRegisterColumn column, bool descending);
    TRegisterColumn SortColumn() const { return Column; }
    bool Descending() const { return Down; }

    // Keeps the receipts whose name, account, address or amount holds text,
    // a to z matching A to Z (the amount also with its commas left out), and
    // whose date lies from the stored date from to the stored date to, an
    // empty one leaving that end open. A text that adds to the end of the
    // last one looks only at the rows that one kept.
    void Filter(std::string_view text, std::string_view from = {}, std::string_view to = {});

    int Count() const { return static_cast<int>(Shown.size()); }
    // All the receipts of the last reading, shown or not.
    int All() const { return static_cast<int>(Order.size()); }
    PDataRec Receipt(int row) const;
    // The sum of the amounts of the rows up to and with row.
    TMoney Running(int row) const { return Totals[static_cast<std::size_t>(row)]; }
    TMoney Total() const { return Shown.empty() ? TMoney{} : Totals.back(); }
    // The sum of all the receipts' amounts: the widest running total.
    TMoney GrandTotal() const { return Grand; }
    // The row of a record, found by its address alone; -1 when not shown.
    int RowOf(const void* rec) const;

private:
    void Sort();
    void Keep(const std::vector<int>& from);

    const TDataCollection& C;
    TRegisterColumn Column = TRegisterColumn::Date;
    bool Down = false;
    std::vector<int> Order;      // the collection's indexes in the sort order
    std::vector<TMoney> Amounts; // by collection index
    std::vector<int> Shown;      // the indexes the filter keeps, in order
    std::vector<TMoney> Totals;  // running, by row shown
    TMoney Grand;
    std::string Needle; // as applied, a to z raised
    std::string Digits; // the needle without its commas
    std::string From, To;
};

// The receipts of the register, one line each.
class TRegisterList : public TListViewer {
public:
    TRegisterList(const TRect& bounds, TScrollBar* vScrollBar, const TRegisterRows& rows);

    std::string GetText(int item, int maxLen) const override;
    // The width of a line's text, as GetText lays it out.
    int LineWidth() const { return Size.X - 2; }

private:
    const TRegisterRows& Rows;
};

// The register of a list window's file: every receipt with its columns, a
// filter line with a date range, the count and the total of the rows shown.
// Enter (or a double click) opens a receipt's form through the list window,
// Del deletes the receipt in focus and Ins opens a new form, both as in the
// list window; F2 and the reports act for the list window. A heading
// clicked sorts by its column, again the other way. The register follows
// the list window's changes and closes with it.
class TRegisterWindow : public TDialog {
public:
    explicit TRegisterWindow(TListDialog& list);

    TListDialog& List;
    TRegisterRows Rows;
    TInputLine* FilterLine;
    TInputLine* FromLine;
    TInputLine* ToLine;
    TRegisterList* Lines;

    std::string GetTitle(int maxSize) const override;
    void HandleEvent(TEvent& event) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // A heading clicked: sorts by the column, the other way round when it
    // is already sorted by it.
    void SortBy(TRegisterColumn column);
    // The text of the bottom line: the count and total of the rows shown.
    std::string Summary() const;
    // The receipt the rows have the focus on; nullptr when none is shown.
    PDataRec FocusedReceipt() const;

private:
    // Filters again when the filter's texts changed.
    void ApplyFilter();
    void Reload();
    // Focuses the row of rec, or row when rec is not shown.
    void Refocus(const void* rec, int row);
    std::string Applied[3];
    std::string DateNote;
    int Stores = 0; // the list window's count when last read
};
