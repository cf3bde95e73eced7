#pragma once

#include "tv/menus/menu.h"
#include "tv/views/view.h"

// The common part of the menu bar and the menu boxes: walking the items,
// hot keys and shortcut keys, and the modal tracking that opens submenus.
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* menu = nullptr, TMenuView* parent = nullptr);

    std::uint16_t Execute() override;
    void HandleEvent(TEvent& event) override;
    std::uint16_t GetHelpCtx() override;
    const TPalette* GetPalette() const override;
    virtual TRect GetItemRect(TMenuItem* item);
    TMenuItem* FindItem(char ch);
    TMenuItem* HotKey(std::uint16_t keyCode);
    TMenuView* NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent);

    TMenuView* ParentMenu;
    TMenu* Menu;
    TMenuItem* Current = nullptr;
};
