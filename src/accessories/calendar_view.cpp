/*
 * Works out weekdays and draws one month as a grid with today marked. Both constructors settle
 * Year and Month, and take today's date through ReadToday. A click or key reaches HandleEvent,
 * which steps the month with NextMonth or PrevMonth and redraws, and Draw computes the whole grid
 * afresh from those fields. Month has to stay within 1 to 12, because Draw indexes the tables with
 * Month - 1. Store and the stream constructor mirror each other field by field.
 */
#include "accessories/calendar_view.h"

#include "ids/stream_types.h"
#include "platform/clock.h"
#include "streams/stream.h"
#include "util/decimal.h"

#include <string>

namespace {

// The calendar's own table: February gets its extra day in every year
// divisible by 4, 1900 and 2100 too.
constexpr std::uint8_t DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Each name padded to 10 columns, so that the year always starts in the
// same column.
constexpr const char* MonthStr[12] = {"January   ", "February  ", "March     ", "April     ",
                                      "May       ", "June      ", "July      ", "August    ",
                                      "September ", "October   ", "November  ", "December  "};

// Colours 6 and 7 of the window's palette.
constexpr std::uint8_t NormalColor = 6;
constexpr std::uint8_t TodayColor = 7;

// The title takes columns 0 to 13 (a 10-column name and a four-digit year) and a blank, which puts
// the triangles at 15 and 18. Change the title's spacing in Draw and these together.
constexpr int UpColumn = 15;
constexpr int DownColumn = 18;
constexpr int Weeks = 6;
constexpr int CellWidth = 3;

} // namespace

int CalendarWeekday(int day, int month, int year) {
    // March counts as month 1, so that February, with its leap day, ends
    // the year before.
    auto d = static_cast<std::int16_t>(day);
    auto m = static_cast<std::int16_t>(month);
    auto y = static_cast<std::int16_t>(year);
    if (m < 3) {
        m = static_cast<std::int16_t>(m + 10);
        y = static_cast<std::int16_t>(y - 1);
    } else {
        m = static_cast<std::int16_t>(m - 2);
    }
    // 15 July 1992 gives m = 5, c = 19 and r = 92: 12 + 15 + 92 + 23 + 4 - 38 = 108, and 108 % 7 =
    // 3, a Wednesday.
    const int c = y / 100;
    const int r = y % 100;
    int w = ((26 * m - 2) / 10 + d + r + r / 4 + c / 4 - 2 * c) % 7;
    // C++ keeps the sign in %: 1 March 2000 sums to -32, which leaves -4, and adding 7 gives 3.
    if (w < 0)
        w += 7;
    return w;
}

TCalendarView::TCalendarView(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask |= evMouseAuto;
    ReadToday();
    Year = CurYear;
    Month = CurMonth;
}

const TStreamRec RCalendarView{otCalendarView, TCalendarView::Build, "TCalendarView"};

TCalendarView::TCalendarView(TStream& s) : TView(s) {
    Year = s.ReadU16();
    Month = s.ReadU16();
    ReadToday();
    // A stored month out of range is replaced as well as reported, since Draw would index outside
    // its tables with it.
    if (s.Status == stOk && (Month < 1 || Month > 12)) {
        Month = 1;
        s.Error(stReadError, 0);
    }
}

const TStreamRec* TCalendarView::GetStreamRec() const { return &RCalendarView; }

void TCalendarView::Store(TStream& s) const {
    TView::Store(s);
    s.WriteU16(Year);
    s.WriteU16(Month);
}

TObject* TCalendarView::Build(TStream& s) { return new TCalendarView(s); }

void TCalendarView::ReadToday() {
    const TClockDate today = GetDate();
    CurYear = today.Year;
    CurMonth = today.Month;
    CurDay = today.Day;
}

void TCalendarView::NextMonth() {
    if (++Month > 12) {
        Month = 1;
        ++Year;
    }
}

void TCalendarView::PrevMonth() {
    // Month is unsigned, and from January it reaches 0, not below, so the test catches it before
    // it can wrap.
    if (--Month < 1) {
        Month = 12;
        --Year;
    }
}

void TCalendarView::Draw() {
    const std::uint8_t normal = MapColor(NormalColor);
    const std::uint8_t today = MapColor(TodayColor);
    const int first = CalendarWeekday(1, Month, Year);
    Days = DaysInMonth[Month - 1];
    if (Month == 2 && Year % 4 == 0)
        ++Days;

    TDrawBuffer b;
    b.MoveChar(0, ' ', normal, Size.X);
    std::string title = MonthStr[Month - 1];
    title += IntStr(Year, 4).View();
    title += " \x1E  \x1F"; // the up and the down triangle
    b.MoveStr(0, title, normal);
    WriteLine(0, 0, Size.X, 1, b);

    b.MoveChar(0, ' ', normal, Size.X);
    b.MoveStr(0, "Su Mo Tu We Th Fr Sa", normal);
    WriteLine(0, 1, Size.X, 1, b);

    // The first cell stands for the Sunday on or before the first of the
    // month.
    int day = 1 - first;
    // July 1992 begins on a Wednesday (3), so day starts at -2 and the 1 lands in column 9. At
    // most 6 + 31 = 37 of the 42 cells are needed.
    for (int week = 0; week < Weeks; ++week) {
        b.MoveChar(0, ' ', normal, Size.X);
        for (int k = 0; k < 7; ++k, ++day) {
            if (day < 1 || day > Days)
                continue;
            const bool isToday = Year == CurYear && Month == CurMonth && day == CurDay;
            b.MoveStr(CellWidth * k, IntStr(day, 2), isToday ? today : normal);
        }
        WriteLine(0, 2 + week, Size.X, 1, b);
    }
    if (Size.Y > 2 + Weeks) {
        b.MoveChar(0, ' ', normal, Size.X);
        WriteLine(0, 2 + Weeks, Size.X, Size.Y - 2 - Weeks, b);
    }
}

void TCalendarView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The events pass on whether they changed the month or not.
    if (!(State & sfSelected))
        return;
    if (event.What & (evMouseDown | evMouseAuto)) {
        const TPoint p = MakeLocal(event.Where);
        if (p.Y != 0)
            return;
        if (p.X == UpColumn) {
            NextMonth();
            DrawView();
        } else if (p.X == DownColumn) {
            PrevMonth();
            DrawView();
        }
    } else if (event.What == evKeyDown) {
        if (event.CharCode() == '+' || event.KeyCode == kbDown)
            NextMonth();
        else if (event.CharCode() == '-' || event.KeyCode == kbUp)
            PrevMonth();
        DrawView();
    }
}
