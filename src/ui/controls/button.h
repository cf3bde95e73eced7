#pragma once

#include "ui/views/view.h"

#include <string>
#include <string_view>

enum : std::uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,   // pressed by Enter wherever the focus is
    bfLeftJust = 0x02,  // title at the left instead of centred
    bfBroadcast = 0x04, // pressing broadcasts the command to the owner
    bfGrabFocus = 0x08, // a click also takes the focus
};

// A push button with a shadow. Pressing it sends its command; it is disabled
// while that command is.
//
// Ways to press it:
//   Space or Enter         while it has the focus
//   Alt with its hot key   always
//   its hot key alone      when the focused control left the key alone
//   a click                button down and up over it
//   cmDefault broadcast    while it is the default (Enter in a dialog)
class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);
    // Stored after the view's fields: Title, Command (u16), Flags (u8).
    // AmDefault follows from Flags, and sfDisabled from whether the command
    // is enabled now, as for a newly built button.
    explicit TButton(TStream& s);

    std::string Title;
    std::uint16_t Command;
    std::uint8_t Flags;
    // Shown and pressed as the default: a default button that no other
    // button has taken the part from, or a focused button.
    bool AmDefault;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    const TPalette* GetPalette() const override;
    virtual void Press();

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

protected:
    // Draws the button raised, or pushed in (moved right onto its shadow).
    void DrawState(bool down);

private:
    // The part that takes clicks: all but the shadow.
    TRect Face() const;
    void MakeDefault(bool enable);
    void TrackMouse(TEvent& event);

    bool Down = false;
};

extern const TStreamRec RButton;
