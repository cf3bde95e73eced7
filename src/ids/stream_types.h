#pragma once

#include <cstdint>

// The program's own stream type numbers, from 10000 up; the framework's
// are below them. Each stands inside stored files, so a number once given
// never changes.

// Stream type numbers of the help file's records. They stand inside every help
// file, so a number once given never changes.
enum : std::uint16_t {
    otHelpTopic = 10000,
    otHelpIndex = 10001,
};

// Stream type numbers of the desk accessories. They are part of the stored
// layout of a calculator or calendar, so a number once given never changes.
enum : std::uint16_t {
    otCalendarView = 10020,
    otCalendarWindow = 10021,
    otCalcDisplay = 10040,
    otCalculator = 10041,
};

// Stream type numbers of the receipt database's storable types. They stand inside
// data files, so a number once given never changes.
enum : std::uint16_t {
    otDataCollection = 10050,
    otForm = 10070,
    otListKeyBox = 10150,
    otListDialog = 10151,
};

// Stream type numbers of the validated input lines. They stand inside every
// stored receipt form, so a number once given never changes.
enum : std::uint16_t {
    otKeyInputLine = 10060,
    otNumInputLine = 10061,
    otDateInputLine = 10062,
    otDollarInputLine = 10063,
    otRightInputLine = 10064,
};
