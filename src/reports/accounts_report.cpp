#include "reports/accounts_report.h"

#include "database/data_collection.h"
#include "fields/date_input_line.h"
#include "fields/right_input_line.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "printer/printer.h"
#include "reports/report_layout.h"
#include "reports/report_run.h"
#include "ui/controls/button.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/history.h"
#include "ui/controls/label.h"
#include "ui/dialogs/dialog.h"
#include "util/fiscal_calendar.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The order of the report is that of the texts a receipt's fields make when
// joined with '|': account, name, date, amount and, when the addresses are
// printed, the address. The texts are never built, so that a name or an
// address holding '|' cannot be taken apart at the wrong place, and a year
// of receipts is sorted without a copy of each one.
struct TLineParts {
    TLineParts(const TDataRec& r, bool withAddress)
        : Part{FieldText(r.Acct), FieldText(r.Name), FieldText(r.RcptDate), FieldText(r.RcptAmnt),
               withAddress ? FieldText(r.RcptAddr) : std::string_view()},
          Count(withAddress ? 5 : 4) {}

    std::array<std::string_view, 5> Part;
    std::size_t Count;
};

constexpr int EndOfText = -1; // before every byte, so a text comes before its extensions
constexpr int Separator = '|';

// Reads the joined text of some parts byte by byte, from the start of one
// of them.
class TJoinedReader {
public:
    TJoinedReader(const TLineParts& parts, std::size_t part) : Parts(parts), Index(part) {}

    int Next() {
        const std::string_view p = Parts.Part[Index];
        if (Offset < p.size())
            return static_cast<unsigned char>(p[Offset++]);
        if (Index + 1 >= Parts.Count)
            return EndOfText;
        ++Index;
        Offset = 0;
        return Separator;
    }

private:
    const TLineParts& Parts;
    std::size_t Index;
    std::size_t Offset = 0;
};

// True when the joined text of a comes before that of b, comparing
// unsigned bytes.
bool JoinedLess(const TLineParts& a, const TLineParts& b) {
    std::size_t i = 0;
    // Equal parts, with the separators after them, decide nothing.
    while (i < a.Count && a.Part[i] == b.Part[i])
        ++i;
    if (i == a.Count)
        return false;
    // Parts that differ within the shorter one decide as they are.
    const std::string_view pa = a.Part[i];
    const std::string_view pb = b.Part[i];
    const std::size_t n = std::min(pa.size(), pb.size());
    if (const int c = std::char_traits<char>::compare(pa.data(), pb.data(), n); c != 0)
        return c < 0;
    // A part that begins the other one is followed by the separator, which
    // then meets a byte of the other part (in "AB|" and "ABC|", '|' meets
    // 'C'), so the texts are read on across the parts.
    TJoinedReader ra(a, i);
    TJoinedReader rb(b, i);
    for (;;) {
        const int x = ra.Next();
        const int y = rb.Next();
        if (x != y)
            return x < y;
        if (x == EndOfText)
            return false;
    }
}

// A selected receipt with the first eight bytes of its joined text, packed
// so that comparing the numbers compares those bytes: most receipts are
// told apart by their account, in one comparison of two numbers.
struct TSortEntry {
    TSortEntry(const TDataRec& r, bool withAddress) : Rec(&r) {
        const TLineParts parts(r, withAddress);
        TJoinedReader reader(parts, 0);
        bool ended = false;
        for (int i = 0; i < 8; ++i) {
            const int c = ended ? EndOfText : reader.Next();
            ended = c == EndOfText;
            // A text that ends packs zeros, which never order it after a
            // longer one; equal prefixes are compared whole.
            Prefix = (Prefix << 8) | static_cast<std::uint64_t>(ended ? 0 : c);
        }
    }

    std::uint64_t Prefix = 0;
    const TDataRec* Rec;
};

// The running state of one report: the totals and the account and amount
// of the line before. The texts are those of the collection's records,
// which outlive the run.
class TAccounts {
public:
    TAccounts(TPrinter& printer, std::uint16_t options) : Printer(printer), Options(options) {}

    void Line(const TDataRec& p, bool last);
    TMoney GrandTotal;

private:
    bool Has(std::uint16_t bit) const { return (Options & bit) != 0; }
    void CloseAccount(TMoney lastLine);

    TPrinter& Printer;
    std::uint16_t Options;
    TMoney AccountTotal;
    std::string_view LastAcct;
    TMoney LastAmount; // the value of the line before's amount text
};

void TAccounts::CloseAccount(TMoney lastLine) {
    // A total equal to the last line's amount (an account of one line) would
    // only repeat it; PrintNamedTotal also drops a total of 0 or below.
    if (AccountTotal != lastLine)
        PrintNamedTotal(Printer, "Account " + std::string(LastAcct), AccountTotal);
}

