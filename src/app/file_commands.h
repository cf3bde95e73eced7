#pragma once

// File, Open: the file dialog for "*.RCT", then the chosen data file in a
// list window, after every window on the desktop has closed.
void OpenListFile();
// File, Change directory: the change-directory dialog, which makes the
// chosen directory the current one.
void ChangeDirectory();
