/*
 * Prints the receipts journal: PrintJournal runs the options dialog and gives RunReport a
 * callback, in which WriteJournal feeds the receipts of the chosen range to a TJournal. That
 * object adds up day, month, quarter, category and grand totals and prints a subtotal when a
 * receipt's date crosses a break, so the breaks rely on receipts in date order. Close must follow
 * the last Line, as it prints the subtotals still open and the grand total.
 */
#include "reports/journal.h"

#include "database/data_collection.h"
#include "fields/date_input_line.h"
#include "ids/help_contexts.h"
#include "printer/printer.h"
#include "reports/report_layout.h"
#include "reports/report_run.h"
#include "ui/controls/button.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/label.h"
#include "ui/dialogs/dialog.h"
#include "util/fiscal_calendar.h"

#include <array>
#include <string>

namespace {

constexpr std::size_t Categories = std::size(CategoryName);

// The running state of one journal: totals and the keys of the breaks.
class TJournal {
public:
    TJournal(TPrinter& printer, const TDataCollection& collection, std::uint16_t options)
        : Printer(printer), Calendar(collection.FiscalYear, collection.FiscalMonth),
          Options(options) {}

    void Line(const TDataRec& p);
    void Close();

private:
    bool Has(std::uint16_t bit) const { return (Options & bit) != 0; }
    void DateTotal(std::string_view key, TMoney amount);
    void QuarterBlock();

    TPrinter& Printer;
    TFiscalCalendar Calendar;
    std::uint16_t Options;
    TMoney DayTotal, MonthTotal, QuarterTotal, GrandTotal;
    // Indexed by receipt type in the order of CategoryName. The sum can stay below GrandTotal,
    // where unknown types count too.
    std::array<TMoney, Categories> CategoryTotal{};
    // The date of the current day and the last dates of the current fiscal month and quarter. They
    // are empty until the first readable amount, so its date starts all three periods.
    std::string DayKey, MonthKey, QuarterKey;
    int CurrentMonth = 1;
    int CurrentQuarter = 1;
};

// Room 36 ends the line in column 72: 25 for TotalFor, 10 for the date, 36 for periods and amount,
// 1 for the blank. The empty key before the first receipt prints nothing.
void TJournal::DateTotal(std::string_view key, TMoney amount) {
    if (key.empty() || amount <= TMoney())
        return;
    Printer.BlankLine();
    Printer.Print(TotalLine(std::string(TotalFor) + ModStdDate(key), 36, amount));
    Printer.BlankLine();
}

// The blank lines print even when the total is not above 0 and its own line is left out.
void TJournal::QuarterBlock() {
    Printer.BlankLine();
    PrintNamedTotal(Printer, QuarterName(CurrentQuarter), QuarterTotal);
    Printer.BlankLine();
}

void TJournal::Line(const TDataRec& p) {
    const std::string_view date = FieldText(p.RcptDate);
    const std::string_view amount = FieldText(p.RcptAmnt);
    // An amount that does not read counts in no total and moves no break,
    // but its lines are printed.
    if (const std::optional<TMoney> a = ReadAmount(amount)) {
        if (date == DayKey) {
            DayTotal += *a;
        } else {
            if (Has(joByDay))
                DateTotal(DayKey, DayTotal);
            DayKey = date;
            DayTotal = *a;
        }
        // Stored dates are year first, so text order is date order. With MonthKey 1992/07/31, a
        // receipt of 1992/07/15 adds to the month, while 1992/08/03 prints the old total under the
        // old key before both are replaced.
        if (date > MonthKey) {
            if (Has(joByMonth))
                DateTotal(MonthKey, MonthTotal);
            CurrentMonth = Calendar.FiscalMonthOf(date, CurrentMonth);
            MonthKey = Calendar.MonthEnd[static_cast<std::size_t>(CurrentMonth - 1)];
            MonthTotal = *a;
        } else {
            MonthTotal += *a;
        }
        if (date > QuarterKey) {
            if (Has(joByQuarter))
                QuarterBlock();
            CurrentQuarter = Calendar.FiscalQuarterOf(date, CurrentQuarter);
            QuarterKey = Calendar.QuarterEnd[static_cast<std::size_t>(CurrentQuarter - 1)];
            QuarterTotal = *a;
        } else {
            QuarterTotal += *a;
        }
        GrandTotal += *a;
        // A damaged file may hold a category the reports do not know.
        if (p.GetRcptType() < Categories)
            CategoryTotal[p.GetRcptType()] += *a;
    }
    // Comes after the breaks, so the subtotals of a finished period stand above the receipt that
    // ended it.
    if (Has(joDetail))
        PrintDetailLine(Printer, FieldText(p.Acct), FieldText(p.Name), date, amount);
    if (Has(joAddress))
        PrintAddressLine(Printer, FieldText(p.RcptAddr));
}

// No later receipt ends the last periods, so they are printed here. Without receipts the empty
// keys suppress the day and month totals, but the grand total still prints.
void TJournal::Close() {
    if (Has(joByDay))
        DateTotal(DayKey, DayTotal);
    if (Has(joByMonth))
        DateTotal(MonthKey, MonthTotal);
    if (Has(joByQuarter))
        QuarterBlock();
    PrintGrandTotal(Printer, GrandTotal);
    if (Has(joByCategory)) {
        Printer.BlankLine();
        Printer.BlankLine();
        for (std::size_t t = 0; t < Categories; ++t)
            PrintNamedTotal(Printer, CategoryName[t], CategoryTotal[t]);
    }
}

} // namespace

