#pragma once

#include "ui/views/view.h"

#include <string>
#include <string_view>

// A sample of a text attribute: the text centred on the middle row, every
// cell in the attribute itself rather than a palette colour.
class TColorDisplay : public TView {
public:
    TColorDisplay(const TRect& bounds, std::string_view text);

    std::string Text;
    std::uint8_t Attr = 0x07;

    void SetAttr(std::uint8_t attr);
    void Draw() override;
};
