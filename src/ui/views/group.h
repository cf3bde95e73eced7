#pragma once

#include "ui/views/view.h"

#include <functional>
#include <memory>
#include <vector>

enum TPhase : std::uint8_t { phFocused, phPreProcess, phPostProcess };
enum TSelectMode : std::uint8_t { NormalSelect, EnterSelect, LeaveSelect };

// A view made of views. The group owns its subviews, kept in Z-order from the
// back (first inserted) to the front; insertion order is also the Tab order.
//
// Stored layout (what a data file's form depends on; integers little-endian,
// texts a length byte and the characters, a peer reference a u16 that is 0
// for none or the peer's place among its group's subviews plus one). Every
// view: Origin, Size and Cursor as s16 pairs (x, y), GrowMode and DragMode
// as u8, HelpCtx, State (without sfRunStateMask) and Options and EventMask as
// u16. A group then adds: a u16 count (at most MaxStoredViews), each subview
// from the back to the front as Put writes it, and its Current as a peer
// reference. A window adds: Flags u8, ZoomRect as four s16 (A.X, A.Y, B.X,
// B.Y), Number s16, Palette u8, Title text, and its Frame as a reference to
// its own subviews in the same encoding. A dialog and a frame add nothing.
class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    // Reads the subviews back in their order without centring or selecting
    // them, then Current. A subview that fails to load, or damage anywhere,
    // leaves the stream in error (Get then destroys the group).
    explicit TGroup(TStream& s);
    ~TGroup() override;

    // More subviews than any screen holds are damage, not a group.
    static constexpr int MaxStoredViews = 1024;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

    TView* Current = nullptr;
    TPhase Phase = phFocused;
    std::uint16_t EndState = 0;

    // Adopts the view and puts it in front of the others.
    void Insert(TView* view);
    void Insert(std::unique_ptr<TView> view) { Insert(view.release()); }
    // Adopts the view and puts it directly behind target (in front of all when
    // target is null).
    void InsertBefore(TView* view, TView* target);
    // Takes the view out of the group and gives it back to the caller.
    std::unique_ptr<TView> Remove(TView* view);

    // The subviews from the back to the front.
    const std::vector<std::unique_ptr<TView>>& Subviews() const { return Views; }
    int IndexOf(const TView* view) const;
    TView* At(int index) const;
    int Count() const { return static_cast<int>(Views.size()); }
    TView* First() const; // the frontmost, or nullptr
    TView* Last() const;  // the backmost, or nullptr

    // Calls f for each subview, from the back to the front; subviews removed
    // during the walk are skipped.
    void ForEach(const std::function<void(TView*)>& f);
    // The first subview, from the front to the back, for which f is true.
    TView* FirstThat(const std::function<bool(TView*)>& f) const;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    bool Valid(std::uint16_t command) override;
    std::uint16_t GetHelpCtx() override;
    void ChangeBounds(const TRect& bounds) override;
    void Awaken() override;
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    virtual void EventError(TEvent& event);

    // Runs view modally until it ends, inserting it for that time if it has no
    // owner; the caller keeps ownership of a view it inserted that way.
    std::uint16_t ExecView(TView* view);

    void SelectNext(bool forwards);
    void SetCurrent(TView* view, TSelectMode mode);
    // Selects the first selectable subview in Tab order.
    void SelectFirst();
    void Lock() { ++LockFlag; }
    void Unlock() {
        if (LockFlag > 0 && --LockFlag == 0)
            DrawView();
    }
    void Redraw() { DrawView(); }
    // Makes another view current when the current one can no longer be.
    void ResetCurrent();
    // Moves view directly in front of target, or to the back for a null target.
    void MoveInZ(TView* view, TView* target);

protected:
    // A group's reference to one of its own subviews (a window's frame),
    // written once the subviews are: 0 for none, else the place plus one.
    void PutSubviewRef(TStream& s, const TView* view) const;
    // Reads such a reference; nullptr for none, and nullptr with a
    // stReadError for a place that holds no subview.
    TView* GetSubviewRef(TStream& s) const;

private:
    std::vector<std::unique_ptr<TView>> Views;
    int LockFlag = 0;

    TView* FindNext(bool forwards) const;
    void FocusView(TView* view, bool enable);
    void SelectView(TView* view, bool enable);
    void DoHandleEvent(TView* view, TEvent& event);
};

extern const TStreamRec RGroup;
