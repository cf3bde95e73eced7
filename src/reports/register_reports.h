#pragma once

#include "database/list_dialog.h"

// The three reports, for a list window to print from its receipts.
TListReports ListWindowReports();

// Registers the printer writer's type; safe to call more than once.
bool RegisterReports();
