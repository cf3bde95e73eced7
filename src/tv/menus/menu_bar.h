#pragma once

#include "tv/menus/menu_view.h"

// The top line of the screen with the titles of the submenus.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* menu);
    ~TMenuBar() override;

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
};
