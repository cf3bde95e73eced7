#pragma once

#include <string>

// Where the program keeps its settings between runs, from the environment:
// TILLWRT_CONFIG names the file itself, and set but empty turns the settings
// file off; otherwise it is tillwrt/settings in $XDG_CONFIG_HOME, or in
// $HOME/.config when that is unset, empty or not absolute. An empty text:
// no settings file (turned off, or no absolute HOME to put it in). A
// relative TILLWRT_CONFIG is taken from the current directory.
std::string SettingsPath();

// The same rule over the values given, nullptr for a variable not set.
std::string SettingsPath(const char* config, const char* xdgConfigHome, const char* home);
