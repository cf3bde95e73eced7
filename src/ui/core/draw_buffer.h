#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One screen cell: a code page 437 character and a text attribute (foreground
// in the low nibble, background in bits 4 to 6, blink or bright background in
// bit 7).
struct TCell {
    std::uint8_t Ch = ' ';
    std::uint8_t Attr = 0x07;

    friend bool operator==(const TCell&, const TCell&) = default;
};

// A row of cells that a view fills before writing it to the screen.
class TDrawBuffer {
public:
    static constexpr int MaxWidth = 1024;

    // Fills count cells from indent with c in attr; an attr or char of 0 leaves
    // that part of the cells as it is.
    void MoveChar(int indent, std::uint8_t c, std::uint8_t attr, int count);
    // Writes text; returns the number of cells written.
    int MoveStr(int indent, std::string_view str, std::uint8_t attr);
    // Writes text in which each ~ toggles between the low byte of attrs and its
    // high byte (the hot key colour); returns the number of cells written.
    int MoveCStr(int indent, std::string_view str, std::uint16_t attrs);
    void MoveBuf(int indent, const TCell* src, int count);
    void PutAttribute(int indent, std::uint8_t attr);
    void PutChar(int indent, std::uint8_t c);

    TCell* Data() { return Cells; }
    const TCell* Data() const { return Cells; }
    TCell& operator[](int i) { return Cells[i]; }
    const TCell& operator[](int i) const { return Cells[i]; }

private:
    TCell Cells[MaxWidth];
};

// The visible width of a text with ~ hot key marks.
int CStrLen(std::string_view str);
// A text with ~ hot key marks as it is shown: the marks left out.
std::string CStrText(std::string_view str);
