#pragma once

#include "ui/core/geometry.h"

#include <cstdint>
#include <string_view>

// Message box options: one kind, which gives the title, and any of the
// buttons, which appear in this order: Yes, No, OK, Cancel.
enum : std::uint16_t {
    mfWarning = 0x0000,      // "Warning"
    mfError = 0x0001,        // "Error"
    mfInformation = 0x0002,  // "Information"
    mfConfirmation = 0x0003, // "Confirm"

    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,

    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

// Shows msg (code page 437, wrapped; a line that begins with character 3 is
// centred) in a 40 by 9 box centred on the desktop, runs it modally and
// returns the command of the button that ended it: cmYes, cmNo, cmOK or
// cmCancel. Esc and the close icon give cmCancel. The first button is the
// default one.
std::uint16_t MessageBox(std::string_view msg, std::uint16_t options);

// The same in the rectangle r, in desktop coordinates.
std::uint16_t MessageBoxRect(const TRect& r, std::string_view msg, std::uint16_t options);

// The same in a box of the given size centred on the desktop.
std::uint16_t MessageBoxSized(TPoint size, std::string_view msg, std::uint16_t options);
