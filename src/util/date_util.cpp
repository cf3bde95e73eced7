#include "util/date_util.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "util/decimal.h"
#include "util/str_util.h"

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

// What a piece of a date text holds.
enum class TPiece : std::uint8_t {
    None,
    Month,
    Day,
    Year4,
    Year2,
    ShortMonth,
    LongMonth,
    DayOfYear
};

// The digits a piece is written in: the month and the day padded to two, the day of the year
// to three. The year is written as it is; its two-digit form is its third and fourth digits.
constexpr std::size_t PieceWidth(TPiece piece) {
    switch (piece) {
    case TPiece::Month:
    case TPiece::Day:
    case TPiece::Year2:
        return 2;
    case TPiece::Year4:
        return 4;
    case TPiece::DayOfYear:
        return 3;
    default:
        return 0;
    }
}

// A date format: its pieces in the order its text holds them, and the separator after the
// first and after the second. A format without separators is cut at the widths of its
// pieces.
struct TDateFormat {
    std::array<TPiece, 3> Pieces;
    std::array<std::string_view, 2> Seps;

    constexpr bool Fixed() const { return Seps[0].empty(); }
};

// Indexed by a DateType; the layouts and the readings of every format come from it.
constexpr std::array<TDateFormat, 13> DateFormats = {{
    {{TPiece::Month, TPiece::Day, TPiece::Year2}, {"/", "/"}},      // Standard
    {{TPiece::Month, TPiece::Day, TPiece::Year4}, {"/", "/"}},      // ModStd
    {{TPiece::Day, TPiece::Month, TPiece::Year2}, {"/", "/"}},      // Euro
    {{TPiece::Day, TPiece::Month, TPiece::Year4}, {"/", "/"}},      // ModEuro
    {{TPiece::Day, TPiece::Month, TPiece::Year4}, {".", "."}},      // German
    {{TPiece::Year4, TPiece::Month, TPiece::Day}, {"-", "-"}},      // FrCan
    {{TPiece::Day, TPiece::Month, TPiece::Year4}, {" ", " "}},      // Israeli
    {{TPiece::Day, TPiece::ShortMonth, TPiece::Year2}, {" ", " "}}, // Military
    {{TPiece::LongMonth, TPiece::Day, TPiece::Year4}, {" ", ", "}}, // Calendar
    {{TPiece::Month, TPiece::Day, TPiece::Year2}, {"", ""}},        // CompactM
    {{TPiece::Year2, TPiece::Month, TPiece::Day}, {"", ""}},        // CompactY
    {{TPiece::Year2, TPiece::DayOfYear, TPiece::None}, {"", ""}},   // Julian
    {{TPiece::Year4, TPiece::Month, TPiece::Day}, {"/", "/"}},      // Reverse
}};

static_assert(DateFormats.size() == static_cast<std::size_t>(DateType::Reverse) + 1);

bool IsDateType(DateType format) {
    return static_cast<std::uint8_t>(format) <= static_cast<std::uint8_t>(DateType::Reverse);
}

// A format outside 0..12 is laid out as Standard.
const TDateFormat& FormatOf(DateType format) {
    return DateFormats[IsDateType(format) ? static_cast<std::size_t>(format) : 0];
}

// The stored format, which the typed dates are read into as well: its separator, the
// width of its text and where its month begins.
constexpr const TDateFormat& Stored = DateFormats[static_cast<std::size_t>(DateType::Reverse)];
constexpr std::string_view Slash = Stored.Seps[0];
constexpr std::size_t YearWidth = PieceWidth(TPiece::Year4);
constexpr std::size_t MonthStart = YearWidth + Slash.size();
constexpr std::size_t StoredWidth =
    MonthStart + PieceWidth(TPiece::Month) + Stored.Seps[1].size() + PieceWidth(TPiece::Day);
// The first digits of a four-digit year, which a two-digit year is read after.
constexpr std::size_t CenturyWidth = YearWidth - PieceWidth(TPiece::Year2);
// The most characters a typed month or day may have.
constexpr std::size_t ShortPartWidth = PieceWidth(TPiece::Month);
static_assert(PieceWidth(TPiece::Day) == ShortPartWidth);

std::string_view PieceText(const TDateParts& p, TPiece piece) {
    switch (piece) {
    case TPiece::Month:
        return p.Month;
    case TPiece::Day:
        return p.Day;
    case TPiece::Year4:
        return p.Year4;
    case TPiece::Year2:
        return p.Year2;
    case TPiece::ShortMonth:
        return ShortName(p.MonthNo);
    case TPiece::LongMonth:
        return LongName(p.MonthNo);
    case TPiece::DayOfYear:
        return p.DayOfYear;
    default:
        return {};
    }
}

// The pieces of a date text in a format of 0..12, cut at the format's separators or at the
// widths of its pieces.
std::array<std::string_view, 3> CutPieces(std::string_view s, DateType format) {
    const TDateFormat& f = FormatOf(format);
    std::array<std::string_view, 3> pieces{};
    if (f.Fixed()) {
        std::size_t index = 1;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            pieces[i] = Copy(s, index, PieceWidth(f.Pieces[i]));
            index += PieceWidth(f.Pieces[i]);
        }
        return pieces;
    }
    // The second separator is found by its first character.
    const std::string_view sep2 = f.Seps[1].substr(0, 1);
    const std::string_view rest = AfterView(s, f.Seps[0]);
    pieces = {BeforeView(s, f.Seps[0]), BeforeView(rest, sep2), AfterView(rest, sep2)};
    if (format == DateType::Calendar) {
        // The year follows the first comma of the whole text, less the blanks before it.
        std::string_view year = AfterView(s, sep2);
        year.remove_prefix(std::min(year.find_first_not_of(' '), year.size()));
        pieces[2] = year;
    }
    return pieces;
}

