#include "database/register_database.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "database/list_dialog.h"
#include "streams/registry.h"

// One line for each storable type of the database; a new type adds its record here.
bool RegisterDatabase() {
    bool ok = true;
    ok = RegisterTypeOnce(RDataCollection) && ok;
    ok = RegisterTypeOnce(RForm) && ok;
    ok = RegisterListDialogs() && ok;
    return ok;
}
