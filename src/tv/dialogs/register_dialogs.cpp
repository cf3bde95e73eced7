/*
 * Registers the dialog's stream record, so that stored dialogs can be loaded.
 */
#include "tv/dialogs/register_dialogs.h"

#include "tv/dialogs/dialog.h"
#include "tv/objects/registry.h"

bool RegisterDialogs() {
    bool ok = true;
    ok = RegisterTypeOnce(RDialog) && ok;
    return ok;
}
