/*
 * Keeps the current driver in one pointer, null until set and not owned.
 */
#include "ui/core/driver.h"

namespace {
TDriver* CurrentDriver = nullptr;
}

TDriver* GetDriver() { return CurrentDriver; }
void SetDriver(TDriver* d) { CurrentDriver = d; }
