#include "reports/report_layout.h"

#include "database/data_collection.h"
#include "printer/printer.h"
#include "streams/memory.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <algorithm>

namespace {

// The common shape of a stored date, 1992/03/07.
bool IsStoredDate(std::string_view stored) {
    return stored.size() == 10 && stored[4] == '/' && stored[7] == '/';
}

} // namespace

std::string Fill(int count, char c) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

// A stored date month first: 1992/03/07 gives 03/07/1992. The common shape
// is moved directly, which is what the conversion does with it too: a year's
// report has a date on every line.
std::string ModStdDate(std::string_view stored) {
    if (IsStoredDate(stored)) {
        std::string d(stored.substr(5));
        d += '/';
        d += stored.substr(0, 4);
        return d;
    }
    return ConvertDateStr(stored, DateType::Reverse, DateType::ModStd).Str();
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
    printer.Header[3] =
        "  Acct #    Account Name" + Fill(28, ' ') + "Date" + Fill(10, ' ') + "Amount";
    printer.Header[4] = " ";
}

void PrintDetailLine(TPrinter& printer, std::string_view acct, std::string_view name,
                     std::string_view date, std::string_view amount) {
    // The amount right-aligned in 12 columns; a longer one keeps its first 12.
    const std::string_view a = amount.substr(0, 12);
    TPrintLine line(printer);
    if (acct.size() <= 10 && name.size() <= 38 && IsStoredDate(date)) {
        // Every field within its column, as the program stores them: the
        // columns are fixed.
        line.Blanks(72);
        line.Place(0, acct);
        line.Place(10, name);
        line.Place(48, date.substr(5));
        line.Place(53, "/");
        line.Place(54, date.substr(0, 4));
        line.Place(72 - a.size(), a);
    } else {
        // A field too long for its column pushes the ones after it along.
        line.Append(acct);
        line.PadTo(10);
        const std::size_t nameAt = line.size();
        line.Append(name);
        line.PadTo(nameAt + 38);
        line.Append(ModStdDate(date));
        // The room after the date is counted from the stored text, not the
        // printed one.
        line.Append(static_cast<std::size_t>(std::max(12 - static_cast<int>(date.size()), 0)), ' ');
        line.Append(12 - a.size(), ' ');
        line.Append(a);
    }
    printer.Print(line);
}

void PrintAddressLine(TPrinter& printer, std::string_view address) {
    TPrintLine line(printer);
    line.Append(14, ' ');
    line.Append(address);
    printer.Print(line);
}

std::string TotalLine(std::string_view head, int room, TMoney amount) {
    const Str255 text = MoneyStr(amount);
    return std::string(head) + Fill(room - static_cast<int>(text.size()), '.') + " " + text.Str();
}

void PrintNamedTotal(TPrinter& printer, std::string_view name, TMoney amount) {
    if (amount > TMoney())
        printer.Print(TotalLine(std::string(TotalFor) + std::string(name),
                                46 - static_cast<int>(name.size()), amount));
}

void PrintGrandTotal(TPrinter& printer, TMoney total) {
    printer.BlankLine();
    printer.Print(TotalLine("     Total ", 60, total));
}

std::string ReportTitle(std::string_view report, const TDataCollection& collection,
                        std::string_view beginDate, std::string_view endDate) {
    std::string business = BusinessNameOf(collection);
    business.erase(business.find_last_not_of(' ') + 1);
    std::string title = std::string(report) + ": " + business + ", " + ModStdDate(beginDate);
    if (endDate != beginDate)
        title += " to " + ModStdDate(endDate);
    return title;
}
