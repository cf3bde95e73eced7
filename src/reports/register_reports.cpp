#include "reports/register_reports.h"

#include "database/list_dialog.h"
#include "printer/printer.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"

bool RegisterReports() {
    // The list window stands below the reports and reaches them here.
    ListReports.PrintJournal = PrintJournal;
    ListReports.PrintCashReport = PrintCashReport;
    ListReports.PrintAccounts = PrintAccounts;
    return RegisterPrinter();
}
