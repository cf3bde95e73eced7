#pragma once

#include "streams/object.h"
#include "ui/core/command_set.h"
#include "ui/core/commands.h"
#include "ui/core/draw_buffer.h"
#include "ui/core/event.h"
#include "ui/core/geometry.h"
#include "ui/core/keys.h"
#include "ui/views/palette.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class TGroup;

// State flags.
enum : std::uint16_t {
    sfVisible = 0x001,
    sfCursorVis = 0x002,
    sfCursorIns = 0x004,
    sfShadow = 0x008,
    sfActive = 0x010,
    sfSelected = 0x020,
    sfFocused = 0x040,
    sfDragging = 0x080,
    sfDisabled = 0x100,
    sfModal = 0x200,
    sfDefault = 0x400,
    sfExposed = 0x800,
};

// Option flags.
enum : std::uint16_t {
    ofSelectable = 0x001,
    ofTopSelect = 0x002,
    ofFirstClick = 0x004,
    ofFramed = 0x008,
    ofPreProcess = 0x010,
    ofPostProcess = 0x020,
    ofBuffered = 0x040,
    ofTileable = 0x080,
    ofCenterX = 0x100,
    ofCenterY = 0x200,
    ofCentered = 0x300,
    ofValidate = 0x400,
};

// How a view follows its owner's size.
enum : std::uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

// How a view may be dragged.
enum : std::uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

enum : std::uint16_t {
    hcNoContext = 0,
    hcDragging = 1,
};

// The state bits that describe a running view (its focus, selection,
// activity, modal run, exposure and dragging): never stored, so a loaded
// view starts as a newly built one and gains them when it is inserted and
// selected.
constexpr std::uint16_t sfRunStateMask =
    sfActive | sfSelected | sfFocused | sfDragging | sfModal | sfExposed;

// The attribute shown for a colour that no palette maps.
constexpr std::uint8_t ErrorAttr = 0xCF;

// The base of everything on the screen. A view owns nothing on the screen but
// its own rectangle, draws only through the Write functions (clipped to itself
// and its owners), and gets events through HandleEvent.
class TView : public TObject {
public:
    explicit TView(const TRect& bounds);
    // Reads the fields Store writes. The bits of State that only describe
    // the view while it runs (sfRunStateMask) come back clear; a size that
    // is negative or wider than a draw buffer is a stReadError.
    explicit TView(TStream& s);
    ~TView() override;
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TGroup* Owner = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    std::uint8_t GrowMode = 0;
    std::uint8_t DragMode = dmLimitLoY;
    std::uint16_t HelpCtx = hcNoContext;
    std::uint16_t State = sfVisible;
    std::uint16_t Options = 0;
    std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

    // Drawing.
    virtual void Draw();
    // Asks for the view to be shown again; the screen is brought up to date
    // before the program next waits for input.
    void DrawView();
    bool Exposed() const;
    void WriteBuf(int x, int y, int w, int h, const TCell* buf);
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
        WriteBuf(x, y, w, h, buf.Data());
    }
    // Writes the same row of the buffer to each of h rows.
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteChar(int x, int y, std::uint8_t c, std::uint8_t color, int count);
    void WriteStr(int x, int y, std::string_view str, std::uint8_t color);

    // Colours: an index into this view's palette, mapped through each owner's
    // palette up to the application's, which gives the attribute.
    virtual const TPalette* GetPalette() const;
    std::uint8_t MapColor(std::uint8_t index) const;
    // Two colours at once: the low byte and the high byte of color.
    std::uint16_t GetColor(std::uint16_t color) const;

    // Events.
    virtual void HandleEvent(TEvent& event);
    void ClearEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    // True when an event waits; never waits itself.
    virtual bool EventAvail();
    // Reads events until one of the kinds in mask arrives (for mouse tracking);
    // returns false when a button-up ends the tracking.
    bool MouseEvent(TEvent& event, std::uint16_t mask);
    void KeyEvent(TEvent& event);
    bool MouseInView(TPoint global) const;
    bool ContainsMouse(const TEvent& event) const;
    TPoint MakeGlobal(TPoint local) const;
    TPoint MakeLocal(TPoint global) const;

    // Commands.
    static bool CommandEnabled(std::uint16_t command);
    static void EnableCommand(std::uint16_t command);
    static void DisableCommand(std::uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void GetCommands(TCommandSet& commands);
    static void SetCommands(const TCommandSet& commands);
    static bool CommandSetChanged;
    // Every command but the window commands, which a window enables while it
    // is selected: the set a program starts with.
    static TCommandSet InitialCommands();

    // Modal execution.
    virtual std::uint16_t Execute();
    virtual void EndModal(std::uint16_t command);
    TView* TopView();

    // State and validation.
    virtual void SetState(std::uint16_t state, bool enable);
    bool GetState(std::uint16_t state) const { return (State & state) == state; }
    virtual bool Valid(std::uint16_t command);
    virtual std::uint16_t GetHelpCtx();
    virtual void Awaken() {}

    // Data transfer with dialogs.
    virtual std::size_t DataSize();
    virtual void GetData(void* rec);
    virtual void SetData(const void* rec);

    // Geometry.
    TRect GetBounds() const;
    TRect GetExtent() const;
    // The part of the view that its owners let it draw, in its own coordinates.
    TRect GetClipRect() const;
    virtual void ChangeBounds(const TRect& bounds);
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    void SetBounds(const TRect& bounds);
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Focus and Z-order.
    void Select();
    // Selects the view after the current view of its owner agrees to lose
    // the focus; false when it refuses.
    bool Focus();
    void Show();
    void Hide();
    void MakeFirst();
    // Places this view directly in front of target; a null target sends it to
    // the back.
    void PutInFrontOf(TView* target);
    TView* NextView() const;
    TView* PrevView() const;

    // The cursor.
    void SetCursor(int x, int y);
    void ShowCursor() { SetState(sfCursorVis, true); }
    void HideCursor() { SetState(sfCursorVis, false); }
    void NormalCursor() { SetState(sfCursorIns, false); }
    void BlockCursor() { SetState(sfCursorIns, true); }

    // Removes the view from its owner and hands it to the program, which
    // destroys it once the current event has been dispatched. Safe to call
    // from inside the view's own handlers.
    static void Destroy(TView* view);

    // The view's origin on the screen and the part of the screen it may
    // draw on; false when the view is not on the screen.
    bool GlobalClip(TPoint& origin, TRect& clip) const;

    // Streams. A subclass that adds fields overrides all three; one that
    // does not is stored as its nearest storable base.
    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

protected:
    // The last word on the bounds CalcBounds gives, once the grow mode and
    // the size limits have had theirs; kept out of the reference bounds, so
    // an owner that grows back still gives the view its own bounds again.
    virtual void FitInOwner(TRect& bounds) const;

private:
    // What CalcBounds works from: the bounds the view had at a given size of
    // its owner, before any limit was applied. An owner that shrinks and
    // grows back so gives the view its own bounds again, however small it
    // was in between. Bounds set any other way (a move, a zoom) start a new
    // reference.
    TRect RefBounds;
    TPoint RefOwnerSize;
    TRect LastCalc;
    bool HasRef = false;
};

extern const TStreamRec RView;

// A point on a stream: two 16-bit signed numbers, x first.
TPoint ReadPoint(TStream& s);
void WritePoint(TStream& s, TPoint p);

// Sends an event to a view and returns the view that answered (cleared it),
// or nullptr.
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);
