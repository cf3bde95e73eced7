/*
 * Hands list windows the three report functions and registers the printer's stream type for them.
 */
#include "reports/register_reports.h"

#include "printer/printer.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"

TListReports ListWindowReports() { return {PrintJournal, PrintCashReport, PrintAccounts}; }

bool RegisterReports() { return RegisterPrinter(); }
