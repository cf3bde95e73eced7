#include "fields/right_input_line.h"

#include "ids/stream_types.h"
#include "util/str_util.h"

const TStreamRec RRightInputLine{otRightInputLine, TRightInputLine::Build, "TRightInputLine"};

const TStreamRec* TRightInputLine::GetStreamRec() const { return &RRightInputLine; }

TObject* TRightInputLine::Build(TStream& s) { return new TRightInputLine(s); }

void TRightInputLine::GetData(void* rec) {
    // MaxLen is at most 255, so it fits the width RightStr takes.
    PutText(rec, RightStr(Data, static_cast<std::uint8_t>(MaxLen)).View());
}
