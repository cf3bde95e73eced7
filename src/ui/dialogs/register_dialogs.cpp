/*
 * Passes RDialog to RegisterTypeOnce and returns whether that succeeded.
 */
#include "ui/dialogs/register_dialogs.h"

#include "streams/registry.h"
#include "ui/dialogs/dialog.h"

bool RegisterDialogs() {
    bool ok = true;
    ok = RegisterTypeOnce(RDialog) && ok;
    return ok;
}
