#pragma once

#include "database/receipt.h"
#include "reports/report_dialog.h"

#include <cstdint>

class TDataCollection;
class TDialog;
class TPrinter;

// The options of the journal, laid out as its dialog's data record.
struct TJournalOptions {
    std::uint8_t BeginDate[1 + DateWidth] = {}; // stored dates
    std::uint8_t EndDate[1 + DateWidth] = {};
    TWordField ReportOptions;
    TWordField PrinterPort;
};
static_assert(sizeof(TJournalOptions) == 26);

// The bits of ReportOptions.
enum : std::uint16_t {
    joDetail = 0x01,
    joAddress = 0x02,
    joByDay = 0x04,
    joByMonth = 0x08,
    joByQuarter = 0x10,
    joByCategory = 0x20,
};

// The fiscal year of the collection, with the detail only, on LPT1.
TJournalOptions JournalDefaults(const TDataCollection& collection);

// The journal's options dialog, "Print Tillwright".
TDialog* JournalDialog(const TDataCollection& collection);

// The journal's lines for the options: the receipts of the date range in
// the collection's order with the subtotals asked for, the grand total and
// the totals by income category.
void WriteJournal(TPrinter& printer, const TDataCollection& collection,
                  const TJournalOptions& options);

// Asks for the options and prints the journal.
void PrintJournal(TDataCollection& collection);

