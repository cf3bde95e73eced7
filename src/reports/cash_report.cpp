#include "reports/cash_report.h"

#include "database/data_collection.h"
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "printer/printer.h"
#include "reports/report_layout.h"
#include "reports/report_run.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/dialogs/dialog.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view NoAmount = "0.00";

// The amount right-aligned in a field of width columns; one too long for
// its column pushes the line out rather than being cut.
std::string Column(std::string_view amount, int width) {
    return Fill(width - static_cast<int>(amount.size()), ' ') + std::string(amount);
}

// A carriage return without a line feed takes the printer back to the start
// of the line, where it strikes underscores under the amounts just printed:
// one underline of 12 after indent blanks, a second one 4 blanks further on
// for the right column.
std::string Underline(int indent, bool rightColumn) {
    const std::string bar(12, '_');
    std::string u = "\r" + Fill(indent, ' ') + bar;
    if (rightColumn)
        u += Fill(4, ' ') + bar;
    return u;
}

// The text of an amount typed into the dialog, and its value. The text is
// grouped from its digits alone: grouped again over its own commas,
// 100,000.00 would print as 1,00,000.00.
template <std::size_t N> std::string Typed(const std::uint8_t (&field)[N]) {
    Str255 digits;
    for (const char c : FieldText(field))
        if (c != ',')
            digits += c;
    return DollarStr(digits).Str();
}
template <std::size_t N> TMoney Value(const std::uint8_t (&field)[N]) {
    return DollarMoney(FieldText(field));
}

// The text of a computed amount.
std::string Computed(TMoney m) { return MoneyStr(m).Str(); }

// Sets every one of the fields to the same text.
template <class... Fields> void SetTexts(std::string_view text, Fields&... fields) {
    (SetFieldText(fields, text), ...);
}

// The sections of the report: the coins and bills counted, with their
// amounts in the column ending at 33, and the lines that set a counted
// amount (ending at 43) beside the receipts' one (ending at 59).
std::string CountLine(std::string_view label, std::string_view amount) {
    return RightStr(label, 20).Str() + Column(amount, 13);
}
std::string LeftLine(std::string_view label, std::string_view left) {
    return RightStr(label, 30).Str() + Column(left, 13);
}
std::string BothLine(std::string_view label, std::string_view left, std::string_view right) {
    return LeftLine(label, left) + Column(right, 16);
}
std::string RightLine(std::string_view label, std::string_view right) {
    return RightStr(label, 30).Str() + Column(right, 29);
}

// The day's receipts summed by method of payment (Check, Cash, MoneyOrder,
// CreditCard). A method beyond these comes only from a damaged file and
// counts nowhere.
std::array<TMoney, 4> PaidByTotals(const TDataCollection& collection, std::string_view day) {
    std::array<TMoney, 4> totals{};
    for (int i = 0; i < collection.Count; ++i) {
        const auto& p = *static_cast<const TDataRec*>(collection.Items[i]);
        if (FieldText(p.RcptDate) == day && p.GetPaidBy() < totals.size())
            totals[p.GetPaidBy()] += DollarMoney(FieldText(p.RcptAmnt));
    }
    return totals;
}

// One amount of the dialog: its input line, then the labels of its row,
// each linked to the line.
void InsertAmount(TDialog& d, const TRect& bounds, int maxLen, double rMax,
                  std::initializer_list<std::pair<TRect, std::string_view>> labels) {
    auto* line = new TDollarInputLine(bounds, maxLen, 0, rMax);
    d.Insert(line);
    for (const auto& [r, text] : labels)
        d.Insert(new TLabel(r, text, line));
}

} // namespace

TCashReportData CashReportDefaults(const TDataCollection&) {
    TCashReportData d;
    SetFieldText(d.CashDate, DateStr(DateType::Reverse).View());
    SetTexts(NoAmount, d.Pennies, d.Nickels, d.Dimes, d.Quarters, d.Halves, d.Ones, d.Fives, d.Tens,
             d.Twenties, d.OtherBills, d.Checks, d.MoneyOrders, d.CreditCards, d.CardFees,
             d.PaidOut, d.CashFund, d.DepositAmnt);
    d.PrinterPort.Set(0);
    return d;
}

