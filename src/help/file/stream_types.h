#pragma once

#include <cstdint>

// Stream type numbers of the help file's records. They stand inside every help
// file, so a number once given never changes.
enum : std::uint16_t {
    otHelpTopic = 10000,
    otHelpIndex = 10001,
};
