#pragma once

#include <string>
#include <string_view>

// Code page 437, the character set of the screen and of the data files.
char32_t Cp437ToUnicode(unsigned char c);
// The byte of a code point, or -1 when code page 437 has no such character.
// Control characters below 32 and 127 map to themselves.
int UnicodeToCp437(char32_t u);
void AppendUtf8(std::string& out, char32_t u);
// A code page 437 text as UTF-8; byte 0 shows as a blank.
std::string Cp437ToUtf8(std::string_view s);
// A UTF-8 text as code page 437; characters outside it are dropped.
std::string Utf8ToCp437(std::string_view s);
