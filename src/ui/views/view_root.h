#pragma once

#include "ui/views/group.h"
#include "ui/views/screen_buffer.h"

#include <memory>
#include <utility>
#include <vector>

class TViewRoot;

// The root of the view tree while one exists: the program, which sits in a
// layer above the views.
extern TViewRoot* ViewRoot;

// What the views need of the root of their tree without knowing the program:
// the screen image they draw into, destruction deferred until no handler of
// the view can still run, the depth of modal loops, the group in which modal
// boxes run, and the report of memory that ran out.
class TViewRoot : public TGroup {
public:
    explicit TViewRoot(const TRect& bounds);
    ~TViewRoot() override;

    // The screen image, for views that draw into it.
    TScreenBuffer& Screen() { return ScreenBuf; }

    // Keeps the view until the loop of the given level (the current one for
    // -1) or an outer loop fetches its next event, when none of the view's
    // handlers can still be running.
    void DeferDestroy(std::unique_ptr<TView> view, int level = -1);
    bool IsDeferred(const TView* view) const;

    virtual void OutOfMemory() {}
    // The group that message boxes and other modal dialogs run in.
    virtual TGroup* ModalHost() { return this; }

protected:
    friend class TGroup;

    // Destroys the deferred views of this loop level and deeper.
    void DestroyDeferred();
    // Destroys every deferred view, for the end of the root.
    void DropDeferred() { Deferred.clear(); }

    TScreenBuffer ScreenBuf;
    int Depth = 0; // modal loops running

private:
    std::vector<std::pair<int, std::unique_ptr<TView>>> Deferred;
};
