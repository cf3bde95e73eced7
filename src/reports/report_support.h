#pragma once

#include "util/money.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDataCollection;
class TDateInputLine;
class TDialog;
class TGroup;
class TPrinter;
struct TRect;

// What the three reports share: the fiscal calendar, the printer choice,
// the page header and detail line of the journal layout, the total lines,
// and the run from the options dialog to the closing message.

// A 16-bit field of a dialog's data record (check boxes, radio buttons),
// little-endian as the controls exchange it.
struct TWordField {
    std::uint8_t Bytes[2] = {0, 0};
    std::uint16_t Get() const { return static_cast<std::uint16_t>(Bytes[0] | (Bytes[1] << 8)); }
    void Set(std::uint16_t v) {
        Bytes[0] = static_cast<std::uint8_t>(v & 0xFF);
        Bytes[1] = static_cast<std::uint8_t>(v >> 8);
    }
};
static_assert(sizeof(TWordField) == 2);

// The twelve months of a fiscal year and the stored dates (1993/01/31) of
// the last day of each month and of each quarter.
class TFiscalCalendar {
public:
    TFiscalCalendar(std::uint16_t fiscalYear, std::uint16_t fiscalMonth);

    std::array<std::uint16_t, 12> Months{};
    std::array<std::string, 12> MonthEnd;
    std::array<std::string, 4> QuarterEnd;

    // The first day of the fiscal year, as a stored date.
    std::string FirstDay() const;
    // The position 1 to 12 of the month of a stored date among the fiscal
    // months; current when the month does not read or is not among them.
    int FiscalMonthOf(std::string_view date, int current) const;
    // The quarter 1 to 4 of a stored date; current as above.
    int FiscalQuarterOf(std::string_view date, int current) const;

private:
    int MonthPosition(std::string_view date) const; // 0 for none
};

// "1st Quarter" to "4th Quarter"; empty for another number.
std::string_view QuarterName(int quarter);

// The port a dialog's printer choice opens: 1 "LPT2", 2 "LPT3", any other
// value "LPT1".
std::string_view PortName(std::uint16_t choice);

// The business name of a data file, as its reports print it.
std::string BusinessNameOf(const TDataCollection& collection);

// Header lines 1 to 5 of the journal and the account report: the title
// centred, the date range month first, the column line, and blanks.
void SetReportHeaders(TPrinter& printer, std::string_view title, std::string_view beginDate,
                      std::string_view endDate);

// A receipt's line in the journal layout: the account in columns 1 to 10,
// the name from column 11, the date month first and the amount as stored,
// right-aligned to end in column 72.
std::string DetailLine(std::string_view acct, std::string_view name, std::string_view date,
                       std::string_view amount);

// Count characters c, none for a count below 1.
std::string Fill(int count, char c);

// A stored date month first: 1992/03/07 gives 03/07/1992.
std::string ModStdDate(std::string_view stored);

// A total line: head, periods to fill room less the length of the amount's
// text, a blank and that text.
inline constexpr std::string_view TotalFor = "               Total for ";
std::string TotalLine(std::string_view head, int room, TMoney amount);

// "               Total for " + name + periods + the amount, ending in
// column 72; nothing unless the amount is above 0.
void PrintNamedTotal(TPrinter& printer, std::string_view name, TMoney amount);

// The grand-total line, after a blank line; printed whatever the total.
void PrintGrandTotal(TPrinter& printer, TMoney total);

// The report's lines, then the closing form-feed line.
void WriteReport(TPrinter& printer, const std::function<void(TPrinter&)>& write);

// What a destination path is when a report or an export may not write it:
// "the data file being read" (the file reading, by device and inode, so
// that links and other spellings are found) or "a data file" (any file that
// begins as a data file does), which the output would destroy; empty when
// it may be written.
std::string OverwriteFault(const std::string& destination, const std::string& reading = "");
// The same for a destination open on fd, such as the standard output.
std::string OverwriteFault(int fd, const std::string& reading);

// The report run after its dialog: the writer on the chosen port, the
// message window, the lines, and the message that tells how it ended: "The
// report was printed.", or an error naming the destination and the reason
// when it could not be printed. A port set to a data file is refused so,
// before anything is written.
void RunReport(std::uint16_t printerChoice, const std::function<void(TPrinter&)>& write);

// Runs a report's options dialog modally on the desktop, filled from data
// and read back into it unless it is cancelled; false when cancelled.
bool RunReportDialog(TDialog* dialog, void* data);

// A date of the journal's and the account report's range on row y of their
// dialog: the line for the collection's fiscal year, its label at the left
// and its history of receipt dates.
TDateInputLine* InsertReportDate(TGroup& dialog, int y, std::string_view label,
                                 const TDataCollection& collection);

// The printer choice of every report dialog, with its label above it.
void InsertPrinterChoice(TGroup& dialog, const TRect& bounds);
