#pragma once

#include "fields/text_taker.h"
#include "ui/controls/input_line.h"

// An input line whose data is its text right-justified with blanks to MaxLen
// characters, so that stored numbers such as accounts compare in numeric
// order: 42 in a six-character line is stored as four blanks and 42. The
// text shown is left as typed; a stored text comes back with its blanks.
class TRightInputLine : public TInputLine, public TTextTaker {
public:
    using TInputLine::TInputLine;
    explicit TRightInputLine(TStream& s) : TInputLine(s) {}

    void GetData(void* rec) override;
    // A text the line can hold, stored right-aligned as GetData stores it.
    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RRightInputLine;
