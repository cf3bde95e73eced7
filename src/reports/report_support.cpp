/*
 * Takes a report from the chosen printer port to its closing message, and supplies the calendar,
 * line layout and dialog controls that reports are built from. RunReport refuses a destination
 * that is a data file, then builds the printer and passes it to the caller's function through
 * WriteReport, which adds the form feed. The line helpers share one grid in which amounts end in
 * column 72, so a width changed in one must be changed in the others.
 */
#include "reports/report_support.h"

#include "database/data_collection.h"
#include "database/receipt.h"
#include "fields/date_input_line.h"
#include "ids/commands.h"
#include "ids/history_lists.h"
#include "platform/output_file.h"
#include "platform/printer_port.h"
#include "printer/printer.h"
#include "printer/wait.h"
#include "streams/memory.h"
#include "streams/resource_file.h"
#include "ui/controls/history.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_buttons.h"
#include "ui/core/commands.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/program/program.h"
#include "util/date_util.h"
#include "util/decimal.h"
#include "util/str_util.h"

#include <algorithm>

// Zero or less gives an empty string; cast to size_t unchecked, a negative count would become an
// enormous length.
std::string Fill(int count, char c) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

// A stored date month first: 1992/03/07 gives 03/07/1992. The common shape
// is moved directly, which is what the conversion does with it too: a year's
// report has a date on every line.
std::string ModStdDate(std::string_view stored) {
    if (stored.size() == 10 && stored[4] == '/' && stored[7] == '/') {
        std::string d(stored.substr(5));
        d += '/';
        d += stored.substr(0, 4);
        return d;
    }
    return ConvertDateStr(stored, DateType::Reverse, DateType::ModStd).Str();
}

