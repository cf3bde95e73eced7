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

} // namespace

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
    const std::string typed = MoneyOnly(Data);
    const std::string money = MoneyText(typed);
    SetLineText(*this, money.size() <= static_cast<std::size_t>(MaxLen) ? money : typed);
    TInputLine::GetData(rec);
}

bool TDollarInputLine::Valid(std::uint16_t command) {
    SetLineText(*this, MoneyOnly(Data));
    if (command == cmValid || command == cmCancel)
        return TInputLine::Valid(command);
    if (Data.empty())
        SetLineText(*this, "0.00");
    int code = 0;
    // Compared as it would be stored, so that a limit typed itself passes:
    // the six-byte real of 0.99 lies just below the double of 0.99.
    const double value = TReal6(ValReal(WithoutCommas(Data), code)).ToDouble();
    if (code != 0 || value < RMin.ToDouble() || value > RMax.ToDouble() ||
        MoneyText(Data).size() > static_cast<std::size_t>(MaxLen)) {
        ReportFieldError(*this, "Number must be from " + RealStr(RMin.ToDouble(), 12, 2).Str() +
                                    " to " + RealStr(RMax.ToDouble(), 12, 2).Str() + ".");
        SelectAll(true);
        return false;
    }
    return TInputLine::Valid(command);
}
