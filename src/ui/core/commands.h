#pragma once

#include <cstdint>

// The framework's own commands. Commands 0 to 255 can be disabled through
// command sets; higher ones are always enabled.
enum : std::uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    cmCut = 20,
    cmCopy = 21,
    cmPaste = 22,
    cmUndo = 23,
    cmClear = 24,
    cmTile = 25,
    cmCascade = 26,

    // Broadcasts between views.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56,
    cmRecordHistory = 60,
    cmGrabDefault = 61,
    cmReleaseDefault = 62,
};
