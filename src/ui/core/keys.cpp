/*
 * Converts between characters and key codes by arithmetic on the two bytes of a code. The letter
 * table supplies the high byte for Alt and Ctrl letters, and GetAltChar searches the same table
 * backwards. KeyCodeOfChar builds on GetCtrlCode for the control characters that have no key of
 * their own. A result of 0 means there is no match.
 */
#include "ui/core/keys.h"

#include <cctype>

namespace {

// Scan codes of the letters A to Z in keyboard order, indexed by letter.
constexpr unsigned char LetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

} // namespace

std::uint16_t GetAltCode(char c) {
    // The inner cast matters because toupper is undefined for a negative char, which 0xF0 is where
    // char is signed.
    const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z')
        return static_cast<std::uint16_t>(LetterScan[u - 'A'] << 8);
    if (u == '0')
        return kbAlt0;
    // Codes of neighbouring digits differ by 0x100: '3' gives 0x7800 + 0x0200 = 0x7A00, kbAlt3.
    // Zero is handled apart because its code follows that of 9.
    if (u >= '1' && u <= '9')
        return static_cast<std::uint16_t>(kbAlt1 + ((u - '1') << 8));
    if (u == '-')
        return kbAltMinus;
    if (u == '=')
        return kbAltEqual;
    // Alt-Space opens the system menu, whose title is the character 0xF0.
    if (u == ' ' || u == 0xF0)
        return kbAltSpace;
    return 0;
}

char GetAltChar(std::uint16_t keyCode) {
    // Alt codes carry no character, so a nonzero low byte rules them out.
    if ((keyCode & 0xFF) != 0)
        return 0;
    const unsigned scan = keyCode >> 8;
    for (int i = 0; i < 26; ++i)
        if (LetterScan[i] == scan)
            return static_cast<char>('A' + i);
    if (keyCode == kbAlt0)
        return '0';
    if (keyCode >= kbAlt1 && keyCode <= kbAlt9)
        return static_cast<char>('1' + ((keyCode - kbAlt1) >> 8));
    if (keyCode == kbAltMinus)
        return '-';
    if (keyCode == kbAltEqual)
        return '=';
    if (keyCode == kbAltSpace)
        return static_cast<char>(0xF0);
    return 0;
}

std::uint16_t GetCtrlCode(char c) {
    const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u < 'A' || u > 'Z')
        return 0;
    // For 'c' this is 0x2E00 | 3 = 0x2E03, kbCtrlC.
    return static_cast<std::uint16_t>((LetterScan[u - 'A'] << 8) | (u - 'A' + 1));
}

char GetCtrlChar(std::uint16_t keyCode) {
    const unsigned ch = keyCode & 0xFF;
    if (ch >= 1 && ch <= 26)
        return static_cast<char>('A' + ch - 1);
    return 0;
}

std::uint16_t KeyCodeOfChar(unsigned char c) {
    // These cases must precede the range test below: 8, 9, 10 and 13 also lie in 1 to 26 and would
    // otherwise become Ctrl-H, I, J and M.
    switch (c) {
    case '\r':
        return kbEnter;
    case '\n':
        return kbCtrlEnter;
    case '\t':
        return kbTab;
    case 0x08:
        return kbBack;
    case 0x7F:
        return kbBack;
    case 0x1B:
        return kbEsc;
    case ' ':
        return kbSpace;
    default:
        break;
    }
    if (c >= 1 && c <= 26)
        return GetCtrlCode(static_cast<char>('A' + c - 1));
    return c;
}
