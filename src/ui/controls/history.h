#pragma once

#include "ui/views/view.h"

#include <string_view>

class TInputLine;
class THistoryWindow;

// The small button at the right of an input line that opens the line's
// history. A click on it, or Down while its line has the focus, records the
// line's text and shows the history in a window under the line; the text
// picked there (Enter or a double click) replaces the line's text, all
// selected. When a button is pressed (the cmRecordHistory broadcast), the
// line's text is added to the history.
class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, std::uint16_t historyId);
    // Reads the line as a peer reference, then the history number.
    explicit THistory(TStream& s);

    // The input line the history serves; owned by the same group.
    TInputLine* Link;
    std::uint16_t HistoryId;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(std::string_view text);

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    // Where the window goes: under the line, or over it when the owner has
    // no room below.
    TRect WindowBounds() const;
    void Open();
};

extern const TStreamRec RHistory;
