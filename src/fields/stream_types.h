#pragma once

#include <cstdint>

// Stream type numbers of the validated input lines. They stand inside every
// stored receipt form, so a number once given never changes.
enum : std::uint16_t {
    otKeyInputLine = 10060,
    otNumInputLine = 10061,
    otDateInputLine = 10062,
    otDollarInputLine = 10063,
    otRightInputLine = 10064,
};
