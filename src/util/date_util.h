#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "util/str.h"

// The date library: calendar arithmetic, the thirteen date texts and the re-formatting
// between them, the calendar and fiscal-year checks. The routines keep no state, allocate
// nothing, never fail and give a defined result for any input. Dates are stored as Reverse
// texts (1992/03/07) so that text order is date order.

struct DateRec {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;

    friend bool operator==(const DateRec&, const DateRec&) = default;
};

// The date texts, shown for 7 March 1992. A value outside 0..12 may arrive from a byte; it
// is handled as each routine says.
enum class DateType : std::uint8_t {
    Standard, // 03/07/92
    ModStd,   // 03/07/1992
    Euro,     // 07/03/92
    ModEuro,  // 07/03/1992
    German,   // 07.03.1992
    FrCan,    // 1992-03-07
    Israeli,  // 07 03 1992
    Military, // 07 Mar 92
    Calendar, // March 07, 1992
    CompactM, // 030792
    CompactY, // 920307
    Julian,   // 92067 (two year digits and the day of the year)
    Reverse,  // 1992/03/07
};

enum class SeasonType : std::uint8_t { Spring, Summer, Fall, Winter };

// Month tables are indexed by the month 1..12; entry 0 is empty.
inline constexpr std::array<std::string_view, 13> LongMonthName = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 13> ShortMonthName = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array<std::string_view, 7> DayOfWeekName = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by a SeasonType: SeasonName[std::size_t(SeasonType::Fall)]. All six characters.
inline constexpr std::array<std::string_view, 4> SeasonName = {"Spring", "Summer", "Fall  ",
                                                               "Winter"};
// MonthsDays[leap][month]: row 0 a common year, row 1 a leap year; column 0 is unused.
inline constexpr std::array<std::array<std::int16_t, 13>, 2> MonthsDays = {{
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};

// Today's date recorded by InitDates at program start and read-only afterwards, even across
// midnight. DayLiteSavings[1] is the day of the year of the first Sunday of April and
// DayLiteSavings[2] that of the last Sunday of October of TodaysYear; element 0 is unused.
// All are 0 until InitDates runs.
extern std::uint16_t TodaysYear;
extern std::uint16_t TodaysMonth;
extern std::uint16_t TodaysDay;
extern std::uint16_t TodaysDayOfWeek; // 0 = Sunday
extern std::array<std::int16_t, 3> DayLiteSavings;

// Records today's date from the clock (which tests can fix). Called once at program start.
void InitDates();

// Divisible by 400, or by 4 and not by 100.
bool LeapYear(std::uint16_t year);

// The ordinary day of the year for months 1 to 12 (1 = 1 January); another month gives the
// formula's value, taken as 16 bits.
std::uint16_t DayOfYear(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// The day number counted from 1 January of year 1, Gregorian calendar carried back. A whole
// number, exact in a double (and in a six-byte real); it serves to compare dates.
double RealDay(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// 0 = Sunday .. 6 = Saturday; -1 when the year is negative, the month outside 1..12 or the
// day outside 1..31. The length of the month plays no part: 31 February is 2 or 3 March.
std::int16_t DayOfWeek(std::int16_t year, std::int16_t month, std::int16_t day);

// The number of days of the month; 0 for a month outside 1..12.
std::uint16_t DaysInMonth(std::uint16_t year, std::uint16_t month);

// Today's date, read from the clock at every call, laid out as GetDateStr does.
Str255 DateStr(DateType format);

// The date laid out in Format: the month and the day padded to two digits, the year
// unpadded, its two digits being its third and fourth characters. A format outside 0..12
// gives the Standard layout; a month outside 1..12 gives an empty month name.
Str255 GetDateStr(std::uint16_t year, std::uint16_t month, std::uint16_t day, DateType format);

// S, a date text in FromFormat, laid out again in ToFormat. The parts are cut from the text
// and put back as they are, without padding: 1992/3/7 from Reverse gives 3/7/1992 in ModStd.
// Numbers are read from the parts only for the month names and the day of the year (0 where
// a part does not read). Two-digit years take the century of TodaysYear (InitDates must have
// run). A month name matching no entry of 1..11 gives December. A FromFormat outside 0..12
// reads empty texts and the numbers 1; a ToFormat outside 0..12 returns S unchanged.
// Where the text gives no month or day digits:
// - a month taken from a name (Military, Calendar) is written in two digits;
// - from Calendar the blank after the comma is dropped from the year, whose third and fourth
//   characters then give the two-digit year;
// - from Julian, the month and the day are those of the day of the year in that year, in two
//   digits each, and 00 and 00 when it lies outside the year; Julian output keeps the day of
//   the year as read.
// So every format that holds the day, the month and the year converts back to Reverse.
Str255 ConvertDateStr(std::string_view s, DateType fromFormat, DateType toFormat);

// 0: a valid date; 1: month outside 1..12; 2: day outside the days of that month. The year
// is not examined.
std::uint8_t ValidDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// True when the date lies in the twelve months that begin on day 1 of the fiscal first month
// of the fiscal first year, both ends included.
bool ValidFiscalDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                     std::uint16_t fiscalYear, std::uint16_t fiscalMonth);

// Lo <= Value <= Hi.
bool InRange(std::uint16_t value, std::uint16_t lo, std::uint16_t hi);

// The calendar year of a month, given as text, within the fiscal year: the fiscal first year
// from the fiscal first month on, the year after for the months before it. A text that is
// not a month number 1..12 counts as month 1.
std::uint16_t FindCentury(std::string_view s, std::uint16_t fiscalYear, std::uint16_t fiscalMonth);

// The reading of typed dates that every entry point shares: the receipt form, the report
// dialogs, the command-line options and the CSV import. "-" and "." stand for "/".
// - Month first: a month and a day of one or two characters, then four year digits, or two
//   that take their century from the calendar year of that month in the fiscal year, as
//   FindCentury gives it (3/7/93, 03/07/1993, 12-25-92).
// - Year first: four year digits, then a month and a day of one or two (1993/3/7,
//   1993-03-07).
// The date must be a calendar date within the fiscal year, and the text no longer than
// maxLen characters: a longer text is refused, never cut. nullopt when it is refused.
std::optional<DateRec> ReadFiscalDate(std::string_view text, std::size_t maxLen,
                                      std::uint16_t fiscalYear, std::uint16_t fiscalMonth);

// The text with every "-" and "." made "/", as date texts are read.
Str255 Slashed(std::string_view text);

// A stored year-first date of any padding (1993/3/15, 1993/ 3/16) read as the calendar date
// it names, so that files written before dates were always stored in ten characters are
// read right; nullopt when the text is no year-first calendar date.
std::optional<DateRec> ReadStoredDate(std::string_view text);

// The text a date is stored as: year first in ten characters, 1993/03/07.
Str255 StoredDateText(const DateRec& date);

// A month-first text, its separators already "/", laid out year first as the date line shows
// it before it is checked: the century of a two-digit year put in front of it from the
// fiscal year, the year moved to the front and a one-digit month and day given their zero
// (3/7/92 gives 1992/03/07). A text that is year first already, lacks a separator or would
// not come out year first in at most maxLen characters comes back unchanged.
Str255 YearFirstText(std::string_view text, std::uint16_t fiscalYear, std::uint16_t fiscalMonth,
                     std::size_t maxLen);
