/*
 * Builds the help window around a viewer and supplies its colours. The window's palette points at
 * application entries 64 to 71, which AppPaletteWithHelp fills, so the two have to change
 * together.
 */
#include "help/help_window.h"

#include "help/help_viewer.h"
#include "helpfile/help_file.h"
#include "streams/stream.h"
#include "ui/controls/scroll_bar.h"

#include <utility>
#include <vector>

namespace {

// Entries 64 to 71 of the application palette, the help colours.
const TPalette HelpWindowPalette{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};

} // namespace

THelpWindow::THelpWindow(std::unique_ptr<THelpFile> helpFile, int context)
    : TWindow(TRect(0, 0, 50, 18), "Help", wnNoNumber) {
    Options |= ofCentered;
    Flags = wfMove | wfGrow | wfZoom | wfClose;
    TRect r = GetExtent();
    // Leaves two columns free on each side and one row above and below: 50 by 18 gives a viewer of
    // 46 by 16.
    r.Grow(-2, -1);
    TScrollBar* hBar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* vBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Insert(new THelpViewer(r, hBar, vBar, std::move(helpFile), context));
}

const TPalette* THelpWindow::GetPalette() const { return &HelpWindowPalette; }

TPalette AppPaletteWithHelp(int mode) {
    std::vector<std::uint8_t> bytes = StandardAppPalette(mode).Data();
    const std::uint8_t* help = mode == apColor        ? CHelpColor
                               : mode == apBlackWhite ? CHelpBlackWhite
                                                      : CHelpMonochrome;
    // Appending puts the help colours at entry 64 only because the standard palette has 63
    // entries.
    bytes.insert(bytes.end(), help, help + 8);
    return TPalette(std::move(bytes));
}
