/*
 * Registers the stream records of the controls, so that TStream::Get can build them from their
 * type numbers.
 */
#include "tv/controls/register_controls.h"

#include "tv/controls/button.h"
#include "tv/controls/check_boxes.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/list_box.h"
#include "tv/controls/list_viewer.h"
#include "tv/controls/radio_buttons.h"
#include "tv/controls/scroll_bar.h"
#include "tv/controls/scroller.h"
#include "tv/controls/sorted_list_box.h"
#include "tv/controls/static_text.h"
#include "tv/objects/registry.h"

// One line for each control; a new control adds its record here.
bool RegisterControls() {
    bool ok = true;
    // The call stands before the && so that it runs even after an earlier failure. With ok first,
    // one false would skip the remaining registrations; this way they are all tried and the result
    // still reports the failure.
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
