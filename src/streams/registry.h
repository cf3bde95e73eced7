#pragma once

#include "streams/object.h"

#include <cstdint>

// The table of storable types, from stream type number to registration record.
// Records are static objects of their modules; the table keeps pointers to them.

// Adds rec to the table. Returns false, and leaves the table as it was, when the
// number is 0 (the null object), when rec has no Build function, or when the number is
// already registered (even to the same record). Nothing else reports the refusal:
// a registration procedure that must not fail checks the result.
bool RegisterType(const TStreamRec& rec);

// Registers rec unless it is registered already: true when rec is then the record
// of its number, false when the number is 0, rec has no Build function, or another
// record holds the number. For registration procedures that may run more than once.
bool RegisterTypeOnce(const TStreamRec& rec);

// The record registered under objType, or nullptr.
const TStreamRec* FindStreamRec(std::uint16_t objType);
