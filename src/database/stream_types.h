#pragma once

#include <cstdint>

// Stream type numbers of the receipt database's storable types. They stand inside
// data files, so a number once given never changes.
enum : std::uint16_t {
    otDataCollection = 10050,
    otForm = 10070,
    otListKeyBox = 10150,
    otListDialog = 10151,
};
