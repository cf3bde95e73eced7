#pragma once

#include "fields/text_taker.h"
#include "ui/controls/input_line.h"

#include <cstdint>
#include <string>

// An input line for a whole number from Min to Max. Its data is the number,
// a 32-bit signed integer (4 bytes, little-endian); a text that does not
// read as a number gives 0. An empty text counts as 0 when the line is
// checked, and a text that is no number or lies outside the limits is
// refused with "Number must be from Min to Max."
class TNumInputLine : public TInputLine, public TTextTaker {
public:
    TNumInputLine(const TRect& bounds, int maxLen, std::int32_t min, std::int32_t max);
    // Stored after the input line's fields: Min and Max, 4 bytes each.
    explicit TNumInputLine(TStream& s);

    std::int32_t Min;
    std::int32_t Max;

    std::size_t DataSize() override;
    void GetData(void* rec) override;
    // Shows the number in decimal, all selected. A number whose text is
    // longer than MaxLen keeps its first MaxLen characters, so the text
    // never outgrows the line; the check then judges what is shown.
    void SetData(const void* rec) override;
    bool Valid(std::uint16_t command) override;
    // A whole number within the limits (empty is 0); refused with
    // RangeMessage.
    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override;
    // "Number must be from Min to Max."
    std::string RangeMessage() const;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RNumInputLine;
