#pragma once

#include "ui/menus/menu_view.h"

// A framed box with the items of a submenu, opened below its title. It
// sizes itself to its items and casts a shadow; it does not own its menu,
// which belongs to the item that opened it.
class TMenuBox : public TMenuView {
public:
    // Placed with its top left corner at bounds.A and moved back left or up
    // as far as it must to stay within bounds.B.
    TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent);

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
};
