#include "util/date_util.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "util/decimal.h"

std::uint16_t TodaysYear = 0;
std::uint16_t TodaysMonth = 0;
std::uint16_t TodaysDay = 0;
std::uint16_t TodaysDayOfWeek = 0;
std::array<std::int16_t, 3> DayLiteSavings = {0, 0, 0};

namespace {

// A number written in decimal, held in place: at most five digits for 16 bits.
class TSmallNum {
public:
    explicit TSmallNum(std::uint32_t value, std::size_t minDigits = 1) {
        char digits[10];
        std::size_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n < minDigits)
            digits[n++] = '0';
        for (std::size_t i = 0; i < n; ++i)
            Buf[i] = digits[n - 1 - i];
        Len = n;
    }
    std::string_view View() const { return {Buf, Len}; }

private:
    char Buf[10];
    std::size_t Len = 0;
};

// Copy(S, Index, Count) of short strings: 1-based, empty past the end, cut at the end.
std::string_view Copy(std::string_view s, std::size_t index, std::size_t count) {
    if (index < 1 || index > s.size())
        return {};
    return s.substr(index - 1, count);
}

// Before and After of the string utilities at a one-character separator, as views into S.
// Date texts are short: a plain scan beats a library search here.
std::size_t FindChar(std::string_view s, char sep) {
    std::size_t i = 0;
    while (i < s.size() && s[i] != sep)
        ++i;
    return i;
}

std::string_view BeforeOf(std::string_view s, char sep) { return s.substr(0, FindChar(s, sep)); }

std::string_view AfterOf(std::string_view s, char sep) {
    const std::size_t p = FindChar(s, sep);
    return p == s.size() ? std::string_view(" ") : s.substr(p + 1);
}

std::string_view LongName(std::uint16_t month) {
    return month >= 1 && month <= 12 ? LongMonthName[month] : std::string_view();
}

std::string_view ShortName(std::uint16_t month) {
    return month >= 1 && month <= 12 ? ShortMonthName[month] : std::string_view();
}

// The first equal entry of 1..11 gives the month; a name equal to none of them gives 12.
std::uint16_t MonthOfName(std::string_view name, const std::array<std::string_view, 13>& names) {
    for (std::uint16_t m = 1; m <= 11; ++m)
        if (names[m] == name)
            return m;
    return 12;
}

std::uint16_t ToWord(std::int32_t value) { return static_cast<std::uint16_t>(value); }

// The texts a date is laid out from, and the numbers behind the month-name and the
// day-of-the-year formats.
struct TDateParts {
    std::string_view Month;
    std::string_view Day;
    std::string_view Year4;
    std::string_view Year2;
    std::uint16_t MonthNo = 0;
    std::string_view DayOfYear; // three digits at least
};

Str255 Layout(const TDateParts& p, DateType format) {
    Str255 r;
    switch (format) {
    case DateType::ModStd:
        r.Append(p.Month).Append("/").Append(p.Day).Append("/").Append(p.Year4);
        break;
    case DateType::Euro:
        r.Append(p.Day).Append("/").Append(p.Month).Append("/").Append(p.Year2);
        break;
    case DateType::ModEuro:
        r.Append(p.Day).Append("/").Append(p.Month).Append("/").Append(p.Year4);
        break;
    case DateType::German:
        r.Append(p.Day).Append(".").Append(p.Month).Append(".").Append(p.Year4);
        break;
    case DateType::FrCan:
        r.Append(p.Year4).Append("-").Append(p.Month).Append("-").Append(p.Day);
        break;
    case DateType::Israeli:
        r.Append(p.Day).Append(" ").Append(p.Month).Append(" ").Append(p.Year4);
        break;
    case DateType::Military:
        r.Append(p.Day).Append(" ").Append(ShortName(p.MonthNo)).Append(" ").Append(p.Year2);
        break;
    case DateType::Calendar:
        r.Append(LongName(p.MonthNo)).Append(" ").Append(p.Day).Append(", ").Append(p.Year4);
        break;
    case DateType::CompactM:
        r.Append(p.Month).Append(p.Day).Append(p.Year2);
        break;
    case DateType::CompactY:
        r.Append(p.Year2).Append(p.Month).Append(p.Day);
        break;
    case DateType::Julian:
        r.Append(p.Year2).Append(p.DayOfYear);
        break;
    case DateType::Reverse:
        r.Append(p.Year4).Append("/").Append(p.Month).Append("/").Append(p.Day);
        break;
    case DateType::Standard:
    default:
        r.Append(p.Month).Append("/").Append(p.Day).Append("/").Append(p.Year2);
        break;
    }
    return r;
}

bool IsDateType(DateType format) {
    return static_cast<std::uint8_t>(format) <= static_cast<std::uint8_t>(DateType::Reverse);
}

} // namespace

