/*
 * Builds a dialog whose buttons reach the display by broadcast, so neither side holds a pointer to
 * the other.
 */
#include "accessories/calculator.h"

#include "accessories/calc_display.h"
#include "ids/stream_types.h"
#include "ui/controls/button.h"

// Character 27 (left arrow) is Backspace, 241 (±) changes the sign.
const char* const TCalculator::ButtonTitles[20] = {
    "C", "\x1B", "%", "\xF1", //
    "7", "8",    "9", "/",    //
    "4", "5",    "6", "*",    //
    "1", "2",    "3", "-",    //
    "0", ".",    "=", "+",    //
};

TCalculator::TCalculator() : TDialog(TRect(5, 3, 29, 18), "Calculator") {
    Options |= ofFirstClick;
    for (int i = 0; i < 20; ++i) {
        // Cells are five columns by two rows: button 6, "9", has column 2 and row 1, so its corner
        // is (12, 6).
        const int x = 2 + 5 * (i % 4);
        const int y = 4 + 2 * (i / 4);
        auto* button =
            new TButton(TRect(x, y, x + 5, y + 2), ButtonTitles[i], cmCalcPress, bfBroadcast);
        button->Options &= static_cast<std::uint16_t>(~ofSelectable);
        Insert(button);
    }
    // At 18 columns wide, a full 15-character number still leaves room for its sign, drawn in
    // column 1.
    Insert(new TCalcDisplay(TRect(3, 2, 21, 3)));
}

const TStreamRec RCalculator{otCalculator, TCalculator::Build, "TCalculator"};

const TStreamRec* TCalculator::GetStreamRec() const { return &RCalculator; }

TObject* TCalculator::Build(TStream& s) { return new TCalculator(s); }
