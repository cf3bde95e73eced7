#pragma once

#include "ui/menus/menu_view.h"

// The top line of the screen with the titles of the submenus. It owns its
// menu tree. As a pre-process view it sees every key before the focused
// view: F10 (or the command cmMenu) and Alt with a title's hot letter open
// the menu, and the shortcut keys of enabled items give their commands
// while the menu is closed.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* menu);
    ~TMenuBar() override;

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
};
