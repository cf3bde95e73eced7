#include "fields/dollar_input_line.h"

#include "fields/field_support.h"
#include "ids/stream_types.h"
#include "platform/cp437.h"
#include "streams/stream.h"
#include "util/decimal.h"
#include "util/money.h"
#include "util/str_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Whether an amount's digits after its point, trailing zeros aside, are at
// most two: a third would be a fraction of a cent that no report can add
// honestly.
bool HasCents(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return true;
    std::string_view decimals = text.substr(point + 1);
    while (!decimals.empty() && decimals.back() == '0')
        decimals.remove_suffix(1);
    return decimals.size() <= 2;
}

// The money text of the amount a text of money characters holds (0.00 for
// an empty text); nullopt when it holds no amount in whole cents, or when
// the money text would not fit a line of room characters.
std::optional<std::string> MoneyTextOf(const std::string& text, std::size_t room) {
    const std::string digits = WithoutCommas(text.empty() ? "0.00" : text);
    const std::optional<TMoney> money = ReadMoney(digits);
    if (!money || !HasCents(digits))
        return std::nullopt;
    std::string stored = MoneyStr(*money).Str();
    if (stored.size() > room)
        return std::nullopt;
    return stored;
}

std::size_t Room(int maxLen) { return static_cast<std::size_t>(std::max(maxLen, 0)); }

// A loop of its own rather than std::all_of, which calls IsDigit through a
// pointer for every character of every amount.
bool AllDigits(std::string_view s) {
    for (const char c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

// Whether a text is an amount as people write one: an optional minus,
// digits with commas only between groups of three, and an optional point
// with decimals (the line says when there are more than two). The line
// itself drops any other character as it is typed, which would turn
// "12,50" or "1.234,50" into another amount without a word.
bool IsPlainAmount(std::string_view s) {
    if (s.starts_with('-'))
        s.remove_prefix(1);
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    if (point != std::string_view::npos) {
        const std::string_view cents = s.substr(point + 1);
        if (!AllDigits(cents))
            return false;
        if (whole.empty() && cents.empty())
            return false;
    } else if (whole.empty()) {
        return false;
    }
    if (whole.find(',') == std::string_view::npos)
        return AllDigits(whole);
    // With commas: 1 to 3 digits, then groups of a comma and three digits.
    const std::size_t first = whole.find(',');
    if (first == 0 || first > 3)
        return false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool commaPlace = i >= first && (i - first) % 4 == 0;
        if (commaPlace ? whole[i] != ',' : !IsDigit(whole[i]))
            return false;
    }
    return (whole.size() - first) % 4 == 0;
}

// A limit's six bytes in one number, so that a change is seen at the cost
// of one comparison.
std::uint64_t Packed(const TReal6& r) {
    std::uint64_t v = 0;
    std::memcpy(&v, r.Bytes.data(), r.Bytes.size());
    return v;
}

// Room for the money text of any amount ShapeMoneyText takes: sixteen
// digits, their commas and the cents.
constexpr std::size_t ShapedRoom = 32;

// The money text of an amount written as the form stores amounts, or as
// plain digits with two decimals (1,234.50 or 1234.50), into out when it
// fits room, and its amount in cents: the length of the text, or 0 for any
// other shape, which MoneyData judges. Such a text is its own value with
// its commas put in their places, with no reading and writing of the
// amount.
std::size_t ShapeMoneyText(std::string_view typed, std::size_t room, char (&out)[ShapedRoom],
                           std::int64_t& cents) {
    const std::size_t size = typed.size();
    if (size < 4 || size > room || typed[size - 3] != '.' || !IsDigit(typed[size - 2]) ||
        !IsDigit(typed[size - 1]))
        return 0;
    const std::string_view whole = typed.substr(0, size - 3);
    char digits[16];
    std::size_t n = 0;
    const bool grouped = whole.size() > 3;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool commaPlace = grouped && (whole.size() - i) % 4 == 0;
        if (IsDigit(whole[i]) && n < sizeof digits)
            digits[n++] = whole[i];
        else if (whole[i] != ',' || !commaPlace)
            return 0;
    }
    // Commas in all their places or in none, and no leading zero.
    const bool commas = n != whole.size();
    if (n == 0 || (n > 1 && digits[0] == '0') || (commas && whole.size() != n + (n - 1) / 3))
        return 0;
    std::size_t length = 0;
    cents = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out[length++] = ',';
        out[length++] = digits[i];
        cents = cents * 10 + (digits[i] - '0');
    }
    out[length++] = '.';
    out[length++] = typed[size - 2];
    out[length++] = typed[size - 1];
    cents = cents * 100 + (typed[size - 2] - '0') * 10 + (typed[size - 1] - '0');
    return length <= room ? length : 0;
}

