#pragma once

#include "tv/controls/input_line.h"
#include "tv/objects/real6.h"

// An input line for an amount of money from RMin to RMax. Characters that
// money text does not use are dropped from the text; GetData then writes it
// as money text (1234.5 becomes 1,234.50) and hands that over. An empty
// text counts as 0.00 when the line is checked. The limits are kept as
// six-byte reals, as they are stored, and a typed amount is compared at
// that precision.
//
// An amount whose money text would not fit the line is left as typed by
// GetData and refused by Valid with the line's message, so the text and
// the data never hold more than MaxLen characters.
class TDollarInputLine : public TInputLine {
public:
    TDollarInputLine(const TRect& bounds, int maxLen, double rMin, double rMax);
    // Stored after the input line's fields: RMin, then RMax, six bytes each.
    explicit TDollarInputLine(TStream& s);

    TReal6 RMin;
    TReal6 RMax;

    void GetData(void* rec) override;
    bool Valid(std::uint16_t command) override;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RDollarInputLine;