TDialog* CashReportDialog(const TDataCollection& collection) {
    auto* d = new TDialog(TRect(0, 0, 56, 18), "Daily Cash Report");
    d->Options |= ofCentered;
    d->HelpCtx = hcPrntCRDBox;
    auto* clerk = new TInputLine(TRect(9, 2, 27, 3), ClerkWidth);
    d->Insert(clerk);
    d->Insert(new TLabel(TRect(2, 2, 8, 3), "Clerk", clerk));
    d->Insert(new THistory(TRect(28, 2, 31, 3), clerk, hlClerk));
    auto* date = new TDateInputLine(TRect(38, 2, 50, 3), DateWidth, collection.FiscalYear,
                                    collection.FiscalMonth);
    d->Insert(date);
    d->Insert(new TLabel(TRect(32, 2, 38, 3), "Date", date));
    d->Insert(new THistory(TRect(51, 2, 54, 3), date, hlReceiptDate));

    InsertAmount(*d, TRect(8, 4, 15, 5), CoinWidth, 100, {{TRect(2, 4, 7, 5), "$.01"}});
    InsertAmount(*d, TRect(8, 5, 15, 6), CoinWidth, 100, {{TRect(2, 5, 7, 6), "$.05"}});
    InsertAmount(*d, TRect(8, 6, 15, 7), CoinWidth, 100, {{TRect(2, 6, 7, 7), "$.10"}});
    InsertAmount(*d, TRect(8, 7, 15, 8), CoinWidth, 500, {{TRect(2, 7, 7, 8), "$.25"}});
    InsertAmount(*d, TRect(8, 8, 15, 9), HalvesWidth, 1000, {{TRect(2, 8, 7, 9), "$.50"}});
    InsertAmount(*d, TRect(23, 4, 31, 5), CashAmntWidth, 100000, {{TRect(16, 4, 22, 5), "$1"}});
    InsertAmount(*d, TRect(23, 5, 31, 6), CashAmntWidth, 100000, {{TRect(16, 5, 22, 6), "$5"}});
    InsertAmount(*d, TRect(23, 6, 31, 7), CashAmntWidth, 100000, {{TRect(16, 6, 22, 7), "$10"}});
    InsertAmount(*d, TRect(23, 7, 31, 8), CashAmntWidth, 100000, {{TRect(16, 7, 22, 8), "$20"}});
    InsertAmount(*d, TRect(23, 8, 31, 9), CashAmntWidth, 100000, {{TRect(16, 8, 22, 9), "Other"}});
    InsertAmount(*d, TRect(40, 4, 53, 5), CashAmntWidth, 999999.99,
                 {{TRect(32, 4, 39, 5), "Checks"}});
    InsertAmount(*d, TRect(40, 6, 53, 7), CashAmntWidth, 999999.99,
                 {{TRect(32, 5, 39, 6), "Money"}, {TRect(32, 6, 39, 7), "Orders"}});
    InsertAmount(*d, TRect(40, 8, 53, 9), CashAmntWidth, 999999.99,
                 {{TRect(32, 7, 39, 8), "Credit"}, {TRect(32, 8, 39, 9), "Cards"}});
    InsertAmount(*d, TRect(40, 10, 53, 11), CashAmntWidth, 99999.99,
                 {{TRect(24, 10, 39, 11), "Less Card Fees"}});
    InsertAmount(*d, TRect(40, 11, 53, 12), CashAmntWidth, 99999.99,
                 {{TRect(29, 11, 39, 12), "Paid Out"}});
    InsertAmount(*d, TRect(40, 12, 53, 13), CashAmntWidth, 9999.99,
                 {{TRect(29, 12, 39, 13), "Cash Fund"}});
    InsertAmount(*d, TRect(40, 13, 53, 14), CashAmntWidth, 99999.99,
                 {{TRect(29, 13, 39, 14), "Deposit"}});

    InsertPrinterChoice(*d, TRect(2, 11, 15, 15));
    d->Insert(new TButton(TRect(15, 15, 23, 17), "~O~K", cmOK, bfDefault));
    d->Insert(new TButton(TRect(25, 15, 35, 17), "Cancel", cmCancel, bfNormal));
    clerk->Select();
    return d;
}

