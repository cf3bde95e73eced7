/*
 * Builds and frees the tree of menu items: builder calls nest, so each receives the finished rest
 * of its list, and deleting a menu or the head item of a list frees everything below it.
 */
#include "ui/menus/menu.h"

#include <cctype>

TMenuItem::TMenuItem(std::string_view name, std::uint16_t command, std::uint16_t keyCode,
                     std::uint16_t helpCtx, std::string_view param, TMenuItem* next)
    : Next(next), Name(name), Command(command), KeyCode(keyCode), HelpCtx(helpCtx), Param(param) {}

TMenuItem::TMenuItem(std::string_view name, std::uint16_t keyCode, TMenu* subMenu,
                     std::uint16_t helpCtx, TMenuItem* next)
    : Next(next), Name(name), KeyCode(keyCode), HelpCtx(helpCtx), SubMenu(subMenu) {}

TMenuItem::~TMenuItem() {
    delete SubMenu;
    // The rest of the list goes one item at a time, so a long list does not
    // recurse as deep as it is long.
    TMenuItem* p = Next;
    while (p) {
        TMenuItem* next = p->Next;
        // Cut the link before the delete: the destructor of p would otherwise walk and free the
        // items this loop still has to visit.
        p->Next = nullptr;
        delete p;
        p = next;
    }
}

char TMenuItem::HotChar() const {
    const std::size_t p = Name.find('~');
    // No mark, a mark as the last character or an empty pair gives 0. In "E~x~it" the mark is at
    // 1, so the result is 'X'.
    if (p == std::string::npos || p + 1 >= Name.size() || Name[p + 1] == '~')
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Name[p + 1])));
}

TMenu::~TMenu() { delete Items; }

TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next) {
    return new TMenuItem(name, command, keyCode, helpCtx, param, next);
}

TMenuItem* NewLine(TMenuItem* next) { return new TMenuItem("", 0, 0, 0, "", next); }

TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next) {
    return new TMenuItem(name, 0, subMenu, helpCtx, next);
}

TMenu* NewMenu(TMenuItem* items) { return new TMenu(items); }
