#pragma once

#include <cstdint>
#include <string_view>

class TDataCollection;
class TDateInputLine;
class TDialog;
class TGroup;
struct TRect;

// What the three report dialogs share: the 16-bit fields of their data
// records, the modal run, the date lines and the printer choice.

// A 16-bit field of a dialog's data record (check boxes, radio buttons),
// little-endian as the controls exchange it.
struct TWordField {
    std::uint8_t Bytes[2] = {0, 0};
    std::uint16_t Get() const { return static_cast<std::uint16_t>(Bytes[0] | (Bytes[1] << 8)); }
    void Set(std::uint16_t v) {
        Bytes[0] = static_cast<std::uint8_t>(v & 0xFF);
        Bytes[1] = static_cast<std::uint8_t>(v >> 8);
    }
};
static_assert(sizeof(TWordField) == 2);

// Runs a report's options dialog modally on the desktop, filled from data
// and read back into it unless it is cancelled; false when cancelled.
bool RunReportDialog(TDialog* dialog, void* data);

// A date of the journal's and the account report's range on row y of their
// dialog: the line for the collection's fiscal year, its label at the left
// and its history of receipt dates.
TDateInputLine* InsertReportDate(TGroup& dialog, int y, std::string_view label,
                                 const TDataCollection& collection);

// The printer choice of every report dialog, with its label above it: the
// three ports and, with screen, "Screen" below them (ScreenChoice), for
// which bounds must be four rows high.
void InsertPrinterChoice(TGroup& dialog, const TRect& bounds, bool screen = true);
