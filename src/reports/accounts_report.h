#pragma once

#include "database/receipt.h"
#include "reports/report_dialog.h"

#include <cstdint>

class TDataCollection;
class TDialog;
class TPrinter;

// The options of the receipts by account, laid out as its dialog's data
// record.
struct TAccountOptions {
    std::uint8_t BeginDate[1 + DateWidth] = {}; // stored dates
    std::uint8_t EndDate[1 + DateWidth] = {};
    std::uint8_t BeginAcct[1 + AcctWidth] = {}; // right-aligned in six characters
    std::uint8_t EndAcct[1 + AcctWidth] = {};
    TWordField ReportOptions;
    TWordField PrinterPort;
};
static_assert(sizeof(TAccountOptions) == 40);

// The bits of ReportOptions.
enum : std::uint16_t {
    aoDetail = 0x01,
    aoAddress = 0x02,
};

// The fiscal year of the collection, every account from "     0" to
// "999999", with the detail only, on LPT1.
TAccountOptions AccountDefaults(const TDataCollection& collection);

// The report's options dialog, "Print Accounts".
TDialog* AccountsDialog(const TDataCollection& collection);

// The report's lines for the options: the receipts of both ranges ordered
// by account, name, date and amount, each account after a blank line and
// with its subtotal, then the grand total.
void WriteAccounts(TPrinter& printer, const TDataCollection& collection,
                   const TAccountOptions& options);

// Asks for the options and prints the receipts by account.
void PrintAccounts(TDataCollection& collection);
