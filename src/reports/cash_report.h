#pragma once

#include "database/receipt.h"
#include "reports/report_dialog.h"

#include <cstdint>

class TDataCollection;
class TDialog;
class TPrinter;

// Character capacities of the cash report's texts.
enum : std::uint8_t {
    ClerkWidth = 30,
    CoinWidth = 7,
    HalvesWidth = 8, // room for its limit, 1,000.00
    CashAmntWidth = 12,
};

// What the drawer held and the day's other figures, laid out as the cash
// report dialog's data record: each text is a length byte and its
// characters, amounts as their input lines write them (1,250.00).
struct TCashReportData {
    std::uint8_t Clerk[1 + ClerkWidth] = {};
    std::uint8_t CashDate[1 + DateWidth] = {}; // stored date, year first
    std::uint8_t Pennies[1 + CoinWidth] = {};
    std::uint8_t Nickels[1 + CoinWidth] = {};
    std::uint8_t Dimes[1 + CoinWidth] = {};
    std::uint8_t Quarters[1 + CoinWidth] = {};
    std::uint8_t Halves[1 + HalvesWidth] = {};
    std::uint8_t Ones[1 + CashAmntWidth] = {};
    std::uint8_t Fives[1 + CashAmntWidth] = {};
    std::uint8_t Tens[1 + CashAmntWidth] = {};
    std::uint8_t Twenties[1 + CashAmntWidth] = {};
    std::uint8_t OtherBills[1 + CashAmntWidth] = {};
    std::uint8_t Checks[1 + CashAmntWidth] = {};
    std::uint8_t MoneyOrders[1 + CashAmntWidth] = {};
    std::uint8_t CreditCards[1 + CashAmntWidth] = {};
    std::uint8_t CardFees[1 + CashAmntWidth] = {};
    std::uint8_t PaidOut[1 + CashAmntWidth] = {};
    std::uint8_t CashFund[1 + CashAmntWidth] = {};
    std::uint8_t DepositAmnt[1 + CashAmntWidth] = {};
    TWordField PrinterPort;
};
static_assert(sizeof(TCashReportData) == 241);

// Today, no clerk, every amount 0.00, on LPT1.
TCashReportData CashReportDefaults(const TDataCollection& collection);

// The cash report's dialog, "Daily Cash Report".
TDialog* CashReportDialog(const TDataCollection& collection);

// The cash report's lines: what was counted beside the day's receipts by
// method of payment, short or over, the new cash fund and the deposit line.
void WriteCashReport(TPrinter& printer, const TDataCollection& collection,
                     const TCashReportData& data);

// Asks for the day's figures and prints the cash report.
void PrintCashReport(TDataCollection& collection);
