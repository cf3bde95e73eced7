#include "fields/field_support.h"

#include "tv/controls/input_line.h"
#include "tv/dialogs/message_box.h"

#include <utility>

void SetLineText(TInputLine& line, std::string text) {
    if (text == line.Data)
        return;
    line.Data = std::move(text);
    // The old cursor and selection may lie past the end of the new text.
    line.SelectAll(true);
}

void ReportFieldError(TInputLine& line, std::string_view message) {
    line.Select();
    MessageBox(message, mfError | mfOKButton);
}
