#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TMenu;

// One entry of a menu: a command item, a separator line (empty name, no
// command) or a submenu. Items form a list through Next. A list belongs to
// its first item: an item owns its submenu and the items after it, so a
// whole tree is freed by deleting its head.
struct TMenuItem {
    TMenuItem(std::string_view name, std::uint16_t command, std::uint16_t keyCode,
              std::uint16_t helpCtx, std::string_view param, TMenuItem* next = nullptr);
    TMenuItem(std::string_view name, std::uint16_t keyCode, TMenu* subMenu, std::uint16_t helpCtx,
              TMenuItem* next = nullptr);
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    bool IsLine() const { return Name.empty(); }
    // The upper-case character between the ~ marks of the name, or 0.
    char HotChar() const;

    TMenuItem* Next = nullptr;
    std::string Name; // with ~ around the hot key; empty for a separator line
    std::uint16_t Command = 0;
    bool Disabled = false;
    std::uint16_t KeyCode = 0;
    std::uint16_t HelpCtx = 0;
    std::string Param; // the key text shown beside the item
    TMenu* SubMenu = nullptr;
};

// A list of items; Default is the entry highlighted when the menu opens,
// which follows the last choice.
struct TMenu {
    explicit TMenu(TMenuItem* items = nullptr) : Items(items), Default(items) {}
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* Items;
    TMenuItem* Default;
};

// Builders in the framework's style: each takes the rest of the list.
TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next);
TMenuItem* NewLine(TMenuItem* next);
TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next);
TMenu* NewMenu(TMenuItem* items);
