#pragma once

// Registers the storable controls for stream loading. Safe to call more than
// once; false when another record holds one of their numbers.
bool RegisterControls();