void TAccounts::Line(const TDataRec& p, bool last) {
    std::string_view acct = FieldText(p.Acct);
    std::string_view name = FieldText(p.Name);
    std::string_view addr = FieldText(p.RcptAddr);
    const std::string_view date = FieldText(p.RcptDate);
    const std::string_view amount = FieldText(p.RcptAmnt);
    if (acct != LastAcct) {
        CloseAccount(LastAmount);
        // At the top of a page this is the page break.
        Printer.BlankLine();
        LastAcct = acct;
        AccountTotal = TMoney();
    } else {
        // Only the first line of an account shows who it is.
        acct = name = addr = {};
    }
    const TMoney a = DollarMoney(amount);
    GrandTotal += a;
    AccountTotal += a;
    if (Has(aoDetail))
        Printer.Print(DetailLine(acct, name, date, amount));
    if (Has(aoAddress) && !addr.empty())
        Printer.Print(std::string(14, ' ') + std::string(addr));
    if (last)
        CloseAccount(a);
    LastAmount = a;
}

} // namespace

TAccountOptions AccountDefaults(const TDataCollection& collection) {
    const TFiscalCalendar calendar(collection.FiscalYear, collection.FiscalMonth);
    TAccountOptions o;
    SetFieldText(o.BeginDate, calendar.FirstDay());
    SetFieldText(o.EndDate, calendar.MonthEnd[11]);
    SetFieldText(o.BeginAcct, "     0");
    SetFieldText(o.EndAcct, "999999");
    o.ReportOptions.Set(aoDetail);
    o.PrinterPort.Set(0);
    return o;
}

TDialog* AccountsDialog(const TDataCollection& collection) {
    auto* d = new TDialog(TRect(0, 0, 40, 18), "Print Accounts");
    d->Options |= ofCentered;
    d->HelpCtx = hcPrntAcctsDBox;
    TDateInputLine* beginDate = InsertReportDate(*d, 2, "Beginning date", collection);
    InsertReportDate(*d, 4, "Ending date", collection);
    auto* beginAcct = new TRightInputLine(TRect(18, 6, 32, 7), AcctWidth);
    d->Insert(beginAcct);
    d->Insert(new TLabel(TRect(2, 6, 17, 7), "Beginning acct", beginAcct));
    d->Insert(new THistory(TRect(34, 6, 37, 7), beginAcct, hlReceiptAcct));
    auto* endAcct = new TRightInputLine(TRect(18, 8, 32, 9), AcctWidth);
    d->Insert(endAcct);
    d->Insert(new TLabel(TRect(2, 8, 17, 9), "Ending account", endAcct));
    d->Insert(new THistory(TRect(34, 8, 37, 9), endAcct, hlReceiptAcct));
    auto* options = new TCheckBoxes(TRect(2, 11, 24, 14), {"Include detail", "Include address"});
    d->Insert(options);
    d->Insert(new TLabel(TRect(2, 10, 18, 11), "Report Options", options));
    InsertPrinterChoice(*d, TRect(26, 11, 38, 14));
    d->Insert(new TButton(TRect(2, 15, 12, 17), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(15, 15, 25, 17), "Cancel", cmCancel, bfNormal));
    beginDate->Select();
    return d;
}

void WriteAccounts(TPrinter& printer, const TDataCollection& collection,
                   const TAccountOptions& options) {
    const std::string_view beginDate = FieldText(options.BeginDate);
    const std::string_view endDate = FieldText(options.EndDate);
    const std::string_view beginAcct = FieldText(options.BeginAcct);
    const std::string_view endAcct = FieldText(options.EndAcct);
    SetReportHeaders(printer, BusinessNameOf(collection) + " Receipts By Account", beginDate,
                     endDate);
    const std::uint16_t bits = options.ReportOptions.Get();
    const bool withAddress = (bits & aoAddress) != 0;

    // Plain text comparisons of the stored texts, the account as its input
    // line right-aligned it.
    std::vector<TSortEntry> lines;
    lines.reserve(static_cast<std::size_t>(std::max(collection.Count, 0)));
    for (int i = 0; i < collection.Count; ++i) {
        const auto* p = static_cast<const TDataRec*>(collection.Items[i]);
        const std::string_view date = FieldText(p->RcptDate);
        const std::string_view acct = FieldText(p->Acct);
        if (date >= beginDate && date <= endDate && acct >= beginAcct && acct <= endAcct)
            lines.emplace_back(*p, withAddress);
    }
    // Receipts whose joined texts are equal keep the collection's order.
    std::stable_sort(
        lines.begin(), lines.end(), [withAddress](const TSortEntry& a, const TSortEntry& b) {
            if (a.Prefix != b.Prefix)
                return a.Prefix < b.Prefix;
            return JoinedLess(TLineParts(*a.Rec, withAddress), TLineParts(*b.Rec, withAddress));
        });

    TAccounts report(printer, bits);
    for (std::size_t i = 0; i < lines.size(); ++i)
        report.Line(*lines[i].Rec, i + 1 == lines.size());
    PrintGrandTotal(printer, report.GrandTotal);
}

void PrintAccounts(TDataCollection& collection) {
    TAccountOptions options = AccountDefaults(collection);
    if (!RunReportDialog(AccountsDialog(collection), &options))
        return;
    RunReport(options.PrinterPort.Get(),
              [&](TPrinter& printer) { WriteAccounts(printer, collection, options); });
}
