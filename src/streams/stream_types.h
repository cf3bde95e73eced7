#pragma once

#include <cstdint>

// Stream type numbers of the framework's storable types. They stand inside
// stored dialogs (a data file holds its receipt form), so a number once given
// never changes. The program's own types use numbers from 10000 up.
enum : std::uint16_t {
    otView = 100,
    otFrame = 101,
    otGroup = 102,
    otWindow = 103,
    otDialog = 104,
    otBackground = 105,
    otDesktop = 106,

    otStaticText = 110,
    otLabel = 111,
    otButton = 112,
    otInputLine = 113,
    otRadioButtons = 114,
    otCheckBoxes = 115,
    otScrollBar = 116,
    otScroller = 117,
    otListViewer = 118,
    otListBox = 119,
    otSortedListBox = 120,
    otHistory = 121,
    otParamText = 122,

    otStringCollection = 150,
};
