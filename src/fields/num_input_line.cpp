/*
 * Keeps a whole number as text in the line and as four bytes in the data record. SetData and
 * GetData convert between the two without looking at the limits, so Valid has to pass before
 * GetData's number is known to lie within them. TakeText converts and checks a value in one step
 * and leaves Data alone.
 */
#include "fields/num_input_line.h"

#include "fields/field_support.h"
#include "ids/stream_types.h"
#include "platform/cp437.h"
#include "streams/stream.h"
#include "util/decimal.h"

#include <cstring>
#include <optional>
#include <string>

const TStreamRec RNumInputLine{otNumInputLine, TNumInputLine::Build, "TNumInputLine"};

TNumInputLine::TNumInputLine(const TRect& bounds, int maxLen, std::int32_t min, std::int32_t max)
    : TInputLine(bounds, maxLen), Min(min), Max(max) {}

// Members are initialised in the order the class declares them, so Min must stay declared before
// Max to match the order Store writes.
TNumInputLine::TNumInputLine(TStream& s) : TInputLine(s), Min(s.ReadS32()), Max(s.ReadS32()) {}

const TStreamRec* TNumInputLine::GetStreamRec() const { return &RNumInputLine; }

void TNumInputLine::Store(TStream& s) const {
    TInputLine::Store(s);
    s.WriteS32(Min);
    s.WriteS32(Max);
}

TObject* TNumInputLine::Build(TStream& s) { return new TNumInputLine(s); }

// ControlAt adds up these sizes to find a control by its offset, so this must equal the bytes
// GetData writes.
std::size_t TNumInputLine::DataSize() { return sizeof(std::int32_t); }

void TNumInputLine::GetData(void* rec) {
    const std::int32_t value = ValInt(Data);
    // Copied bytewise because a number's place in the record need not be aligned.
    std::memcpy(rec, &value, sizeof value);
}

void TNumInputLine::SetData(const void* rec) {
    std::int32_t value;
    std::memcpy(&value, rec, sizeof value);
    Data = IntStr(value).Str().substr(0, static_cast<std::size_t>(MaxLen));
    SelectAll(true);
}

bool TNumInputLine::Valid(std::uint16_t command) {
    if (command == cmValid || command == cmCancel)
        return TInputLine::Valid(command);
    // The 0 put in here must still pass the limits: with Min at 1, an empty line is refused.
    if (Data.empty())
        SetLineText(*this, "0");
    int code = 0;
    const std::int32_t value = ValInt(Data, code);
    if (code != 0 || value < Min || value > Max) {
        ReportFieldError(*this, RangeMessage());
        SelectAll(true);
        return false;
    }
    return TInputLine::Valid(command);
}

std::string TNumInputLine::RangeMessage() const {
    return "Number must be from " + IntStr(Min).Str() + " to " + IntStr(Max).Str() + ".";
}

bool TNumInputLine::TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) {
    const std::optional<std::string> typed = Cp437Text(utf8, why);
    if (!typed)
        return false;
    int code = 0;
    const std::int32_t v = typed->empty() ? 0 : ValInt(*typed, code);
    // The longest 32-bit number, -2147483648, has eleven characters. A longer text is refused even
    // when its value would fit, such as 5 behind eleven zeros.
    if (code != 0 || v < Min || v > Max || typed->size() > 11) {
        why = RangeMessage();
        return false;
    }
    std::memcpy(field, &v, sizeof v);
    return true;
}
