#pragma once

#include "ui/views/view.h"

#include <cstdint>

// The weekday of a date in the Gregorian calendar, 0 = Sunday to 6 =
// Saturday. The year is taken as a 16-bit signed number and divisions
// truncate, so that any year a calendar can hold gives an answer.
int CalendarWeekday(int day, int month, int year);

// One month on 20 columns by 8 rows: the month and year with the two
// stepping triangles, the weekday names, and six weeks of days with today
// marked. The triangles and the keys step through the months:
//   click or hold on the up triangle (column 15), "+" or Down   next month
//   click or hold on the down triangle (column 18), "-" or Up   previous month
class TCalendarView : public TView {
public:
    explicit TCalendarView(const TRect& bounds);
    // Stored after the view's fields: Year and Month (u16 each). Today's
    // date is read again, not stored. A month outside 1 to 12 is a
    // stReadError.
    explicit TCalendarView(TStream& s);

    std::uint16_t Year = 0;
    std::uint16_t Month = 1; // 1 to 12
    std::uint16_t Days = 0;  // of the month on show; set while drawing
    std::uint16_t CurYear = 0, CurMonth = 0, CurDay = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    void NextMonth();
    void PrevMonth();

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    void ReadToday();
};

extern const TStreamRec RCalendarView;
