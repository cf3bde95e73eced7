/*
 * Builds the calendar's window and its stream record.
 */
#include "accessories/calendar_window.h"

#include "accessories/calendar_view.h"
#include "ids/stream_types.h"

TCalendarWindow::TCalendarWindow() : TWindow(TRect(1, 1, 23, 11), "Calendar", wnNoNumber) {
    Flags &= static_cast<std::uint8_t>(~(wfGrow | wfZoom));
    GrowMode = 0;
    Palette = wpCyanWindow;
    // The window is 22 by 10; taking one cell off each side for the frame leaves the 20 by 8 that
    // the view draws.
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Insert(new TCalendarView(r));
}

const TStreamRec RCalendarWindow{otCalendarWindow, TCalendarWindow::Build, "TCalendarWindow"};

const TStreamRec* TCalendarWindow::GetStreamRec() const { return &RCalendarWindow; }

TObject* TCalendarWindow::Build(TStream& s) { return new TCalendarWindow(s); }
