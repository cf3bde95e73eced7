#pragma once

#include <cctype>
#include <string_view>

// The hot key of a control text: the upper-case form of the first character
// between ~ marks, or 0 when the text marks none.
inline char HotKey(std::string_view text) {
    const std::size_t p = text.find('~');
    if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~')
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

// Whether a key event's plain character is the hot key c, in either case.
inline bool IsHotChar(unsigned char charCode, char c) {
    return c != 0 && charCode != 0 && std::toupper(charCode) == static_cast<unsigned char>(c);
}
