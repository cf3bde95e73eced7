#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// A colour palette: entry i (1-based) maps a view's colour i to an entry of
// its owner's palette, or, at the application, to a text attribute.
class TPalette {
public:
    TPalette() = default;
    TPalette(std::initializer_list<std::uint8_t> entries) : Entries(entries) {}
    explicit TPalette(std::vector<std::uint8_t> entries) : Entries(std::move(entries)) {}
    TPalette(const char* bytes, std::size_t n)
        : Entries(reinterpret_cast<const std::uint8_t*>(bytes),
                  reinterpret_cast<const std::uint8_t*>(bytes) + n) {}

    std::size_t Size() const { return Entries.size(); }
    std::uint8_t operator[](std::size_t index) const { return Entries[index - 1]; }
    std::uint8_t& operator[](std::size_t index) { return Entries[index - 1]; }
    const std::vector<std::uint8_t>& Data() const { return Entries; }

    friend bool operator==(const TPalette&, const TPalette&) = default;

private:
    std::vector<std::uint8_t> Entries;
};

// The screen modes and so the application palettes.
enum : int { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };
extern int AppPalette;

// Standard application palettes of 63 entries: colour, black-and-white, monochrome.
const TPalette& StandardAppPalette(int mode);