Str255 Layout(const TDateParts& p, DateType format) {
    const TDateFormat& f = FormatOf(format);
    Str255 r;
    r.Append(PieceText(p, f.Pieces[0])).Append(f.Seps[0]);
    r.Append(PieceText(p, f.Pieces[1])).Append(f.Seps[1]);
    r.Append(PieceText(p, f.Pieces[2]));
    return r;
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
    const TSmallNum m2(month, PieceWidth(TPiece::Month)), d2(day, PieceWidth(TPiece::Day)),
        y4(year), doy(DayOfYear(year, month, day), PieceWidth(TPiece::DayOfYear));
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

    // A format outside 0..12 reads no pieces.
    const TDateFormat& from = FormatOf(fromFormat);
    const std::array<std::string_view, 3> pieces =
        IsDateType(fromFormat) ? CutPieces(s, fromFormat) : std::array<std::string_view, 3>{};

    TDateParts p;
    bool twoDigitYear = false; // the four-digit year is the century and the two digits
    const std::array<std::string_view, 13>* monthNames = nullptr; // a month read from a name
    std::string_view monthName;
    std::string_view julianDay;
    for (std::size_t i = 0; i < pieces.size() && IsDateType(fromFormat); ++i) {
        switch (from.Pieces[i]) {
        case TPiece::Month:
            p.Month = pieces[i];
            break;
        case TPiece::Day:
            p.Day = pieces[i];
            break;
        case TPiece::Year4:
            p.Year4 = pieces[i];
            break;
        case TPiece::Year2:
            p.Year2 = pieces[i];
            twoDigitYear = true;
            break;
        case TPiece::ShortMonth:
            monthName = pieces[i];
            monthNames = &ShortMonthName;
            break;
        case TPiece::LongMonth:
            monthName = pieces[i];
            monthNames = &LongMonthName;
            break;
        case TPiece::DayOfYear:
            julianDay = pieces[i];
            break;
        case TPiece::None:
            break;
        }
    }
    const bool monthFromName = monthNames != nullptr;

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
            month = MonthOfName(monthName, *monthNames);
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
    const TSmallNum doy(countDays ? DayOfYear(year, month, day) : 0, PieceWidth(TPiece::DayOfYear));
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

// The three parts of a date text at the stored separator; a missing separator makes a part
// of one blank.
struct TTypedParts {
    std::string_view First, Second, Third;
};

TTypedParts TypedParts(std::string_view text) {
    const std::string_view rest = AfterView(text, Slash);
    return {BeforeView(text, Slash), BeforeView(rest, Slash), AfterView(rest, Slash)};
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
    if (part.empty() || part.size() > ShortPartWidth)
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
    if (p.First.size() != YearWidth)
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
    if (text.size() > maxLen || maxLen < StoredWidth || text.size() > Str255::Capacity)
        return std::nullopt;
    const Str255 t = Slashed(text);
    const TTypedParts p = TypedParts(t);
    std::optional<DateRec> date;
    if (p.First.size() == YearWidth) {
        date = YearFirstDate(p);
    } else if (p.First.size() <= ShortPartWidth) {
        std::optional<std::uint16_t> year;
        if (p.Third.size() == YearWidth) {
            year = PartNumber(p.Third);
        } else if (p.Third.size() == PieceWidth(TPiece::Year2) && AllDigits(p.Third)) {
            // The two digits typed, after the century of that month in the fiscal year.
            TStr<4> full(TSmallNum(FindCentury(p.First, fiscalYear, fiscalMonth), YearWidth)
                             .View()
                             .substr(0, CenturyWidth));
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
    if (BeforeView(text, Slash).size() >= YearWidth ||
        std::count(text.begin(), text.end(), Slash[0]) < 2)
        return unchanged;
    Str255 t(text);
    // A year of fewer than four characters gets the first two digits of the calendar year
    // of that month in the fiscal year, just before it.
    const std::string_view year = TypedParts(text).Third;
    if (year.size() < YearWidth) {
        const TSmallNum full(FindCentury(BeforeView(text, Slash), fiscalYear, fiscalMonth),
                             YearWidth);
        t.Insert(t.size() - year.size(), full.View().substr(0, CenturyWidth));
    }
    // month/day/year becomes year/month/day.
    TStr<255> moved(TypedParts(t).Third);
    moved.Append(Slash);
    if (moved.size() > t.size())
        return unchanged;
    t.Erase(t.size() - moved.size());
    t.Insert(0, moved);
    // A one-digit month, then a one-digit day, get their leading zero.
    if (t.size() > MonthStart + 1 && t[MonthStart + 1] == Slash[0])
        t.Insert(MonthStart, "0");
    if (t.size() == StoredWidth - 1)
        t.Insert(StoredWidth - PieceWidth(TPiece::Day), "0");
    if (BeforeView(t, Slash).size() < YearWidth || t.size() > maxLen)
        return unchanged;
    return t;
}
