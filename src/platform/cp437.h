#pragma once

#include "platform/text_words.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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
// The same, appended to out.
void AppendCp437AsUtf8(std::string& out, std::string_view s);
// Whether every byte of s is printable ASCII (32 to 126): such a text is the
// same in UTF-8 and in code page 437.
bool IsPrintableAscii(std::string_view s);
// Eight bytes at a time, as a word read from text with memcpy: whether each
// is printable ASCII. A high bit set, a byte below 0x20 or one of 0x7F
// (which adding 1 takes to 0x80) flags the word; a flag may spill into the
// bytes above a flagged one, but never into a word with none.
inline bool IsPrintableAsciiWord(std::uint64_t w) {
    return ((w | (w - 0x20 * ByteOnes) | (w + ByteOnes)) & ByteHighs) == 0;
}
// The code point of the well-formed UTF-8 sequence at i, which moves past
// it; false, moving past one byte, when none starts there (a stray or
// cut-short byte, an overlong form, a surrogate).
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& u);
// A UTF-8 text as code page 437; characters outside it are dropped.
std::string Utf8ToCp437(std::string_view s);
// A UTF-8 text in code page 437; nullopt, with the reason in why, when it
// holds a byte that starts no UTF-8 character, a character code page 437
// lacks, or a control character: a data file cannot keep those.
std::optional<std::string> Cp437Text(std::string_view utf8, std::string& why);
