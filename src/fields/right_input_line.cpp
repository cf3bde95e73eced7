#include "fields/right_input_line.h"

#include "fields/stream_types.h"
#include "util/str_util.h"

#include <cstring>

const TStreamRec RRightInputLine{otRightInputLine, TRightInputLine::Build, "TRightInputLine"};

const TStreamRec* TRightInputLine::GetStreamRec() const { return &RRightInputLine; }

TObject* TRightInputLine::Build(TStream& s) { return new TRightInputLine(s); }

void TRightInputLine::GetData(void* rec) {
    // MaxLen is at most 255, so it fits the width RightStr takes.
    const Str255 text = RightStr(Data, static_cast<std::uint8_t>(MaxLen));
    auto* p = static_cast<unsigned char*>(rec);
    std::memset(p, 0, DataSize());
    p[0] = static_cast<unsigned char>(text.size());
    std::memcpy(p + 1, text.data(), text.size());
}
