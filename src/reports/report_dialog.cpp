/*
 * Builds the controls the report dialogs share and runs such a dialog modally. The insert
 * functions leave their controls owned by the dialog, and the order of the calls sets each value's
 * place in the data record.
 */
#include "reports/report_dialog.h"

#include "database/data_collection.h"
#include "database/receipt.h"
#include "fields/date_input_line.h"
#include "ids/history_lists.h"
#include "ui/controls/history.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_buttons.h"
#include "ui/core/commands.h"
#include "ui/dialogs/dialog.h"
#include "ui/program/program.h"

#include <string>
#include <utility>
#include <vector>

// Takes over the dialog, deleting it even when there is no application to run it. Any result but
// cmCancel counts as acceptance.
bool RunReportDialog(TDialog* dialog, void* data) {
    if (!Application) {
        delete dialog;
        return false;
    }
    return Application->ExecuteDialog(dialog, data) != cmCancel;
}

TDateInputLine* InsertReportDate(TGroup& dialog, int y, std::string_view label,
                                 const TDataCollection& collection) {
    auto* line = new TDateInputLine(TRect(18, y, 32, y + 1), DateWidth, collection.FiscalYear,
                                    collection.FiscalMonth);
    dialog.Insert(line);
    dialog.Insert(new TLabel(TRect(2, y, 17, y + 1), label, line));
    dialog.Insert(new THistory(TRect(34, y, 37, y + 1), line, hlReceiptDate));
    return line;
}

// The record holds the item's index, so "Screen" must stay fourth to equal ScreenChoice, 3. The
// label takes the row above bounds.
void InsertPrinterChoice(TGroup& dialog, const TRect& bounds, bool screen) {
    std::vector<std::string> items{"LPT1", "LPT2", "LPT3"};
    if (screen)
        items.emplace_back("Screen");
    auto* ports = new TRadioButtons(bounds, std::move(items));
    dialog.Insert(ports);
    dialog.Insert(
        new TLabel(TRect(bounds.A.X, bounds.A.Y - 1, bounds.B.X, bounds.A.Y), "Printer", ports));
}
