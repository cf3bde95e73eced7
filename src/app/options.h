#pragma once

#include "ui/dialogs/color_group.h"

#include <vector>

// Options, Colors: edits the colours of the palette in use; OK puts the
// edited palette in force, redraws everything and, when it changed, saves
// it to the settings file. Cancel changes nothing.
void EditColors();
// Options, Mouse: the double-click speed (changed live by the dialog) and
// the swapped buttons, kept on OK and saved when either changed.
void EditMouseOptions();

// The colour groups the colour dialog offers, each item naming its entry of
// the application palette.
std::vector<TColorGroup> AppColorGroups();