void WriteCashReport(TPrinter& printer, const TDataCollection& collection,
                     const TCashReportData& data) {
    const std::string_view day = FieldText(data.CashDate);
    const std::array<TMoney, 4> paidBy = PaidByTotals(collection, day);

    // Every sum is exact: a drawer that balances never shows "Over 0.00".
    const TMoney coins = Value(data.Pennies) + Value(data.Nickels) + Value(data.Dimes) +
                         Value(data.Quarters) + Value(data.Halves);
    const TMoney currency = Value(data.Ones) + Value(data.Fives) + Value(data.Tens) +
                            Value(data.Twenties) + Value(data.OtherBills);
    const TMoney cash = coins + currency;
    const TMoney inDrawer =
        cash + Value(data.Checks) + Value(data.MoneyOrders) + Value(data.CreditCards);
    const TMoney receipts = paidBy[Check] + paidBy[Cash] + paidBy[MoneyOrder] + paidBy[CreditCard];
    const TMoney netEntered = inDrawer - Value(data.PaidOut);
    const TMoney netReceipts = receipts - Value(data.PaidOut) + Value(data.CashFund);
    const TMoney difference = netEntered - netReceipts;
    const TMoney newCashFund = inDrawer - Value(data.DepositAmnt) - Value(data.CardFees);

    printer.Print(CenterStr(BusinessNameOf(collection), 80).View());
    printer.Print(CenterStr("Daily Cash Report", 80).View());
    printer.Print(
        CenterStr("for " + ConvertDateStr(day, DateType::Reverse, DateType::Calendar).Str(), 80)
            .View());
    printer.BlankLine();
    printer.BlankLine();
    printer.Print("     Prepared by " + std::string(FieldText(data.Clerk)));
    printer.BlankLine();
    printer.BlankLine();

    printer.Print(CountLine("$.01", Typed(data.Pennies)));
    printer.Print(CountLine("$.05", Typed(data.Nickels)));
    printer.Print(CountLine("$.10", Typed(data.Dimes)));
    printer.Print(CountLine("$.25", Typed(data.Quarters)));
    printer.Print(CountLine("$.50", Typed(data.Halves)) + Underline(21, false));
    printer.Print(CountLine("Total Coins", Computed(coins)));
    printer.BlankLine();
    printer.Print(CountLine("$1", Typed(data.Ones)));
    printer.Print(CountLine("$5", Typed(data.Fives)));
    printer.Print(CountLine("$10", Typed(data.Tens)));
    printer.Print(CountLine("$20", Typed(data.Twenties)));
    printer.Print(CountLine("Other Bills", Typed(data.OtherBills)) + Underline(21, false));
    printer.Print(CountLine("Total Currency", Computed(currency)));

    printer.Print(RightStr("From Receipts", 63).View());
    printer.Print(RightStr("Entered", 60).View());
    printer.Print(BothLine("Total Cash", Computed(cash), Computed(paidBy[Cash])));
    printer.Print(BothLine("Checks", Typed(data.Checks), Computed(paidBy[Check])));
    printer.Print(BothLine("Money Orders", Typed(data.MoneyOrders), Computed(paidBy[MoneyOrder])));
    printer.Print(BothLine("Credit Cards", Typed(data.CreditCards), Computed(paidBy[CreditCard])) +
                  Underline(31, true));
    printer.Print(BothLine("In Drawer", Computed(inDrawer), Computed(receipts)));
    printer.BlankLine();

    printer.Print(RightLine("Add Cash Fund", Typed(data.CashFund)));
    printer.Print(BothLine("Less Pay Outs", Typed(data.PaidOut), Typed(data.PaidOut)) +
                  Underline(31, true));
    printer.Print(BothLine("Net Receipts", Computed(netEntered), Computed(netReceipts)));
    printer.BlankLine();

    if (difference < TMoney()) {
        // The amount is printed without its minus sign but aligned as if it
        // had one, so that it ends two columns short of the right column.
        const std::string shortBy = Computed(difference);
        printer.Print(RightStr("Short", 30).Str() +
                      Fill(28 - static_cast<int>(shortBy.size()), ' ') + shortBy.substr(1));
    } else if (difference > TMoney()) {
        printer.Print(RightLine("Over", Computed(difference)));
    }
    printer.BlankLine();
    printer.BlankLine();

    printer.Print(LeftLine("Less Deposit", Typed(data.DepositAmnt)));
    printer.Print(LeftLine("Less Card Fees", Typed(data.CardFees)) + Underline(31, false));
    printer.Print(LeftLine("New Cash Fund", Computed(newCashFund)));
    for (int i = 0; i < 6; ++i)
        printer.BlankLine();
    printer.Print("     Deposit No. _______  Date _____________  By ___________________________");
}

void PrintCashReport(TDataCollection& collection) {
    TCashReportData data = CashReportDefaults(collection);
    if (!RunReportDialog(CashReportDialog(collection), &data))
        return;
    RunReport(data.PrinterPort.Get(),
              ReportTitle("Daily Cash Report", collection, FieldText(data.CashDate),
                          FieldText(data.CashDate)),
              [&](TPrinter& printer) { WriteCashReport(printer, collection, data); });
}
