#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The fiscal calendar: the twelve months of a fiscal year, in the order the
// year runs, and the stored dates that end its months and quarters. The
// reports group receipts by it, and the CSV import names its range.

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
