#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Text looked at eight bytes at a time, as words read with memcpy, so that
// the tests of short texts (a receipt's fields) cost a few operations for
// all their bytes together.

inline constexpr std::uint64_t ByteOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t ByteHighs = 0x8080808080808080ULL;

// Nonzero exactly when a byte of w is zero.
inline std::uint64_t ZeroBytes(std::uint64_t w) { return (w - ByteOnes) & ~w & ByteHighs; }

// Nonzero exactly when a byte of w is c.
inline std::uint64_t BytesOf(std::uint64_t w, char c) {
    return ZeroBytes(w ^ (static_cast<unsigned char>(c) * ByteOnes));
}

// Hands each word of s to test, which says whether to go on; false as soon
// as it says no. The words cover s, the last overlapping the one before; a
// text shorter than a word is one word, of two overlapping halves, or of its
// first, middle and last bytes among filler bytes (none for an empty text).
template <typename TTest> bool EachWord(std::string_view s, char filler, TTest test) {
    const char* const p = s.data();
    const std::size_t n = s.size();
    const auto load = [p]<typename T>(T, std::size_t at) {
        T v;
        std::memcpy(&v, p + at, sizeof v);
        return std::uint64_t{v};
    };
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8)
            if (!test(load(std::uint64_t{}, at)))
                return false;
        return test(load(std::uint64_t{}, n - 8));
    }
    if (n >= 4)
        return test(load(std::uint32_t{}, 0) | load(std::uint32_t{}, n - 4) << 32);
    if (n == 0)
        return true;
    const std::uint64_t fill = static_cast<unsigned char>(filler) * ByteOnes << 24;
    return test(fill | load(std::uint8_t{}, 0) | load(std::uint8_t{}, n / 2) << 8 |
                load(std::uint8_t{}, n - 1) << 16);
}
