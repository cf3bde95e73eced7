#include "fields/field_support.h"

#include "ui/controls/input_line.h"
#include "ui/dialogs/message_box.h"

#include <algorithm>
#include <utility>

void SetLineText(TInputLine& line, std::string text) {
    if (text.size() > static_cast<std::size_t>(line.MaxLen))
        text.resize(static_cast<std::size_t>(std::max(line.MaxLen, 0)));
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
