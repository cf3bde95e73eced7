#pragma once

#include <cstdint>

// Broadcasts from the parts of the colour dialog to the dialog, with the
// part as InfoPtr. They say what the user did; setting a part from the
// dialog stays silent.
enum : std::uint16_t {
    cmColorGroupFocused = 80, // the group list focused another group
    cmColorItemFocused = 81,  // the item list focused another item
    cmColorChanged = 82,      // a selector chose another colour
};