void InitDates() {
    const TClockDate today = GetDate();
    TodaysYear = today.Year;
    TodaysMonth = today.Month;
    TodaysDay = today.Day;
    TodaysDayOfWeek = today.DayOfWeek;

    const auto year = static_cast<std::int16_t>(TodaysYear);
    const std::int16_t april = DayOfWeek(year, 4, 1);
    const std::int16_t firstOfApril = static_cast<std::int16_t>(DayOfYear(TodaysYear, 4, 1));
    DayLiteSavings[1] =
        static_cast<std::int16_t>(april == 0 ? firstOfApril : firstOfApril + 7 - april);
    const std::int16_t october = DayOfWeek(year, 10, 31);
    DayLiteSavings[2] = static_cast<std::int16_t>(DayOfYear(TodaysYear, 10, 31) - october);
}

bool LeapYear(std::uint16_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

std::uint16_t DayOfYear(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    const long k = (long{month} + 10) / 13;
    const long leap = LeapYear(year) ? 1 : 0;
    const long value = long{day} + k * (leap - 2) + (long{month} + 2) * 3055 / 100 - 91;
    return static_cast<std::uint16_t>(value);
}

double RealDay(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    const double y = static_cast<double>(year) - 1.0;
    return static_cast<double>(DayOfYear(year, month, day)) + 365.0 * y + std::trunc(y / 4.0) -
           std::trunc(y / 100.0) + std::trunc(y / 400.0);
}

std::int16_t DayOfWeek(std::int16_t year, std::int16_t month, std::int16_t day) {
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    int c = year / 100;
    int y = year % 100;
    int m = month;
    if (m < 3) {
        m += 12;
        if (y == 0) {
            y = 99;
            --c;
        } else {
            --y;
        }
    }
    int w = day + (m + 1) * 26 / 10 + y + y / 4 + c / 4 - 2 * c;
    while (w < 0)
        w += 7;
    w %= 7;
    if (w == 0)
        w = 7;
    return static_cast<std::int16_t>(w - 1);
}

std::uint16_t DaysInMonth(std::uint16_t year, std::uint16_t month) {
    if (month < 1 || month > 12)
        return 0;
    return static_cast<std::uint16_t>(MonthsDays[LeapYear(year) ? 1 : 0][month]);
}

Str255 DateStr(DateType format) {
    const TClockDate today = GetDate();
    return GetDateStr(today.Year, today.Month, today.Day, format);
}

Str255 GetDateStr(std::uint16_t year, std::uint16_t month, std::uint16_t day, DateType format) {
    const TSmallNum m2(month, 2), d2(day, 2), y4(year), doy(DayOfYear(year, month, day), 3);
    TDateParts p;
    p.Month = m2.View();
    p.Day = d2.View();
    p.Year4 = y4.View();
    p.Year2 = Copy(p.Year4, 3, 2);
    p.MonthNo = month;
    p.DayOfYear = doy.View();
    return Layout(p, format);
}

Str255 ConvertDateStr(std::string_view s, DateType fromFormat, DateType toFormat) {
    s = s.substr(0, Str255::Capacity);
    if (!IsDateType(toFormat))
        return Str255(s);

    // The separator of each format's parts, and which part holds what.
    char sep = '/';
    switch (fromFormat) {
    case DateType::German:
        sep = '.';
        break;
    case DateType::FrCan:
        sep = '-';
        break;
    case DateType::Israeli:
    case DateType::Military:
        sep = ' ';
        break;
    default:
        break;
    }
    const std::string_view first = BeforeOf(s, sep);
    const std::string_view second = BeforeOf(AfterOf(s, sep), sep);
    const std::string_view third = AfterOf(AfterOf(s, sep), sep);

    TDateParts p;
    bool twoDigitYear = false; // the four-digit year is the century and the two digits
    bool monthFromName = false;
    std::string_view monthName;
    std::string_view julianDay;
    switch (fromFormat) {
    case DateType::Standard:
        p.Month = first;
        p.Day = second;
        p.Year2 = third;
        twoDigitYear = true;
        break;
    case DateType::ModStd:
        p.Month = first;
        p.Day = second;
        p.Year4 = third;
        break;
    case DateType::Euro:
        p.Day = first;
        p.Month = second;
        p.Year2 = third;
        twoDigitYear = true;
        break;
    case DateType::ModEuro:
    case DateType::German:
    case DateType::Israeli:
        p.Day = first;
        p.Month = second;
        p.Year4 = third;
        break;
    case DateType::FrCan:
    case DateType::Reverse:
        p.Year4 = first;
        p.Month = second;
        p.Day = third;
        break;
    case DateType::Military:
        p.Day = first;
        monthName = second;
        p.Year2 = third;
        twoDigitYear = monthFromName = true;
        break;
    case DateType::Calendar: {
        monthName = BeforeOf(s, ' ');
        p.Day = BeforeOf(AfterOf(s, ' '), ',');
        std::string_view year = AfterOf(s, ',');
        year.remove_prefix(std::min(year.find_first_not_of(' '), year.size()));
        p.Year4 = year;
        monthFromName = true;
        break;
    }
    case DateType::CompactM:
        p.Month = Copy(s, 1, 2);
        p.Day = Copy(s, 3, 2);
        p.Year2 = Copy(s, 5, 2);
        twoDigitYear = true;
        break;
    case DateType::CompactY:
        p.Year2 = Copy(s, 1, 2);
        p.Month = Copy(s, 3, 2);
        p.Day = Copy(s, 5, 2);
        twoDigitYear = true;
        break;
    case DateType::Julian:
        p.Year2 = Copy(s, 1, 2);
        julianDay = Copy(s, 3, 3);
        twoDigitYear = true;
        break;
    default:
        break;
    }

    Str255 year4;
    if (twoDigitYear) {
        const TSmallNum today(TodaysYear);
        year4.Append(Copy(today.View(), 1, 2)).Append(p.Year2);
        p.Year4 = year4;
    } else {
        p.Year2 = Copy(p.Year4, 3, 2);
    }

    // Numbers, read only where the output names the month or counts the day of the year
    // (0 where a text does not read), or where the month comes from a name or a day count.
    const bool toJulian = toFormat == DateType::Julian;
    const bool namesMonth = toFormat == DateType::Military || toFormat == DateType::Calendar;
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    char monthText[2];
    char dayText[2];
    if (!IsDateType(fromFormat)) {
        // An unknown format reads nothing: empty texts, and 1 for the numbers.
        year = month = day = 1;
    } else if (fromFormat == DateType::Julian) {
        // The month and the day of that day of the year; 00 and 00 outside the year.
        year = ToWord(ValInt(p.Year4));
        std::int32_t n = ValInt(julianDay);
        if (n >= 1 && n <= (LeapYear(year) ? 366 : 365)) {
            month = 1;
            while (n > DaysInMonth(year, month))
                n -= DaysInMonth(year, month++);
            day = static_cast<std::uint16_t>(n);
        }
        dayText[0] = static_cast<char>('0' + day / 10);
        dayText[1] = static_cast<char>('0' + day % 10);
        p.Day = std::string_view(dayText, 2);
    } else {
        if (monthFromName)
            month = MonthOfName(monthName,
                                fromFormat == DateType::Military ? ShortMonthName : LongMonthName);
        else if (namesMonth || toJulian)
            month = ToWord(ValInt(p.Month));
        if (toJulian) {
            year = ToWord(ValInt(p.Year4));
            day = ToWord(ValInt(p.Day));
        }
    }
    if (monthFromName || fromFormat == DateType::Julian) {
        monthText[0] = static_cast<char>('0' + month / 10);
        monthText[1] = static_cast<char>('0' + month % 10);
        p.Month = std::string_view(monthText, 2);
    }
    p.MonthNo = month;

    // The day of the year, padded to three digits, or as read from a Julian text.
    const bool countDays = toJulian && fromFormat != DateType::Julian;
    const TSmallNum doy(countDays ? DayOfYear(year, month, day) : 0, 3);
    p.DayOfYear = fromFormat == DateType::Julian ? julianDay : doy.View();
    return Layout(p, toFormat);
}

std::uint8_t ValidDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (month < 1 || month > 12)
        return 1;
    if (day < 1 || day > DaysInMonth(year, month))
        return 2;
    return 0;
}

