#pragma once

// Registers the validated input lines for stream loading. Safe to call more
// than once; false when another record holds one of their numbers.
bool RegisterFields();
