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
#include <utility>
#include <vector>

namespace {

// The order of the report is that of the texts a receipt's fields make when
// joined with '|': account, name, date, amount and, when the addresses are
// printed, the address, compared as unsigned bytes, a text before its
// extensions; receipts whose texts are equal keep the collection's order.
// Each receipt's key is made once: the first eight bytes of its text packed
// into a number, by which a stable radix sort orders all of them, and its
// whole text only when others share those eight bytes.

// The joined text of a receipt's fields, in the order's sense, appended to
// out.
void AppendJoined(std::string& out, const TDataRec& r, bool withAddress) {
    out += FieldText(r.Acct);
    out += '|';
    out += FieldText(r.Name);
    out += '|';
    out += FieldText(r.RcptDate);
    out += '|';
    out += FieldText(r.RcptAmnt);
    if (withAddress) {
        out += '|';
        out += FieldText(r.RcptAddr);
    }
}

// A selected receipt with the first eight bytes of its joined text, packed
// so that comparing the numbers compares those bytes. A text that ends packs
// zeros, which never order it after a longer one; equal numbers leave the
// order to the whole texts.
struct TSortEntry {
    TSortEntry(const TDataRec& r, bool withAddress) : Rec(&r) {
        const std::string_view parts[] = {FieldText(r.Acct), FieldText(r.Name),
                                          FieldText(r.RcptDate), FieldText(r.RcptAmnt),
                                          FieldText(r.RcptAddr)};
        const std::size_t count = withAddress ? 5 : 4;
        std::size_t room = 8;
        for (std::size_t i = 0; i < count && room > 0; ++i) {
            if (i > 0) {
                Prefix = (Prefix << 8) | '|';
                --room;
            }
            const std::size_t n = std::min(room, parts[i].size());
            for (std::size_t j = 0; j < n; ++j)
                Prefix = (Prefix << 8) | static_cast<unsigned char>(parts[i][j]);
            room -= n;
        }
        // Four parts have three separators: some bytes are always packed.
        Prefix <<= 8 * room;
    }
    TSortEntry() = default;

    std::uint64_t Prefix = 0;
    const TDataRec* Rec = nullptr;
};

// Orders the entries by their numbers, those with equal numbers kept in
// their order: a pass for each byte from the last, skipped where every entry
// has the same byte, as the spaces before a short account number are.
void RadixSort(std::vector<TSortEntry>& lines) {
    const std::size_t n = lines.size();
    if (n < 2)
        return;
    std::vector<std::array<std::size_t, 256>> count(8);
    for (const TSortEntry& e : lines)
        for (std::size_t b = 0; b < 8; ++b)
            ++count[b][(e.Prefix >> (8 * b)) & 0xFF];
    std::vector<TSortEntry> sorted(n);
    for (std::size_t b = 0; b < 8; ++b) {
        std::array<std::size_t, 256>& place = count[b];
        if (place[(lines[0].Prefix >> (8 * b)) & 0xFF] == n)
            continue;
        std::size_t at = 0;
        for (std::size_t& c : place)
            at += std::exchange(c, at);
        for (const TSortEntry& e : lines)
            sorted[place[(e.Prefix >> (8 * b)) & 0xFF]++] = e;
        lines.swap(sorted);
    }
}

// Orders entries of equal numbers by their whole joined texts, equal texts
// kept in their order.
void SortByText(std::vector<TSortEntry>::iterator first, std::vector<TSortEntry>::iterator last,
                bool withAddress) {
    std::string texts;
    std::vector<std::size_t> ends;
    for (auto i = first; i != last; ++i) {
        AppendJoined(texts, *i->Rec, withAddress);
        ends.push_back(texts.size());
    }
    struct TKeyed {
        std::string_view Text;
        const TDataRec* Rec;
    };
    std::vector<TKeyed> keyed;
    std::size_t begin = 0;
    for (auto i = first; i != last; ++i) {
        const std::size_t end = ends[keyed.size()];
        keyed.push_back({std::string_view(texts).substr(begin, end - begin), i->Rec});
        begin = end;
    }
    // string_view compares its bytes unsigned, a text before its extensions.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const TKeyed& a, const TKeyed& b) { return a.Text < b.Text; });
    for (const TKeyed& k : keyed)
        (first++)->Rec = k.Rec;
}

// The receipts in the report's order.
void SortLines(std::vector<TSortEntry>& lines, bool withAddress) {
    RadixSort(lines);
    for (auto first = lines.begin(); first != lines.end();) {
        auto last = first + 1;
        while (last != lines.end() && last->Prefix == first->Prefix)
            ++last;
        if (last - first > 1)
            SortByText(first, last, withAddress);
        first = last;
    }
}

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
        PrintDetailLine(Printer, acct, name, date, amount);
    if (Has(aoAddress) && !addr.empty())
        PrintAddressLine(Printer, addr);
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
    InsertPrinterChoice(*d, TRect(26, 11, 38, 15));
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
    const TShortText firstDate(beginDate);
    const TShortText lastDate(endDate);
    const TShortText firstAcct(beginAcct);
    const TShortText lastAcct(endAcct);
    for (int i = 0; i < collection.Count; ++i) {
        const auto* p = static_cast<const TDataRec*>(collection.Items[i]);
        const TShortText date(p->RcptDate);
        const TShortText acct(p->Acct);
        if (date >= firstDate && date <= lastDate && acct >= firstAcct && acct <= lastAcct)
            lines.emplace_back(*p, withAddress);
    }
    SortLines(lines, withAddress);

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
              ReportTitle("Receipts by Account", collection, FieldText(options.BeginDate),
                          FieldText(options.EndDate)),
              [&](TPrinter& printer) { WriteAccounts(printer, collection, options); });
}
