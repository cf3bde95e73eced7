#pragma once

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
