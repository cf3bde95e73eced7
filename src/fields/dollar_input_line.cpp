#include "fields/dollar_input_line.h"

#include "fields/field_support.h"
#include "fields/stream_types.h"
#include "tv/objects/decimal.h"
#include "tv/objects/stream.h"
#include "util/str_util.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

TReal6 ReadReal(TStream& s) {
    std::array<std::uint8_t, TReal6::Size> bytes{};
    s.Read(bytes.data(), bytes.size());
    return TReal6::FromBytes(bytes);
}

std::string WithoutCommas(std::string_view text) {
    std::string t(text);
    std::erase(t, ',');
    return t;
}

// The text without the characters money text does not use.
std::string MoneyOnly(std::string_view text) {
    std::string t;
    std::copy_if(text.begin(), text.end(), std::back_inserter(t), IsMoneyChar);
    return t;
}

// The money text of a text of money characters: a point, at least two
// decimals and a comma before each group of three integer digits. The
// commas typed are dropped first: commas in the wrong places would stay, and
// regrouping a text that has its commas already moves them again at every
// call once it has six integer digits.
std::string MoneyText(std::string_view text) { return DollarStr(WithoutCommas(text)).Str(); }

// The text cut to a line of maxLen characters, as the line holds it.
std::string Cut(std::string text, int maxLen) {
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(maxLen, 0))));
    return text;
}

// The text GetData stores for a text of money characters: its money text where that fits
// the line, otherwise the text as it is.
std::string StoredMoney(std::string_view text, int maxLen) {
    std::string money = MoneyText(text);
    return money.size() <= static_cast<std::size_t>(std::max(maxLen, 0)) ? money
                                                                         : std::string(text);
}

// True when a line's text of money characters reads as an amount from rMin to rMax whose
// money text fits the line.
bool IsAmountInRange(std::string_view text, int maxLen, TReal6 rMin, TReal6 rMax) {
    int code = 0;
    // Compared as it would be stored, so that a limit typed itself passes:
    // the six-byte real of 0.99 lies just below the double of 0.99.
    const double value = TReal6(ValReal(WithoutCommas(text), code)).ToDouble();
    return code == 0 && value >= rMin.ToDouble() && value <= rMax.ToDouble() &&
           MoneyText(text).size() <= static_cast<std::size_t>(std::max(maxLen, 0));
}

} // namespace

std::optional<std::string> MoneyData(std::string_view typed, int maxLen, TReal6 rMin, TReal6 rMax) {
    // What Valid leaves in the line, and then what GetData makes of it.
    std::string text = Cut(MoneyOnly(typed), maxLen);
    if (text.empty())
        text = Cut("0.00", maxLen);
    if (!IsAmountInRange(text, maxLen, rMin, rMax))
        return std::nullopt;
    return Cut(StoredMoney(text, maxLen), maxLen);
}

std::string MoneyRangeMessage(TReal6 rMin, TReal6 rMax) {
    return "Number must be from " + RealStr(rMin.ToDouble(), 12, 2).Str() + " to " +
           RealStr(rMax.ToDouble(), 12, 2).Str() + ".";
}

const TStreamRec RDollarInputLine{otDollarInputLine, TDollarInputLine::Build, "TDollarInputLine"};

TDollarInputLine::TDollarInputLine(const TRect& bounds, int maxLen, double rMin, double rMax)
    : TInputLine(bounds, maxLen), RMin(rMin), RMax(rMax) {}

TDollarInputLine::TDollarInputLine(TStream& s)
    : TInputLine(s), RMin(ReadReal(s)), RMax(ReadReal(s)) {}

const TStreamRec* TDollarInputLine::GetStreamRec() const { return &RDollarInputLine; }

void TDollarInputLine::Store(TStream& s) const {
    TInputLine::Store(s);
    s.Write(RMin.Bytes.data(), RMin.Bytes.size());
    s.Write(RMax.Bytes.data(), RMax.Bytes.size());
}

TObject* TDollarInputLine::Build(TStream& s) { return new TDollarInputLine(s); }

void TDollarInputLine::GetData(void* rec) {
    SetLineText(*this, StoredMoney(MoneyOnly(Data), MaxLen));
    TInputLine::GetData(rec);
}

bool TDollarInputLine::Valid(std::uint16_t command) {
    SetLineText(*this, MoneyOnly(Data));
    if (command == cmValid || command == cmCancel)
        return TInputLine::Valid(command);
    if (Data.empty())
        SetLineText(*this, "0.00");
    if (!MoneyData(Data, MaxLen, RMin, RMax)) {
        ReportFieldError(*this, MoneyRangeMessage(RMin, RMax));
        SelectAll(true);
        return false;
    }
    return TInputLine::Valid(command);
}
