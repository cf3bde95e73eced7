/*
 * Refuses an empty text on two routes: Valid checks what stands in Data, while TakeText checks a
 * value given from outside and writes it to the field without changing Data.
 */
#include "fields/key_input_line.h"

#include "fields/field_support.h"
#include "ids/stream_types.h"

#include <optional>
#include <string>

const TStreamRec RKeyInputLine{otKeyInputLine, TKeyInputLine::Build, "TKeyInputLine"};

const TStreamRec* TKeyInputLine::GetStreamRec() const { return &RKeyInputLine; }

TObject* TKeyInputLine::Build(TStream& s) { return new TKeyInputLine(s); }

bool TKeyInputLine::Valid(std::uint16_t command) {
    // cmCancel skips the check, so a dialog can be cancelled while the line is still empty.
    if (command != cmValid && command != cmCancel && Data.empty()) {
        // The text stays unselected: there is none to select.
        ReportFieldError(*this, "This field cannot be empty.");
        return false;
    }
    return TInputLine::Valid(command);
}

bool TKeyInputLine::TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) {
    std::string buffer;
    const std::optional<std::string_view> text = LineView(*this, utf8, buffer, why);
    if (!text)
        return false;
    // LineView lets an empty text through, since it looks only at characters and length.
    if (text->empty()) {
        why = "This field cannot be empty.";
        return false;
    }
    PutFieldText(field, *text);
    return true;
}
