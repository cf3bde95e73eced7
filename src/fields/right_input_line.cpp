/*
 * Pads text on its way out to the data record. GetData starts from Data and TakeText from a value
 * given from outside; both use RightStr with MaxLen, so either route pads alike.
 */
#include "fields/right_input_line.h"

#include "fields/field_support.h"
#include "ids/stream_types.h"
#include "util/str_util.h"

#include <optional>
#include <string>

const TStreamRec RRightInputLine{otRightInputLine, TRightInputLine::Build, "TRightInputLine"};

const TStreamRec* TRightInputLine::GetStreamRec() const { return &RRightInputLine; }

TObject* TRightInputLine::Build(TStream& s) { return new TRightInputLine(s); }

void TRightInputLine::GetData(void* rec) {
    // MaxLen is at most 255, so it fits the width RightStr takes.
    PutText(rec, RightStr(Data, static_cast<std::uint8_t>(MaxLen)).View());
}

bool TRightInputLine::TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) {
    std::string buffer;
    const std::optional<std::string_view> text = LineView(*this, utf8, buffer, why);
    if (!text)
        return false;
    // LineView has already refused a text longer than MaxLen, so nothing is cut here. With MaxLen
    // 6, 42 becomes the length byte 6, four blanks and 42.
    PutFieldText(field, RightStr(*text, static_cast<std::uint8_t>(MaxLen)).View());
    return true;
}
