/*
 * Registers the stream records of the basic views, trying each one even when an earlier
 * registration failed.
 */
#include "tv/views/register_views.h"

#include "tv/objects/registry.h"
#include "tv/views/frame.h"
#include "tv/views/group.h"
#include "tv/views/view.h"
#include "tv/views/window.h"

bool RegisterViews() {
    bool ok = true;
    ok = RegisterTypeOnce(RView) && ok;
    ok = RegisterTypeOnce(RFrame) && ok;
    ok = RegisterTypeOnce(RGroup) && ok;
    ok = RegisterTypeOnce(RWindow) && ok;
    return ok;
}
