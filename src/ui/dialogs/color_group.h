#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One colour the colour dialog offers: a name and the application palette
// entry it edits.
struct TColorItem {
    std::string Name;
    std::uint8_t Index = 0;
};

// A named list of colours, shown together in the colour dialog.
struct TColorGroup {
    std::string Name;
    std::vector<TColorItem> Items;
    // The item last focused in the group; choosing the group again shows it.
    int Index = 0;
};

// Builders that let a program write its colour groups as one expression:
//   {ColorGroup("Menus", {ColorItem("Normal", 2), ColorItem("Disabled", 3)}),
//    ColorGroup("Desktop", {ColorItem("Color", 32)})}
inline TColorItem ColorItem(std::string_view name, std::uint8_t index) {
    return {std::string(name), index};
}

inline TColorGroup ColorGroup(std::string_view name, std::vector<TColorItem> items) {
    return {std::string(name), std::move(items), 0};
}
