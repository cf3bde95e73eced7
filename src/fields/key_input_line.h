#pragma once

#include "fields/text_taker.h"
#include "ui/controls/input_line.h"

// An input line that must not be left empty, for texts that identify
// something (a business name). Blanks count as text.
class TKeyInputLine : public TInputLine, public TTextTaker {
public:
    using TInputLine::TInputLine;
    explicit TKeyInputLine(TStream& s) : TInputLine(s) {}

    bool Valid(std::uint16_t command) override;
    // A text the line can hold, refused when it is empty as Valid refuses it.
    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RKeyInputLine;
