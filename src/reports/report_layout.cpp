#include "reports/report_layout.h"

#include "database/data_collection.h"
#include "printer/printer.h"
#include "streams/memory.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <algorithm>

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

std::string DetailLine(std::string_view acct, std::string_view name, std::string_view date,
                       std::string_view amount) {
    std::string line;
    line.reserve(80);
    line += acct;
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
