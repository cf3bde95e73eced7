#pragma once

#include "ui/menus/menu.h"
#include "ui/views/view.h"

// The common part of the menu bar and the menu boxes: walking the items,
// hot keys and shortcut keys, and the modal tracking that opens submenus.
//
// Execute is the tracking loop of one menu level. A submenu runs as a box
// through its owner's ExecView, nested inside the loop of the level that
// opened it. Events that concern an outer level (Left and Right, an Alt
// letter of another title, the mouse over the bar, a command from the
// status line) end the box and are handed up to its parent, which handles
// them as if it had read them itself:
//
//   event in a box                        the box          its parent
//   Up, Down, Home, End, letters          moves            -
//   Enter, click on an item               chooses: ends    ends with the command
//   Esc                                   ends             stays, submenu closed
//   Left, Right, Alt letter of a title    hands up         moves, reopens
//   mouse over an outer level             hands up         follows the mouse
//   click outside every level             hands up         ends (the bar: leaves)
//   a command event, cmMenu               hands up         the bar leaves the menu
//
// While a menu is open the menu that tracks is the current view of its
// owner, so the owner's GetHelpCtx (the application's) reports the help
// context of the highlighted entry, and the status line follows it.
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* menu = nullptr, TMenuView* parent = nullptr);

    // Runs this level of the menu; the chosen command, or 0 when the menu
    // was left without one.
    std::uint16_t Execute() override;
    void HandleEvent(TEvent& event) override;
    // While open, the help context of the highlighted entry (the entry's
    // own, hcNoContext included); otherwise the view's own.
    std::uint16_t GetHelpCtx() override;
    const TPalette* GetPalette() const override;
    // The cells of an item, in this view's coordinates.
    virtual TRect GetItemRect(TMenuItem* item);
    // The entry of this menu whose hot letter is ch (either case), or nullptr.
    TMenuItem* FindItem(char ch);
    // The enabled command item of the whole tree below this menu whose
    // shortcut key is keyCode, or nullptr.
    TMenuItem* HotKey(std::uint16_t keyCode);
    // The box that shows a submenu; bounds.A is where it would like its top
    // left corner, bounds.B the limit it must stay within.
    virtual TMenuView* NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent);
    // Sets the Disabled flags of the tree from the current command set; true
    // when one of them changed.
    bool UpdateMenu();

    TMenuView* ParentMenu;
    TMenu* Menu;
    TMenuItem* Current = nullptr;

protected:
    // True while the view's Execute runs.
    bool IsOpen() const { return Open; }
    // The text colour (low byte) and shortcut colour (high byte) of an item.
    std::uint16_t ItemColors(const TMenuItem* item, bool selected) const;

private:
    enum class EAction : std::uint8_t { None, Open, Choose, Close, HandUp };

    // Opens the top menu from its owner's loop: makes it the owner's
    // current view, runs it over the first event (if any), hands the
    // command on, and gives the focus back.
    void Track(const TEvent* first);
    EAction MouseAction(const TEvent& event);
    EAction KeyAction(const TEvent& event, bool autoSelect);
    EAction MessageAction(const TEvent& event);
    std::uint16_t RunSubMenu();

    TMenuView* Root();
    bool Horizontal() const { return Size.Y == 1; }
    bool InChain(TPoint global) const;
    TMenuItem* ItemAt(TPoint local);
    TMenuItem* Step(TMenuItem* from, bool forwards) const;
    TMenuItem* FirstEntry() const;
    TMenuItem* LastEntry() const;

    bool Open = false;
    // An event handed up by a submenu box, or the event that opened the
    // menu, to handle before reading the next one.
    TEvent Deferred;
    bool HasDeferred = false;
    // The command of a shortcut key pressed while the menu was open.
    std::uint16_t ShortcutCommand = 0;
    // The command event that ended the top menu, to dispatch after it closed.
    TEvent Leftover;
    bool HasLeftover = false;
    // The help context of the entry highlighted when a help command ended
    // the menu, reported while that command is dispatched.
    std::uint16_t HeldHelpCtx = 0;
    bool HelpHeld = false;
    bool HelpCaptured = false;
};
