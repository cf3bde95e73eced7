#pragma once

#include "ui/views/view.h"

#include <cstdint>
#include <string>
#include <string_view>

// A key of the status line: shown with its text (with ~ around the key
// name), or, with an empty text, a key the status line handles unseen. An
// item owns the items after it.
struct TStatusItem {
    TStatusItem(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                TStatusItem* next = nullptr);
    ~TStatusItem();
    TStatusItem(const TStatusItem&) = delete;
    TStatusItem& operator=(const TStatusItem&) = delete;

    TStatusItem* Next;
    std::string Text;
    std::uint16_t KeyCode;
    std::uint16_t Command;
};

// The keys in force while the focused view's help context lies in Min..Max.
// A definition owns its items and the definitions after it.
struct TStatusDef {
    TStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
               TStatusDef* next = nullptr);
    ~TStatusDef();
    TStatusDef(const TStatusDef&) = delete;
    TStatusDef& operator=(const TStatusDef&) = delete;

    TStatusDef* Next;
    std::uint16_t Min;
    std::uint16_t Max;
    TStatusItem* Items;
};

TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next);
TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next);

// The bottom line: the keys of the first definition whose range holds the
// help context of the focused view. Owns its definitions.
//
// The program hands it every key and every left press over it before the
// normal dispatch. A key of an item whose command is enabled becomes that
// command in place, so the rest of the program sees a command event; a
// press and release over a shown item does the same. Items whose command is
// disabled are dimmed and do nothing. An item that does not fit whole on the
// line is not shown; its key still works.
class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef* defs);
    ~TStatusLine() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    // A hint shown after the keys, behind a bar, for a help context; none by
    // default.
    virtual std::string Hint(std::uint16_t helpCtx);
    // Chooses the definition for the help context of the modal view (the
    // application), redrawing when the context changed. Called while the
    // program is idle.
    void Update();

    TStatusDef* Defs;
    TStatusItem* Items = nullptr;

private:
    void FindItems();
    TStatusItem* ItemMouseIsIn(TPoint mouse);
    void DrawSelect(TStatusItem* selected);
    std::uint16_t HelpContext = hcNoContext;
    TStatusItem* Selected = nullptr;
};
