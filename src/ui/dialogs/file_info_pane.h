#pragma once

#include "ui/dialogs/file_collection.h"
#include "ui/views/view.h"

#include <optional>

// Two lines under a file list about its focused entry: its full path, then
// its name, its size (or "Directory") and the date and time of its last
// change. It follows the cmFileFocused broadcasts and keeps its own copy of
// the entry, so the list may change under it.
class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);

    std::optional<TSearchRec> Entry;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
};
