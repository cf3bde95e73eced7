#pragma once

#include "fields/text_taker.h"
#include "ui/controls/input_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An input line for a date within a fiscal year. Dates are typed month first
// (3/7/93, 03/07/1993) or year first (1993/3/7; "-" and "." may stand for
// "/") and stored year first in ten characters (1993/03/07), so that stored
// dates sort in date order. The text is read by ReadFiscalDate, the reader
// every entry of dates shares, so the date checked is the date stored.
//
// GetData rewrites the line's own text as the stored date and hands that
// over; SetData shows a stored date month first. Valid refuses a text that
// is no date of the fiscal year.
class TDateInputLine : public TInputLine, public TTextTaker {
public:
    TDateInputLine(const TRect& bounds, int maxLen, std::uint16_t fYear, std::uint16_t fMnth);
    // Stored after the input line's fields: FYear, then FMnth, 2 bytes each.
    // A month outside 1 to 12 is a stReadError.
    explicit TDateInputLine(TStream& s);

    // The calendar year and the month in which the fiscal year begins.
    std::uint16_t FYear;
    std::uint16_t FMnth;

    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    bool Valid(std::uint16_t command) override;
    // A date of the fiscal year, read as the line reads it; refused with "is
    // no date of the file's fiscal year".
    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RDateInputLine;

// The text GetData hands over (1993/03/07) for a text typed into a line of maxLen
// characters for the fiscal year fYear/fMnth, when Valid(cmOK) would accept it; nullopt
// when Valid would refuse it.
std::optional<std::string> FiscalDateData(std::string_view typed, int maxLen, std::uint16_t fYear,
                                          std::uint16_t fMnth);
