/*
 * Carries text between the validated input lines, the user and a data record. A value given from
 * outside goes through Cp437View, or LineView where MaxLen counts, and then through PutFieldText
 * into the record; the line's own Data is not touched on that path.
 */
#include "fields/field_support.h"

#include "platform/cp437.h"
#include "ui/controls/input_line.h"
#include "ui/dialogs/message_box.h"

#include <algorithm>
#include <cstring>
#include <utility>

void SetLineText(TInputLine& line, std::string text) {
    if (text.size() > static_cast<std::size_t>(line.MaxLen))
        text.resize(static_cast<std::size_t>(std::max(line.MaxLen, 0)));
    // An equal text returns before SelectAll, so a check that changes nothing leaves the cursor
    // and selection where the user had them.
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

std::optional<std::string_view> Cp437View(std::string_view utf8, std::string& buffer,
                                          std::string& why) {
    if (IsPrintableAscii(utf8))
        return utf8;
    std::optional<std::string> text = Cp437Text(utf8, why);
    if (!text)
        return std::nullopt;
    buffer = std::move(*text);
    return std::string_view(buffer);
}

std::optional<std::string_view> LineView(const TInputLine& line, std::string_view utf8,
                                         std::string& buffer, std::string& why) {
    const std::optional<std::string_view> text = Cp437View(utf8, buffer, why);
    // Measured after conversion, when each character is one byte; in UTF-8 an é takes two and
    // would count twice.
    if (text && text->size() > static_cast<std::size_t>(line.MaxLen)) {
        why = "is longer than " + std::to_string(line.MaxLen) + " characters";
        return std::nullopt;
    }
    return text;
}

void PutFieldText(std::uint8_t* field, std::string_view text) {
    // The length has one byte, so text must not exceed 255 characters, and field needs one byte
    // more than the text.
    field[0] = static_cast<std::uint8_t>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}
