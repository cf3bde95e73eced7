#pragma once

// Registers the receipt database's storable types for stream loading. Safe to call
// more than once; false when another record holds one of their numbers.
bool RegisterDatabase();
