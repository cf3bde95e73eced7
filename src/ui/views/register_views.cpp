#include "ui/views/register_views.h"

#include "streams/registry.h"
#include "ui/views/frame.h"
#include "ui/views/group.h"
#include "ui/views/view.h"
#include "ui/views/window.h"

bool RegisterViews() {
    bool ok = true;
    ok = RegisterTypeOnce(RView) && ok;
    ok = RegisterTypeOnce(RFrame) && ok;
    ok = RegisterTypeOnce(RGroup) && ok;
    ok = RegisterTypeOnce(RWindow) && ok;
    return ok;
}