// Whether an amount in cents lies within lo and hi by more than the
// six-byte reals of MoneyData's check could blur (they keep twelve
// digits): an amount so close to a limit is left to that check.
bool WellWithin(std::int64_t cents, double lo, double hi) {
    const double value = static_cast<double>(cents) / 100;
    const double margin = 1e-9 * std::max({std::abs(value), std::abs(lo), std::abs(hi), 1.0});
    return value > lo + margin && value < hi - margin;
}

} // namespace

std::optional<std::string> MoneyData(std::string_view typed, int maxLen, TReal6 rMin, TReal6 rMax,
                                     std::string* why) {
    // What Valid leaves in the line: money characters, and 0.00 for none.
    std::string text = MoneyOnly(typed);
    if (text.empty())
        text = "0.00";
    const std::string digits = WithoutCommas(text);
    int code = 0;
    // Compared as it would be stored, so that a limit typed itself passes:
    // the six-byte real of 0.99 lies just below the double of 0.99.
    const double value = TReal6(ValReal(digits, code)).ToDouble();
    const std::optional<std::string> stored = MoneyTextOf(text, Room(maxLen));
    std::string message;
    if (code == 0 && value >= rMin.ToDouble() && value <= rMax.ToDouble() && !HasCents(digits))
        message = TooManyDecimals;
    else if (text.size() > Room(maxLen) || !stored || code != 0 || value < rMin.ToDouble() ||
             value > rMax.ToDouble())
        // Out of range, or money text that would not fit the line.
        message = MoneyRangeMessage(rMin, rMax);
    if (why)
        *why = message;
    if (!message.empty())
        return std::nullopt;
    return stored;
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
    // An amount is stored as the money text of its value; a text that is
    // no amount in cents stays as typed, for Valid to refuse.
    const std::string text = MoneyOnly(Data);
    SetLineText(*this, MoneyTextOf(text, Room(MaxLen)).value_or(text));
    TInputLine::GetData(rec);
}

bool TDollarInputLine::Valid(std::uint16_t command) {
    SetLineText(*this, MoneyOnly(Data));
    if (command == cmValid || command == cmCancel)
        return TInputLine::Valid(command);
    if (Data.empty())
        SetLineText(*this, "0.00");
    std::string why;
    if (!MoneyData(Data, MaxLen, RMin, RMax, &why)) {
        ReportFieldError(*this, why);
        SelectAll(true);
        return false;
    }
    return TInputLine::Valid(command);
}

bool TDollarInputLine::TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) {
    std::string buffer;
    const std::optional<std::string_view> typed = Cp437View(utf8, buffer, why);
    if (!typed)
        return false;
    // The commonest amounts, written as the form writes them or as plain
    // digits, are put in shape directly; only their limits are checked as
    // MoneyData checks them. Every such shape is a plain amount.
    // The limits as doubles are made again only when they have changed.
    if (!LimitsKnown || PackedMin != Packed(RMin) || PackedMax != Packed(RMax)) {
        PackedMin = Packed(RMin);
        PackedMax = Packed(RMax);
        Lo = RMin.ToDouble();
        Hi = RMax.ToDouble();
        LimitsKnown = true;
    }
    char shaped[ShapedRoom];
    std::int64_t cents = 0;
    const std::size_t length = ShapeMoneyText(*typed, Room(MaxLen), shaped, cents);
    if (length != 0 && WellWithin(cents, Lo, Hi)) {
        PutFieldText(field, {shaped, length});
        return true;
    }
    if (length == 0 && !typed->empty() && !IsPlainAmount(*typed)) {
        why = "is no amount (write it as 1234.50 or 1,234.50)";
        return false;
    }
    const std::optional<std::string> data = MoneyData(*typed, MaxLen, RMin, RMax, &why);
    if (!data) {
        why = Squeezed(why);
        return false;
    }
    PutFieldText(field, *data);
    return true;
}
