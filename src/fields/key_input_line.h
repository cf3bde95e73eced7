#pragma once

#include "ui/controls/input_line.h"

// An input line that must not be left empty, for texts that identify
// something (a business name). Blanks count as text.
class TKeyInputLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    explicit TKeyInputLine(TStream& s) : TInputLine(s) {}

    bool Valid(std::uint16_t command) override;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RKeyInputLine;
