/*
 * Fills a row of cells with characters and attributes, clipping each cell on its own. Positions
 * outside 0 to MaxWidth - 1 are skipped but still counted, so a text may start left of the row and
 * show only its tail.
 */
#include "ui/core/draw_buffer.h"

#include <algorithm>

namespace {

bool InRange(int i) { return i >= 0 && i < TDrawBuffer::MaxWidth; }

} // namespace

void TDrawBuffer::MoveChar(int indent, std::uint8_t c, std::uint8_t attr, int count) {
    for (int i = indent; i < indent + count; ++i) {
        if (!InRange(i))
            continue;
        if (c != 0)
            Cells[i].Ch = c;
        if (attr != 0)
            Cells[i].Attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view str, std::uint8_t attr) {
    int i = indent;
    for (unsigned char c : str) {
        if (InRange(i)) {
            Cells[i].Ch = c;
            if (attr != 0)
                Cells[i].Attr = attr;
        }
        ++i;
    }
    // The distance advanced, clipped characters included, so the next text can be placed after
    // this one.
    return i - indent;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, std::uint16_t attrs) {
    int i = indent;
    bool high = false;
    for (unsigned char c : str) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (InRange(i)) {
            Cells[i].Ch = c;
            // Unlike in MoveStr, an attribute of 0 is written too. With attrs 0x2F70, "~O~K" puts
            // O in 0x2F and K in 0x70 and returns 2.
            Cells[i].Attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
        }
        ++i;
    }
    return i - indent;
}

void TDrawBuffer::MoveBuf(int indent, const TCell* src, int count) {
    for (int k = 0; k < count; ++k)
        if (InRange(indent + k))
            Cells[indent + k] = src[k];
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
    if (InRange(indent))
        Cells[indent].Attr = attr;
}

void TDrawBuffer::PutChar(int indent, std::uint8_t c) {
    if (InRange(indent))
        Cells[indent].Ch = c;
}

// Every ~ is left out, paired or not, which agrees with the cells MoveCStr advances.
int CStrLen(std::string_view str) {
    return static_cast<int>(str.size() - std::count(str.begin(), str.end(), '~'));
}

std::string CStrText(std::string_view str) {
    std::string text(str);
    std::erase(text, '~');
    return text;
}
