#include "fields/date_input_line.h"

#include "fields/field_support.h"
#include "ids/stream_types.h"
#include "platform/cp437.h"
#include "streams/stream.h"
#include "util/date_util.h"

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
    const std::optional<std::string> typed = Cp437Text(utf8, why);
    if (!typed)
        return false;
    const std::optional<std::string> data = FiscalDateData(*typed, MaxLen, FYear, FMnth);
    if (!data) {
        why = "is no date of the file's fiscal year";
        return false;
    }
    PutFieldText(field, *data);
    return true;
}
