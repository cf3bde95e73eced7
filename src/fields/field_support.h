#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TInputLine;

// What the validated input lines share.

// Gives the line a new text, cut to its MaxLen and all selected, when it
// differs from the old one.
void SetLineText(TInputLine& line, std::string text);

// A line whose text fails its check takes the focus and shows the message in
// an error box with an OK button.
void ReportFieldError(TInputLine& line, std::string_view message);

// What the lines' takers of text share (see fields/text_taker.h).

// The code page 437 text of a UTF-8 value as Cp437Text makes it; for a line,
// nullopt with the reason in why also when it is longer than MaxLen
// characters. A value of printable ASCII only is its own text and
// comes back as it is; any other is turned into buffer, which must outlive
// the view. A value taken from outside is mostly ASCII, and then costs no copy.
std::optional<std::string_view> Cp437View(std::string_view utf8, std::string& buffer,
                                          std::string& why);
std::optional<std::string_view> LineView(const TInputLine& line, std::string_view utf8,
                                         std::string& buffer, std::string& why);

// Writes a text to a line's field of its data record: its length, then its
// characters.
void PutFieldText(std::uint8_t* field, std::string_view text);
