/*
 * Converts text between Unicode, UTF-8 and code page 437. One table gives the code point of each
 * byte, and a copy of it sorted by code point serves the way back. The bulk conversions share one
 * pattern: AsciiRunEnd finds a stretch of printable ASCII, which is copied unchanged, and the
 * single character that stopped it goes through the table or the decoder. Utf8ToCp437 leaves out
 * what it can't convert, while Cp437Text refuses the whole text and says why.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Unicode of every code page 437 byte as the screen shows it; bytes 1 to 31
// and 127 are the display glyphs, not control codes.
// clang-format off
constexpr char32_t Table[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The table sorted by code point, for the way back.
std::array<std::pair<char32_t, unsigned char>, 256> MakeReverse() {
    std::array<std::pair<char32_t, unsigned char>, 256> r{};
    for (int i = 0; i < 256; ++i)
        r[i] = {Table[i], static_cast<unsigned char>(i)};
    // Pairs compare by code point first and by byte second, which is the order the binary search
    // in UnicodeToCp437 relies on.
    std::sort(r.begin(), r.end());
    return r;
}

const std::array<std::pair<char32_t, unsigned char>, 256>& Reverse() {
    // Built at the first call and kept; the language runs the initializer of a local static once,
    // even when threads arrive together.
    static const auto r = MakeReverse();
    return r;
}

} // namespace

char32_t Cp437ToUnicode(unsigned char c) { return Table[c]; }

int UnicodeToCp437(char32_t u) {
    // Control characters typed on the keyboard stay what they are.
    if (u < 0x20 || u == 0x7F)
        return static_cast<int>(u);
    // Printable ASCII is the code page's own: no search for the commonest.
    if (u < 0x7F)
        return static_cast<int>(u);
    const auto& r = Reverse();
    // Byte 0 is the lowest partner a code point can have, so the search lands on the entry for u
    // if there is one. U+00E9 finds the pair with byte 0x82, which is returned.
    auto it =
        std::lower_bound(r.begin(), r.end(), std::make_pair(u, static_cast<unsigned char>(0)));
    if (it != r.end() && it->first == u && it->second != 0)
        return it->second;
    return -1;
}

// Each byte after the first carries six bits under the mark 0x80, and the first byte's high bits
// tell the length. U+00E9 becomes C3 A9, and U+2502 becomes E2 94 82. The value isn't checked
// here, so u must be a real code point.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

namespace {

// Printable ASCII is the same byte in code page 437 and in UTF-8.
bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// The end of the run of printable ASCII from p, looked at sixteen bytes at a
// time where the processor can, then eight at a time while there are eight.
const char* AsciiRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    // As signed bytes, printable ASCII is above 0x1F and below 0x7F; the bytes
    // from 0x80 up are negative.
    const __m128i below = _mm_set1_epi8(0x1F);
    const __m128i above = _mm_set1_epi8(0x7F);
    // A block is loaded only while sixteen bytes are left, so nothing past end is read.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, below), _mm_cmplt_epi8(v, above));
        // The mask has one bit for each byte, the lowest for the first. When the fourth byte is
        // the first that isn't printable, bit 3 is the lowest one set in ~mask and the result is p
        // + 3.
        if (const int mask = _mm_movemask_epi8(printable); mask != 0xFFFF)
            return p + __builtin_ctz(static_cast<unsigned>(~mask));
        p += 16;
    }
#endif
    while (end - p >= 8) {
        std::uint64_t w;
        // Copied with memcpy because p may stand at any address, aligned or not.
        std::memcpy(&w, p, sizeof w);
        // A flagged word tells only that some byte in it isn't printable; the loop below finds
        // which.
        if (!IsPrintableAsciiWord(w))
            break;
        p += 8;
    }
    while (p != end && IsPrintableAscii(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

} // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view s) {
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p != end) {
        // Runs of printable ASCII, the most of any text, are copied whole.
        const char* run = p;
        p = AsciiRunEnd(p, end);
        out.append(run, p);
        if (p == end)
            break;
        // The byte that ended the run is shown as its glyph, control codes included: a carriage
        // return (13) comes out as U+266A and breaks no line.
        const auto c = static_cast<unsigned char>(*p++);
        AppendUtf8(out, c == 0 ? U' ' : Table[c]);
    }
}

bool IsPrintableAscii(std::string_view s) {
    // Most texts asked about are a field's, a few dozen bytes, for which a
    // few words cost less than a run's search.
    if (s.size() > 64)
        return AsciiRunEnd(s.data(), s.data() + s.size()) == s.data() + s.size();
    return EachWord(s, ' ', IsPrintableAsciiWord);
}

std::string Cp437ToUtf8(std::string_view s) {
    std::string out;
    // Exact for plain ASCII; other characters take two or three bytes each, and the string then
    // grows.
    out.reserve(s.size());
    AppendCp437AsUtf8(out, s);
    return out;
}

std::string Utf8ToCp437(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t u = 0;
        int len = 1;
        // The first byte gives the sequence's length and the top bits of the code point. A byte
        // that can't begin a sequence is skipped by itself.
        if (c < 0x80) {
            u = c;
        } else if ((c & 0xE0) == 0xC0) {
            u = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            u = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            u = c & 0x07;
            len = 4;
        } else {
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text ends the conversion, and what was converted
        // before it is kept.
        if (i + static_cast<std::size_t>(len) > s.size())
            break;
        for (int k = 1; k < len; ++k)
            u = (u << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(len);
        const int b = UnicodeToCp437(u);
        // Control characters come back from UnicodeToCp437 unchanged and are kept; just the -1 of
        // a character without a byte is dropped.
        if (b >= 0)
            out += static_cast<char>(b);
    }
    return out;
}

// The caller must keep i below s.size(). After a false result u may hold part of a value and must
// not be used.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& u) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = 0;
    // The smallest code point that needs this many bytes. E0 80 AF decodes to 0x2F, which is below
    // 0x800, so it is refused as overlong.
    char32_t least = 0;
    if (c < 0x80) {
        u = c;
        ++i;
        return true;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        u = c & 0x1F;
        least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        u = c & 0x0F;
        least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        u = c & 0x07;
        least = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Moves on by one byte, not by len, so that the next call sees the byte that broke the
            // sequence: after C3 41 it still reads the 41 as a letter.
            ++i;
            return false;
        }
        u = (u << 6) | (b & 0x3F);
    }
    if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(len);
    return true;
}

std::optional<std::string> Cp437Text(std::string_view utf8, std::string& why) {
    std::string text;
    // Enough for the whole result: each character takes at least one byte in UTF-8 and exactly one
    // here.
    text.reserve(utf8.size());
    const char* const begin = utf8.data();
    const char* const end = begin + utf8.size();
    for (const char* p = begin; p != end;) {
        // Printable ASCII stands for itself, and runs of it are copied whole.
        const char* run = p;
        p = AsciiRunEnd(p, end);
        text.append(run, p);
        if (p == end)
            break;
        // DecodeUtf8 works with an index and the run search with a pointer, so the position is
        // changed to an index here and back at the end of the loop.
        std::size_t i = static_cast<std::size_t>(p - begin);
        const std::size_t start = i;
        char32_t u = 0;
        if (!DecodeUtf8(utf8, i, u)) {
            why = "holds a byte that starts no UTF-8 character";
            return std::nullopt;
        }
        const int b = UnicodeToCp437(u);
        if (b < 0) {
            // DecodeUtf8 has moved i past the character, so start to i are its bytes, quoted in
            // the message as they came.
            why = "holds " + std::string(utf8.substr(start, i - start)) +
                  ", which a data file cannot keep";
            return std::nullopt;
        }
        // This also catches the glyphs of the low bytes: U+263A has byte 1 in the table and is
        // refused like a typed control character.
        if (b < 32 || b == 127) {
            why = "holds a control character, which a data file cannot keep";
            return std::nullopt;
        }
        text += static_cast<char>(b);
        p = begin + i;
    }
    return text;
}
