#pragma once

#include "ui/views/window.h"

#include <cstdint>
#include <memory>

class THelpFile;

// The help window's eight colours, which the application adds to its palette
// as entries 64 to 71 in each screen mode: frame passive, frame active, frame
// icons, scroll bar page, scroll bar controls, normal text, cross reference
// and selected cross reference.
inline constexpr std::uint8_t CHelpColor[8] = {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
inline constexpr std::uint8_t CHelpBlackWhite[8] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
inline constexpr std::uint8_t CHelpMonochrome[8] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};

// The standard application palette of a screen mode (apColor,
// apBlackWhite, apMonochrome) with the help colours after it: 71 entries.
TPalette AppPaletteWithHelp(int mode);

// A window of 50 by 18, centred in its owner, that shows a help file through
// a viewer with both scroll bars. The window owns the file through the viewer.
class THelpWindow : public TWindow {
public:
    THelpWindow(std::unique_ptr<THelpFile> helpFile, int context);

    const TPalette* GetPalette() const override;
};
