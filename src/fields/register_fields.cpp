/*
 * Enters the five input lines' records in the stream registry, each pairing a type number with its
 * Build function.
 */
#include "fields/register_fields.h"

#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/key_input_line.h"
#include "fields/num_input_line.h"
#include "fields/right_input_line.h"
#include "streams/registry.h"

bool RegisterFields() {
    bool ok = true;
    // The call stands before ok, so one failure does not skip the registrations after it.
    ok = RegisterTypeOnce(RKeyInputLine) && ok;
    ok = RegisterTypeOnce(RNumInputLine) && ok;
    ok = RegisterTypeOnce(RDateInputLine) && ok;
    ok = RegisterTypeOnce(RDollarInputLine) && ok;
    ok = RegisterTypeOnce(RRightInputLine) && ok;
    return ok;
}
