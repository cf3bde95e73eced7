#pragma once

// Registers the storable dialogs (TDialog) for stream loading. Safe to call
// more than once; false when another record holds one of their numbers.
bool RegisterDialogs();
