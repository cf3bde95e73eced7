/*
 * Lays out twelve consecutive months from a given year and month, with the date that ends each,
 * then places stored dates among them. The constructor fills the tables and the lookups search
 * them by month number alone, so the year of a date plays no part.
 */
#include "util/fiscal_calendar.h"

#include "util/date_util.h"
#include "util/decimal.h"

#include <cstddef>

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

// Eight characters of "1993/01/31" leave "1993/01/", the year and month with both slashes.
std::string TFiscalCalendar::FirstDay() const { return MonthEnd[0].substr(0, 8) + "01"; }

int TFiscalCalendar::MonthPosition(std::string_view date) const {
    // Characters 6 and 7 of a stored date are its month.
    const std::string_view digits = date.size() > 5 ? date.substr(5, 2) : std::string_view();
    int code = 0;
    // An empty or partly numeric text sets code, so a date too short for a month gets no position.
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
    // Rounds up to whole quarters: position 3 gives 5 / 3 = 1, position 4 gives 6 / 3 = 2.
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
