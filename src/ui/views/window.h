#pragma once

#include "ui/views/group.h"

#include <string>
#include <string_view>

class TFrame;
class TScrollBar;

enum : std::uint8_t {
    wfMove = 0x01,
    wfGrow = 0x02,
    wfClose = 0x04,
    wfZoom = 0x08,
};

enum : std::int16_t { wnNoNumber = 0 };

enum : std::uint8_t {
    wpBlueWindow = 0,
    wpCyanWindow = 1,
    wpGrayWindow = 2,
};

// A movable, resizable window with a frame, on the desktop.
class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string_view title, std::int16_t number);
    // A stored Frame reference that names no frame is a stReadError.
    explicit TWindow(TStream& s);

    std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    std::int16_t Number;
    std::uint8_t Palette = wpBlueWindow;
    TFrame* Frame = nullptr;
    std::string Title;

    // Closes the window when it agrees (Valid with cmClose); the window is
    // destroyed once the current event has been dispatched.
    virtual void Close();
    virtual std::string GetTitle(int maxSize) const;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    const TPalette* GetPalette() const override;
    virtual void Zoom();
    // Inserts a scroll bar along the right side (sbVertical) or the bottom
    // (sbHorizontal) of the frame; with sbHandleKeyboard the bar also takes
    // the keys that the focused view leaves. The options are in scroll_bar.h.
    TScrollBar* StandardScrollBar(std::uint16_t options);

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

protected:
    // Once its owner is laid out again (the terminal was resized), the
    // window lies wholly on the owner where it fits; where it does not, its
    // top left corner is on the owner's.
    void FitInOwner(TRect& bounds) const override;
};

extern const TStreamRec RWindow;

// The smallest a window may be made.
inline constexpr TPoint MinWinSize{16, 6};