bool ValidFiscalDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                     std::uint16_t fiscalYear, std::uint16_t fiscalMonth) {
    int lastMonth = fiscalMonth + 11;
    int lastYear = fiscalYear;
    if (lastMonth > 12) {
        lastMonth -= 12;
        lastYear = fiscalYear + 1;
    }
    const auto ly = static_cast<std::uint16_t>(lastYear);
    const auto lm = static_cast<std::uint16_t>(lastMonth);
    const double date = RealDay(year, month, day);
    return date >= RealDay(fiscalYear, fiscalMonth, 1) &&
           date <= RealDay(ly, lm, DaysInMonth(ly, lm));
}

bool InRange(std::uint16_t value, std::uint16_t lo, std::uint16_t hi) {
    return lo <= value && value <= hi;
}

std::uint16_t FindCentury(std::string_view s, std::uint16_t fiscalYear, std::uint16_t fiscalMonth) {
    int code = 0;
    std::int32_t month = ValInt(s, code);
    if (code != 0 || month < 1 || month > 12)
        month = 1;
    return month >= fiscalMonth ? fiscalYear : static_cast<std::uint16_t>(fiscalYear + 1);
}

namespace {

// The three parts of a date text at "/"; a missing separator makes a part of one blank.
struct TTypedParts {
    std::string_view First, Second, Third;
};

TTypedParts TypedParts(std::string_view text) {
    const std::string_view rest = AfterOf(text, '/');
    return {BeforeOf(text, '/'), BeforeOf(rest, '/'), AfterOf(rest, '/')};
}

// A part read by the standard conversion as a number the date routines take.
std::optional<std::uint16_t> PartNumber(std::string_view part) {
    int code = 0;
    const std::int32_t v = ValInt(part, code);
    if (code != 0 || v < 0 || v > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

// A month or a day: a part of one or two characters that reads as a number.
std::optional<std::uint16_t> ShortPart(std::string_view part) {
    if (part.empty() || part.size() > 2)
        return std::nullopt;
    return PartNumber(part);
}

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<DateRec> CalendarDate(std::optional<std::uint16_t> year,
                                    std::optional<std::uint16_t> month,
                                    std::optional<std::uint16_t> day) {
    if (!year || !month || !day || ValidDate(*year, *month, *day) != 0)
        return std::nullopt;
    return DateRec{*year, *month, *day};
}

// Four year characters, then a month and a day of one or two.
std::optional<DateRec> YearFirstDate(const TTypedParts& p) {
    if (p.First.size() != 4)
        return std::nullopt;
    return CalendarDate(PartNumber(p.First), ShortPart(p.Second), ShortPart(p.Third));
}

} // namespace

Str255 Slashed(std::string_view text) {
    Str255 t(text);
    std::replace_if(
        t.begin(), t.end(), [](char c) { return c == '-' || c == '.'; }, '/');
    return t;
}

std::optional<DateRec> ReadFiscalDate(std::string_view text, std::size_t maxLen,
                                      std::uint16_t fiscalYear, std::uint16_t fiscalMonth) {
    // The stored text takes ten characters, whatever was typed.
    if (text.size() > maxLen || maxLen < 10 || text.size() > Str255::Capacity)
        return std::nullopt;
    const Str255 t = Slashed(text);
    const TTypedParts p = TypedParts(t);
    std::optional<DateRec> date;
    if (p.First.size() == 4) {
        date = YearFirstDate(p);
    } else if (p.First.size() <= 2) {
        std::optional<std::uint16_t> year;
        if (p.Third.size() == 4) {
            year = PartNumber(p.Third);
        } else if (p.Third.size() == 2 && AllDigits(p.Third)) {
            // The two digits typed, after the century of that month in the fiscal year.
            TStr<4> full(
                TSmallNum(FindCentury(p.First, fiscalYear, fiscalMonth), 4).View().substr(0, 2));
            full += p.Third;
            year = PartNumber(full);
        }
        date = CalendarDate(year, ShortPart(p.First), ShortPart(p.Second));
    }
    if (!date || !ValidFiscalDate(date->Year, date->Month, date->Day, fiscalYear, fiscalMonth))
        return std::nullopt;
    return date;
}

std::optional<DateRec> ReadStoredDate(std::string_view text) {
    return YearFirstDate(TypedParts(text));
}

Str255 StoredDateText(const DateRec& date) {
    return GetDateStr(date.Year, date.Month, date.Day, DateType::Reverse);
}

Str255 YearFirstText(std::string_view text, std::uint16_t fiscalYear, std::uint16_t fiscalMonth,
                     std::size_t maxLen) {
    const Str255 unchanged(text);
    // Without both separators there is no third part to move to the front.
    if (BeforeOf(text, '/').size() >= 4 || std::count(text.begin(), text.end(), '/') < 2)
        return unchanged;
    Str255 t(text);
    // A year of fewer than four characters gets the first two digits of the calendar year
    // of that month in the fiscal year, just before it.
    const std::string_view year = TypedParts(text).Third;
    if (year.size() < 4) {
        const TSmallNum full(FindCentury(BeforeOf(text, '/'), fiscalYear, fiscalMonth), 4);
        t.Insert(t.size() - year.size(), full.View().substr(0, 2));
    }
    // month/day/year becomes year/month/day.
    TStr<255> moved(TypedParts(t).Third);
    moved += '/';
    if (moved.size() > t.size())
        return unchanged;
    t.Erase(t.size() - moved.size());
    t.Insert(0, moved);
    // A one-digit month, then a one-digit day, get their leading zero.
    if (t.size() > 6 && t[6] == '/')
        t.Insert(5, "0");
    if (t.size() == 9)
        t.Insert(8, "0");
    if (BeforeOf(t, '/').size() < 4 || t.size() > maxLen)
        return unchanged;
    return t;
}
