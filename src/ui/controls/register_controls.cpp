/*
 * Registers the stream record of each control listed here, so that streams can build these types
 * by their numbers. The result is true when every registration succeeded.
 */
#include "ui/controls/register_controls.h"

#include "streams/registry.h"
#include "ui/controls/button.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_viewer.h"
#include "ui/controls/radio_buttons.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/scroller.h"
#include "ui/controls/sorted_list_box.h"
#include "ui/controls/static_text.h"

// One line for each control; a new control adds its record here.
bool RegisterControls() {
    bool ok = true;
    // The call stands before && so that it runs even after a failure. Written the other way round,
    // the first refusal would skip the remaining controls.
    ok = RegisterTypeOnce(RStaticText) && ok;
    ok = RegisterTypeOnce(RLabel) && ok;
    ok = RegisterTypeOnce(RButton) && ok;
    ok = RegisterTypeOnce(RInputLine) && ok;
    ok = RegisterTypeOnce(RHistory) && ok;
    ok = RegisterTypeOnce(RRadioButtons) && ok;
    ok = RegisterTypeOnce(RCheckBoxes) && ok;
    ok = RegisterTypeOnce(RScrollBar) && ok;
    ok = RegisterTypeOnce(RScroller) && ok;
    ok = RegisterTypeOnce(RListViewer) && ok;
    ok = RegisterTypeOnce(RListBox) && ok;
    ok = RegisterTypeOnce(RSortedListBox) && ok;
    return ok;
}
