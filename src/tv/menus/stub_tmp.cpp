// Temporary until the menus land.
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
void TStatusLine::Update() {}
