#pragma once

// Register the desk accessories' views for stream loading. Safe to call more
// than once; false when another record holds one of their numbers.
bool RegisterCalendar();
bool RegisterCalc();
