#include "ui/views/view_root.h"

#include <algorithm>

TViewRoot* ViewRoot = nullptr;

TViewRoot::TViewRoot(const TRect& bounds) : TGroup(bounds) {
    ViewRoot = this;
    ScreenBuf.Resize(Size);
}

TViewRoot::~TViewRoot() {
    Deferred.clear();
    if (ViewRoot == this)
        ViewRoot = nullptr;
}

void TViewRoot::DeferDestroy(std::unique_ptr<TView> view, int level) {
    if (view)
        Deferred.emplace_back(level < 0 ? Depth : std::min(level, Depth), std::move(view));
}

bool TViewRoot::IsDeferred(const TView* view) const {
    return std::any_of(Deferred.begin(), Deferred.end(),
                       [view](const auto& d) { return d.second.get() == view; });
}

void TViewRoot::DestroyDeferred() {
    // Views of this loop level or deeper are no longer running any handler;
    // those of outer levels wait for their own loop.
    for (std::size_t i = 0; i < Deferred.size();) {
        if (Deferred[i].first >= Depth) {
            std::unique_ptr<TView> v = std::move(Deferred[i].second);
            Deferred.erase(Deferred.begin() + static_cast<std::ptrdiff_t>(i));
            v.reset();
        } else {
            ++i;
        }
    }
}
