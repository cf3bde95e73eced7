#pragma once

#include <cstdint>

// Commands of the file and change-directory dialogs. The button commands are
// above 255, so no command set disables them.
enum : std::uint16_t {
    cmFileOpen = 1001, // the Open or OK button of a file dialog
    cmChDir = 1005,    // the Chdir button of the change-directory dialog
    cmRevert = 1006,   // its Revert button

    // Broadcasts inside the dialogs.
    cmFileFocused = 70,       // the file list focused an entry; InfoPtr the TSearchRec or null
    cmFileDoubleClicked = 71, // the file list's entry was chosen; InfoPtr the TSearchRec
    cmDirFocused = 72,        // the directory tree focused a line; InfoPtr its full path
};

// File dialog options: which accepting button it has (Open when neither is
// given), and whether it reads its directory when built.
enum : std::uint16_t {
    fdOKButton = 0x0001,
    fdOpenButton = 0x0002,
    fdNoLoadDir = 0x0100,
};

// Change-directory dialog options.
enum : std::uint16_t {
    cdNormal = 0x0000,
    cdNoLoadDir = 0x0001,
};
