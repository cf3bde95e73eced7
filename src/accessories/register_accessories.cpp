/*
 * Registers the stream records of the calendar and the calculator.
 */
#include "accessories/register_accessories.h"

#include "accessories/calc_display.h"
#include "accessories/calculator.h"
#include "accessories/calendar_view.h"
#include "accessories/calendar_window.h"
#include "streams/registry.h"

bool RegisterCalendar() {
    bool ok = RegisterTypeOnce(RCalendarView);
    // The call stands before && so that it runs even when the first one failed.
    ok = RegisterTypeOnce(RCalendarWindow) && ok;
    return ok;
}

bool RegisterCalc() {
    bool ok = RegisterTypeOnce(RCalcDisplay);
    ok = RegisterTypeOnce(RCalculator) && ok;
    return ok;
}
