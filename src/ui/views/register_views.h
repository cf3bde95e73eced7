#pragma once

// Registers the storable views (TView, TFrame, TGroup, TWindow) for stream
// loading. Safe to call more than once; false when another record holds one of
// their numbers.
bool RegisterViews();
