#pragma once

#include "fields/text_taker.h"
#include "ui/controls/input_line.h"
#include "util/real6.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An input line for an amount of money from RMin to RMax, in whole cents.
// Characters that money text does not use are dropped from the text;
// GetData then writes the money text of the amount (1234.5 becomes
// 1,234.50; an empty text, and minus zero, 0.00) and hands that over. The
// limits are kept as six-byte reals, as they are stored, and a typed amount
// is compared at that precision.
//
// An amount that Valid refuses (out of range, more than two decimals, or
// money text that would not fit the line) is left as typed by GetData, so
// the text and the data never hold more than MaxLen characters.
class TDollarInputLine : public TInputLine, public TTextTaker {
public:
    TDollarInputLine(const TRect& bounds, int maxLen, double rMin, double rMax);
    // Stored after the input line's fields: RMin, then RMax, six bytes each.
    explicit TDollarInputLine(TStream& s);

    TReal6 RMin;
    TReal6 RMax;

    void GetData(void* rec) override;
    bool Valid(std::uint16_t command) override;
    // An amount written as people write one (1234.50, 1,234.50), which
    // MoneyData takes; its message, blanks run together, when it refuses.
    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    // RMin and RMax as doubles, for the amounts TakeText takes without
    // MoneyData, and the limits they were made from.
    std::uint64_t PackedMin = 0;
    std::uint64_t PackedMax = 0;
    double Lo = 0;
    double Hi = 0;
    bool LimitsKnown = false;
};

extern const TStreamRec RDollarInputLine;

// The money text GetData hands over ("1,234.50") for a text typed into a line of maxLen
// characters with the limits rMin and rMax, when Valid(cmOK) would accept it (an empty text
// counts as 0.00); nullopt when Valid would refuse it, with the message it would show in
// why. The line runs the same checks, so an amount given without a dialog is taken exactly
// as the line would take it; a text longer than the line is refused, never cut.
std::optional<std::string> MoneyData(std::string_view typed, int maxLen, TReal6 rMin, TReal6 rMax,
                                     std::string* why = nullptr);

inline constexpr std::string_view TooManyDecimals = "Amounts have at most two decimals.";

// The message Valid shows for an amount out of range: "Number must be from ... to ...".
std::string MoneyRangeMessage(TReal6 rMin, TReal6 rMax);
