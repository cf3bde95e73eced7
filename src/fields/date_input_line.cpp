#include "fields/date_input_line.h"

#include "fields/field_support.h"
#include "fields/stream_types.h"
#include "tv/objects/decimal.h"
#include "tv/objects/stream.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr std::string_view Sep = "/";
constexpr std::string_view IncorrectDate = "\x03"
                                           "The date is incorrect.\r\x03"
                                           "Please change it.";

// The three parts of a date text; a missing separator makes a part of one
// blank.
struct TDateParts {
    Str255 First, Second, Third;
};

TDateParts Parts(std::string_view text) {
    const Str255 rest = After(text, Sep);
    return {Before(text, Sep), Before(rest, Sep), After(rest, Sep)};
}

// A part read as a number; nothing when it does not read.
std::optional<std::int32_t> PartValue(std::string_view part) {
    int code = 0;
    const std::int32_t v = ValInt(part, code);
    if (code != 0)
        return std::nullopt;
    return v;
}

// A number that the date routines can take: 0 to 65535.
bool IsWord(std::optional<std::int32_t> v) { return v && *v >= 0 && *v <= 0xFFFF; }

// The text with every "-" and "." made "/".
std::string Slashed(std::string_view text) {
    std::string t(text);
    std::replace_if(
        t.begin(), t.end(), [](char c) { return c == '-' || c == '.'; }, '/');
    return t;
}

// The text of a date typed month first written year first, with the
// century of the fiscal year for a short year; nothing when the text is year
// first already, lacks one of its two separators, or would not come out
// year first in at most maxLen characters.
std::optional<std::string> YearFirst(std::string_view text, std::uint16_t fYear,
                                     std::uint16_t fMnth, int maxLen) {
    // Without both separators there is no third part to move to the front.
    if (Before(text, Sep).size() >= 4 || std::count(text.begin(), text.end(), '/') < 2)
        return std::nullopt;
    std::string t(text);
    // A year of fewer than four characters gets the first two digits of
    // the calendar year of that month in the fiscal year, just before it.
    const Str255 year = Parts(t).Third;
    if (year.size() < 4) {
        const std::uint16_t y = FindCentury(Parts(t).First, fYear, fMnth);
        t.insert(t.size() - year.size(), IntStr(y, 4).View().substr(0, 2));
    }
    // month/day/year becomes year/month/day.
    const std::string moved = Parts(t).Third.Str() + "/";
    t.erase(t.size() - moved.size());
    t.insert(0, moved);
    // A one-digit month, then a one-digit day, get their leading zero.
    if (t.size() > 6 && t[6] == '/')
        t.insert(5, "0");
    if (t.size() == 9)
        t.insert(8, "0");
    if (Before(t, Sep).size() < 4 || t.size() > static_cast<std::size_t>(std::max(maxLen, 0)))
        return std::nullopt;
    return t;
}

// The text of a year-first date written month first: 1992/03/07 becomes
// 03/07/1992. Any other text comes back unchanged.
std::string MonthFirst(std::string_view text) {
    const std::size_t sep = text.find('/');
    if (sep == std::string_view::npos || sep <= 3)
        return std::string(text);
    return std::string(text.substr(sep + 1)) + "/" + std::string(text.substr(0, sep));
}

// The text cut to a line of maxLen characters, as the line holds it.
std::string Cut(std::string text, int maxLen) {
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(maxLen, 0))));
    return text;
}

// The text GetData stores for a line's slashed text: year first where it can be written so,
// otherwise as it is.
std::string StoredDate(const std::string& text, std::uint16_t fYear, std::uint16_t fMnth,
                       int maxLen) {
    return YearFirst(text, fYear, fMnth, maxLen).value_or(text);
}

// True when the slashed text of a line of maxLen characters is a date of the fiscal year, in
// one of the shapes the line takes.
bool IsFiscalDate(std::string_view text, int maxLen, std::uint16_t fYear, std::uint16_t fMnth) {
    const TDateParts p = Parts(text);
    std::optional<std::int32_t> year, month, day;
    if (p.First.size() == 4 && p.Third.size() == 2) {
        year = PartValue(p.First);
        month = PartValue(p.Second);
        day = PartValue(p.Third);
    } else if ((p.First.size() == 2 && p.Third.size() == 4) ||
               (p.First.size() == 1 && p.Third.size() == 2)) {
        // GetData could not store such a date year first.
        if (!YearFirst(text, fYear, fMnth, maxLen))
            return false;
        month = PartValue(p.First);
        day = PartValue(p.Second);
        year = PartValue(p.Third);
        // The typed year only says which century; the fiscal year knows.
        if (year && *year < 1900)
            year = FindCentury(p.First, fYear, fMnth);
    } else {
        return false;
    }
    if (!IsWord(year) || !IsWord(month) || !IsWord(day))
        return false;
    const auto y = static_cast<std::uint16_t>(*year);
    const auto m = static_cast<std::uint16_t>(*month);
    const auto d = static_cast<std::uint16_t>(*day);
    return ValidDate(y, m, d) == 0 && ValidFiscalDate(y, m, d, fYear, fMnth);
}

} // namespace

std::optional<std::string> FiscalDateData(std::string_view typed, int maxLen, std::uint16_t fYear,
                                          std::uint16_t fMnth) {
    // What Valid leaves in the line, and then what GetData makes of it.
    const std::string text = Cut(Slashed(typed), maxLen);
    if (!IsFiscalDate(text, maxLen, fYear, fMnth))
        return std::nullopt;
    return Cut(StoredDate(text, fYear, fMnth, maxLen), maxLen);
}

const TStreamRec RDateInputLine{otDateInputLine, TDateInputLine::Build, "TDateInputLine"};

TDateInputLine::TDateInputLine(const TRect& bounds, int maxLen, std::uint16_t fYear,
                               std::uint16_t fMnth)
    : TInputLine(bounds, maxLen), FYear(fYear), FMnth(fMnth) {}

TDateInputLine::TDateInputLine(TStream& s) : TInputLine(s), FYear(s.ReadU16()), FMnth(s.ReadU16()) {
    if (s.Status == stOk && (FMnth < 1 || FMnth > 12))
        s.Error(stReadError, FMnth);
}

const TStreamRec* TDateInputLine::GetStreamRec() const { return &RDateInputLine; }

void TDateInputLine::Store(TStream& s) const {
    TInputLine::Store(s);
    s.WriteU16(FYear);
    s.WriteU16(FMnth);
}

TObject* TDateInputLine::Build(TStream& s) { return new TDateInputLine(s); }

void TDateInputLine::GetData(void* rec) {
    SetLineText(*this, StoredDate(Slashed(Data), FYear, FMnth, MaxLen));
    TInputLine::GetData(rec);
}

void TDateInputLine::SetData(const void* rec) {
    TInputLine::SetData(rec);
    Data = MonthFirst(Data);
    SelectAll(true);
}

bool TDateInputLine::Valid(std::uint16_t command) {
    SetLineText(*this, Slashed(Data));
    if (command == cmValid || command == cmCancel)
        return TInputLine::Valid(command);
    if (!FiscalDateData(Data, MaxLen, FYear, FMnth)) {
        ReportFieldError(*this, IncorrectDate);
        // The user corrects the date in the order in which dates are typed.
        Data = MonthFirst(Data);
        SelectAll(true);
        return false;
    }
    return TInputLine::Valid(command);
}
