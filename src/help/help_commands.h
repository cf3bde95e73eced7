#pragma once

#include <cstdint>

// The help commands that change the topic of an open help window. Outside
// help they open the help window on the same topics.
enum : std::uint16_t {
    cmHelpHelp = 2097,  // the topic on using help
    cmHelpIndex = 2098, // the help index
};