// fiscalYear is the calendar year in which the first fiscal month falls. From 1992 and month 10,
// Months runs 10, 11, 12, then 1 to 9, and the year steps to 1993 after December, so MonthEnd[3]
// is 1993/01/31.
TFiscalCalendar::TFiscalCalendar(std::uint16_t fiscalYear, std::uint16_t fiscalMonth) {
    std::uint16_t year = fiscalYear;
    std::uint16_t month = fiscalMonth;
    for (std::size_t i = 0; i < Months.size(); ++i) {
        Months[i] = month;
        MonthEnd[i] = GetDateStr(year, month, DaysInMonth(year, month), DateType::Reverse).Str();
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    for (std::size_t q = 0; q < QuarterEnd.size(); ++q)
        QuarterEnd[q] = MonthEnd[q * 3 + 2];
}

std::string TFiscalCalendar::FirstDay() const { return MonthEnd[0].substr(0, 8) + "01"; }

// Only the month is compared, not the year: 1992/03/07 and 1993/03/07 have the same position. A
// date too short to hold a month is read as empty text.
int TFiscalCalendar::MonthPosition(std::string_view date) const {
    // Characters 6 and 7 of a stored date are its month.
    const std::string_view digits = date.size() > 5 ? date.substr(5, 2) : std::string_view();
    int code = 0;
    const std::int32_t m = ValInt(digits, code);
    if (code != 0)
        return 0;
    for (std::size_t i = 0; i < Months.size(); ++i)
        if (Months[i] == m)
            return static_cast<int>(i) + 1;
    return 0;
}

int TFiscalCalendar::FiscalMonthOf(std::string_view date, int current) const {
    const int pos = MonthPosition(date);
    return pos != 0 ? pos : current;
}

int TFiscalCalendar::FiscalQuarterOf(std::string_view date, int current) const {
    const int pos = MonthPosition(date);
    // Positions 1 to 3 give quarter 1, 4 to 6 give 2, and 12 gives (12 + 2) / 3 = 4.
    return pos != 0 ? (pos + 2) / 3 : current;
}

std::string_view QuarterName(int quarter) {
    switch (quarter) {
    case 1:
        return "1st Quarter";
    case 2:
        return "2nd Quarter";
    case 3:
        return "3rd Quarter";
    case 4:
        return "4th Quarter";
    default:
        return "";
    }
}

std::string_view PortName(std::uint16_t choice) {
    switch (choice) {
    case 1:
        return "LPT2";
    case 2:
        return "LPT3";
    default:
        return "LPT1";
    }
}

std::string BusinessNameOf(const TDataCollection& collection) {
    return collection.BusinessName ? std::string(PStrText(collection.BusinessName)) : "";
}

void SetReportHeaders(TPrinter& printer, std::string_view title, std::string_view beginDate,
                      std::string_view endDate) {
    printer.Header[0] = CenterStr(title, 80).Str();
    printer.Header[1] =
        CenterStr("for " + ModStdDate(beginDate) + " to " + ModStdDate(endDate), 80).Str();
    printer.Header[2] = " ";
    // The text and its blanks put Date in columns 53 to 56 and end Amount in column 72, where
    // DetailLine ends its amounts.
    printer.Header[3] =
        "  Acct #    Account Name" + Fill(28, ' ') + "Date" + Fill(10, ' ') + "Amount";
    printer.Header[4] = " ";
}

std::string DetailLine(std::string_view acct, std::string_view name, std::string_view date,
                       std::string_view amount) {
    std::string line;
    line.reserve(80);
    line += acct;
    // The subtraction is done in int, since an unsigned size above 10 would wrap to a huge pad. A
    // longer account is not cut; it pushes the rest of the line right.
    line.append(static_cast<std::size_t>(std::max(10 - static_cast<int>(acct.size()), 0)), ' ');
    line += name;
    line.append(static_cast<std::size_t>(std::max(38 - static_cast<int>(name.size()), 0)), ' ');
    line += ModStdDate(date);
    line.append(static_cast<std::size_t>(std::max(12 - static_cast<int>(date.size()), 0)), ' ');
    // The amount right-aligned in 12 columns; a longer one keeps its first 12.
    const std::string_view a = amount.substr(0, 12);
    line.append(12 - a.size(), ' ');
    line += a;
    return line;
}

// The line is room + 1 characters longer than head whatever the amount, because the periods give
// up what the text takes: room 46 and a text of 8 leave 38 periods. A text longer than room gets
// none and lengthens the line.
std::string TotalLine(std::string_view head, int room, TMoney amount) {
    const Str255 text = MoneyStr(amount);
    return std::string(head) + Fill(room - static_cast<int>(text.size()), '.') + " " + text.Str();
}

// TotalFor is 25 characters, so 25 + name + (46 - name) + 1 is 72: the name's length cancels out
// and the totals line up under the amounts.
void PrintNamedTotal(TPrinter& printer, std::string_view name, TMoney amount) {
    if (amount > TMoney())
        printer.Print(TotalLine(std::string(TotalFor) + std::string(name),
                                46 - static_cast<int>(name.size()), amount));
}

void PrintGrandTotal(TPrinter& printer, TMoney total) {
    printer.BlankLine();
    printer.Print(TotalLine("     Total ", 60, total));
}

void WriteReport(TPrinter& printer, const std::function<void(TPrinter&)>& write) {
    write(printer);
    printer.Print(FormFeed);
}

// The file being read is tested first, so it gets the more exact wording even when it also begins
// with the signature.
std::string OverwriteFault(const std::string& destination, const std::string& reading) {
    if (!reading.empty() && NamesSameFile(destination, reading))
        return "the data file being read";
    if (FileBeginsWith(destination, TResourceFile::Signature))
        return "a data file";
    return "";
}

std::string OverwriteFault(int fd, const std::string& reading) {
    if (DescriptorIsFile(fd, reading))
        return "the data file being read";
    if (DescriptorBeginsWith(fd, TResourceFile::Signature))
        return "a data file";
    return "";
}

void RunReport(std::uint16_t printerChoice, const std::function<void(TPrinter&)>& write) {
    // A port set to a command writes no file; any other destination is a path.
    if (const std::string destination = PrinterDestination(PortName(printerChoice));
        !destination.starts_with('|')) {
        // Tested before the wait window is shown and the printer constructed, so a refusal can
        // simply return.
        if (const std::string fault = OverwriteFault(destination); !fault.empty()) {
            MessageBox("\x03"
                       "Cannot print to " +
                           destination + ":\r\x03It is " + fault +
                           ", which the report would destroy.",
                       mfError | mfOKButton);
            return;
        }
    }
    TWindow* wait = Wait("Printing ...");
    bool printed;
    // Declared outside the block because the destination and the reason are asked of the printer,
    // which no longer exists when the message is shown.
    std::string failure;
    {
        TPrinter printer(PortName(printerChoice));
        WriteReport(printer, write);
        printed = printer.Close();
        if (!printed)
            failure = "\x03"
                      "Cannot print to " +
                      printer.Destination() + ":\r\x03" + printer.Failure();
    }
    CloseWait(wait);
    if (printed)
        MessageBox("\x03The report was printed.", mfConfirmation | mfOKButton);
    else
        MessageBox(failure, mfError | mfOKButton);
}

// Without an application the dialog is deleted here and data stays as it was, so a caller must not
// use the dialog after this call.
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

// bounds covers the buttons alone; the label takes the row above, so bounds.A.Y must be at least
// 1. The order of the names must match PortName, where 1 is LPT2 and 2 is LPT3.
void InsertPrinterChoice(TGroup& dialog, const TRect& bounds) {
    auto* ports = new TRadioButtons(bounds, {"LPT1", "LPT2", "LPT3"});
    dialog.Insert(ports);
    dialog.Insert(
        new TLabel(TRect(bounds.A.X, bounds.A.Y - 1, bounds.B.X, bounds.A.Y), "Printer", ports));
}
