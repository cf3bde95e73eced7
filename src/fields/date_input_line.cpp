#include "fields/date_input_line.h"

#include "fields/field_support.h"
#include "ids/stream_types.h"
#include "platform/cp437.h"
#include "streams/stream.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr std::string_view IncorrectDate = "\x03"
                                           "The date is incorrect.\r\x03"
                                           "Please change it.";

// The text of a year-first date written month first: 1992/03/07 becomes
// 03/07/1992. Any other text comes back unchanged.
std::string MonthFirst(std::string_view text) {
    const std::size_t sep = text.find('/');
    if (sep == std::string_view::npos || sep <= 3)
        return std::string(text);
    return std::string(text.substr(sep + 1)) + "/" + std::string(text.substr(0, sep));
}

// The stored text of a date written year first in full (1993-03-07 or
// 1993/03/07) when it is a date of the fiscal year; nullopt for any other
// text, which FiscalDateData judges. Such a text is its stored text once its
// separators are slashes, with no reading and writing of the date.
std::optional<std::string> FullYearFirstData(std::string_view typed, int maxLen,
                                             std::uint16_t fYear, std::uint16_t fMnth) {
    if (typed.size() != 10 || maxLen < 10)
        return std::nullopt;
    const char sep = typed[4];
    if ((sep != '-' && sep != '/') || typed[7] != sep || typed[0] == '0')
        return std::nullopt;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(typed[i]))
            return std::nullopt;
    const auto number = [&typed](std::size_t at, std::size_t size) {
        std::uint16_t v = 0;
        for (std::size_t i = at; i < at + size; ++i)
            v = static_cast<std::uint16_t>(v * 10 + (typed[i] - '0'));
        return v;
    };
    const std::uint16_t year = number(0, 4);
    const std::uint16_t month = number(5, 2);
    const std::uint16_t day = number(8, 2);
    // A date of the calendar lies in the fiscal year when its month is one
    // of the twelve from the first.
    const int months = (year - fYear) * 12 + month - fMnth;
    if (ValidDate(year, month, day) != 0 || months < 0 || months > 11)
        return std::nullopt;
    std::string stored(typed);
    stored[4] = stored[7] = '/';
    return stored;
}

} // namespace

std::optional<std::string> FiscalDateData(std::string_view typed, int maxLen, std::uint16_t fYear,
                                          std::uint16_t fMnth) {
    const std::optional<DateRec> date =
        ReadFiscalDate(typed, static_cast<std::size_t>(std::max(maxLen, 0)), fYear, fMnth);
    if (!date)
        return std::nullopt;
    return StoredDateText(*date).Str();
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
    // A date is stored as the date that was checked, in its full form; a
    // text that is no date is still shown year first where it can be, as
    // the user will be asked to correct it.
    const std::string text = Slashed(Data).Str();
    const std::optional<std::string> stored = FiscalDateData(text, MaxLen, FYear, FMnth);
    SetLineText(*this, stored ? *stored
                              : YearFirstText(text, FYear, FMnth,
                                              static_cast<std::size_t>(std::max(MaxLen, 0)))
                                    .Str());
    TInputLine::GetData(rec);
}

void TDateInputLine::SetData(const void* rec) {
    TInputLine::SetData(rec);
    Data = MonthFirst(Data);
    SelectAll(true);
}

bool TDateInputLine::Valid(std::uint16_t command) {
    SetLineText(*this, Slashed(Data).Str());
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

bool TDateInputLine::TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) {
    std::string buffer;
    const std::optional<std::string_view> typed = Cp437View(utf8, buffer, why);
    if (!typed)
        return false;
    // A date written as the export writes dates is taken as it stands.
    std::optional<std::string> data = FullYearFirstData(*typed, MaxLen, FYear, FMnth);
    if (!data)
        data = FiscalDateData(*typed, MaxLen, FYear, FMnth);
    if (!data) {
        why = "is no date of the file's fiscal year";
        return false;
    }
    PutFieldText(field, *data);
    return true;
}
