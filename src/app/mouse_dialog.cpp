/*
 * Tries out a double-click interval while it is being chosen. A change of the bar arrives as a
 * broadcast and is copied into the global DoubleDelay, whose earlier value the constructor keeps
 * for a cancel. The reverse box changes nothing here; its value leaves through the dialog's data
 * record.
 */
#include "app/mouse_dialog.h"

#include "app/click_tester.h"
#include "ui/controls/button.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/event_queue.h"

TMouseDialog::TMouseDialog()
    : TDialog(TRect(0, 0, 34, 12), "Mouse options"), OldDelay(DoubleDelay) {
    Options |= ofCentered;

    MouseScrollBar = new TScrollBar(TRect(3, 4, 30, 5));
    MouseScrollBar->SetParams(DoubleDelay, MinDoubleDelay, MaxDoubleDelay, MaxDoubleDelay, 1);
    // Without this flag the bar could not take the focus that Select gives it below.
    MouseScrollBar->Options |= ofSelectable;
    Insert(MouseScrollBar);
    Insert(new TLabel(TRect(2, 2, 21, 3), "~M~ouse double click", MouseScrollBar));
    // The bar lies under the words: the left end is the shortest interval.
    Insert(new TClickTester(TRect(3, 3, 30, 4), "Fast       Medium      Slow"));
    Insert(new TCheckBoxes(TRect(3, 6, 30, 7), {"~R~everse mouse buttons"}));
    Insert(new TButton(TRect(9, 9, 19, 11), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(21, 9, 31, 11), "Cancel", cmCancel, bfNormal));
    MouseScrollBar->Select();
}

void TMouseDialog::HandleEvent(TEvent& event) {
    // Cancel, Esc and the close icon all end the dialog through cmCancel.
    if (event.What == evCommand && event.Command == cmCancel)
        DoubleDelay = OldDelay;
    // The speed is restored before this call because the base handler consumes cmCancel.
    TDialog::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged &&
        event.InfoPtr == MouseScrollBar) {
        DoubleDelay = static_cast<std::uint16_t>(MouseScrollBar->Value);
        ClearEvent(event);
    }
}
