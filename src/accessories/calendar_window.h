#pragma once

#include "ui/views/window.h"

// The desk calendar: a cyan window that can be moved and closed, but not
// resized or zoomed, around a calendar view that fills its interior.
class TCalendarWindow : public TWindow {
public:
    TCalendarWindow();
    // Stored as a window; it has no fields of its own.
    explicit TCalendarWindow(TStream& s) : TWindow(s) {}

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RCalendarWindow;