TJournalOptions JournalDefaults(const TDataCollection& collection) {
    const TFiscalCalendar calendar(collection.FiscalYear, collection.FiscalMonth);
    TJournalOptions o;
    SetFieldText(o.BeginDate, calendar.FirstDay());
    SetFieldText(o.EndDate, calendar.MonthEnd[11]);
    o.ReportOptions.Set(joDetail);
    o.PrinterPort.Set(0);
    return o;
}

// Controls must be inserted in the order of the fields of TJournalOptions, which the dialog fills
// one after another: two dates of 11 bytes, then check boxes and ports of 2 each, 26 in all.
TDialog* JournalDialog(const TDataCollection& collection) {
    auto* d = new TDialog(TRect(0, 0, 40, 20), "Print Tillwright");
    d->Options |= ofCentered;
    d->HelpCtx = hcPrntDBox;
    TDateInputLine* begin = InsertReportDate(*d, 2, "beginning date", collection);
    InsertReportDate(*d, 4, "ending date", collection);
    // The item order must match the jo bits: the fourth box, by month, is bit 3, 0x08.
    auto* options = new TCheckBoxes(TRect(2, 7, 38, 13),
                                    {"Include detail", "Include address line", "Subtotals by day",
                                     "Subtotals by month", "Subtotals by quarter",
                                     "Subtotals by income category"});
    d->Insert(options);
    d->Insert(new TLabel(TRect(2, 6, 18, 7), "Report Options", options));
    InsertPrinterChoice(*d, TRect(2, 15, 15, 19));
    d->Insert(new TButton(TRect(15, 15, 23, 17), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(25, 15, 35, 17), "Cancel", cmCancel, bfNormal));
    begin->Select();
    return d;
}

void WriteJournal(TPrinter& printer, const TDataCollection& collection,
                  const TJournalOptions& options) {
    const std::string_view begin = FieldText(options.BeginDate);
    const std::string_view end = FieldText(options.EndDate);
    SetReportHeaders(printer, BusinessNameOf(collection) + " Tillwright", begin, end);
    TJournal journal(printer, collection, options.ReportOptions.Get());
    const TShortText first(begin);
    const TShortText last(end);
    for (int i = 0; i < collection.Count; ++i) {
        const auto& p = *static_cast<const TDataRec*>(collection.Items[i]);
        const TShortText date(p.RcptDate);
        // Both ends of the range count. A range that begins inside a month gives a subtotal of the
        // chosen receipts only, still labelled with the month's end.
        if (date >= first && date <= last)
            journal.Line(p);
    }
    journal.Close();
}

void PrintJournal(TDataCollection& collection) {
    TJournalOptions options = JournalDefaults(collection);
    if (!RunReportDialog(JournalDialog(collection), &options))
        return;
    RunReport(options.PrinterPort.Get(),
              ReportTitle("Journal", collection, FieldText(options.BeginDate),
                          FieldText(options.EndDate)),
              [&](TPrinter& printer) { WriteJournal(printer, collection, options); });
}
