/*
 * Runs the two option dialogs and carries their results into the running program, then into the
 * settings file. Both functions hand the dialog a local record, leave on cmCancel, apply the
 * result and save only what differs from before. Colours wait in that record until OK, whereas the
 * mouse speed already changes in the global while its dialog is open.
 */
#include "app/options.h"

#include "app/mouse_dialog.h"
#include "app/rcpt_app.h"
#include "ids/help_contexts.h"
#include "ui/core/event_queue.h"
#include "ui/dialogs/color_dialog.h"

#include <cstdint>

// The numbers are positions in the application palette, so they must move with its layout: menus
// use 2 to 7, the calendar 16 to 22, dialogs 33 to 61.
std::vector<TColorGroup> AppColorGroups() {
    // The desktop's colour is the passive dialog frame (32), not its own
    // background entry.
    return {
        ColorGroup("Desktop", {ColorItem("Color", 32)}),
        ColorGroup("Menus", {ColorItem("Normal", 2), ColorItem("Disabled", 3),
                             ColorItem("Shortcut", 4), ColorItem("Selected", 5),
                             ColorItem("Selected disabled", 6), ColorItem("Shortcut selected", 7)}),
        ColorGroup("Dialogs/Calc",
                   {ColorItem("Frame/background", 33), ColorItem("Frame icons", 34),
                    ColorItem("Scroll bar page", 35),  ColorItem("Scroll bar icons", 36),
                    ColorItem("Static text", 37),      ColorItem("Label normal", 38),
                    ColorItem("Label selected", 39),   ColorItem("Label shortcut", 40),
                    ColorItem("Button normal", 41),    ColorItem("Button default", 42),
                    ColorItem("Button selected", 43),  ColorItem("Button disabled", 44),
                    ColorItem("Button shortcut", 45),  ColorItem("Button shadow", 46),
                    ColorItem("Cluster normal", 47),   ColorItem("Cluster selected", 48),
                    ColorItem("Cluster shortcut", 49), ColorItem("Input normal", 50),
                    ColorItem("Input selected", 51),   ColorItem("Input arrow", 52),
                    ColorItem("History button", 53),   ColorItem("History sides", 54),
                    ColorItem("History bar page", 55), ColorItem("History bar icons", 56),
                    ColorItem("List normal", 57),      ColorItem("List focused", 58),
                    ColorItem("List selected", 59),    ColorItem("List divider", 60),
                    ColorItem("Information pane", 61)}),
        ColorGroup("Calendar", {ColorItem("Frame passive", 16), ColorItem("Frame active", 17),
                                ColorItem("Frame icons", 18), ColorItem("Scroll bar page", 19),
                                ColorItem("Scroll bar icons", 20), ColorItem("Normal text", 21),
                                ColorItem("Current day", 22)}),
    };
}

void EditColors() {
    if (!RcptApp)
        return;
    // The empty palette is only a placeholder; the real one arrives as the data record passed to
    // ExecuteDialog.
    auto* dialog = new TColorDialog(TPalette{}, AppColorGroups());
    dialog->HelpCtx = hcOCColorsDBox;
    // ExecuteDialog refuses the view when ValidView does, before it loads
    // the palette into it.
    TPalette palette = RcptApp->Palettes[AppPalette];
    if (RcptApp->ExecuteDialog(dialog, &palette) == cmCancel)
        return;
    // Compared before the assignment below, after which the two would always be equal.
    const bool changed = palette != RcptApp->Palettes[AppPalette];
    RcptApp->Palettes[AppPalette] = palette;
    RcptApp->DoneMemory();
    RcptApp->Redraw();
    // An unchanged palette is still redrawn, but the settings file is not written.
    if (!changed)
        return;
    // The other modes' palettes stay in the file as they were read.
    RcptApp->SettingsFile.Settings.Palettes[AppPalette] = palette.Data();
    RcptApp->SaveSettings();
}

void EditMouseOptions() {
    if (!RcptApp)
        return;
    auto* dialog = new TMouseDialog;
    dialog->HelpCtx = hcOMMouseDBox;
    // Taken before the dialog runs, since its scroll bar writes DoubleDelay directly and the
    // starting value would be lost.
    const std::uint16_t oldDelay = DoubleDelay;
    const bool oldReverse = MouseReverse;
    std::uint16_t reverse = MouseReverse ? 1 : 0;
    // Cancel puts the speed back by itself.
    if (RcptApp->ExecuteDialog(dialog, &reverse) == cmCancel)
        return;
    // Bit 0 is the dialog's single check box, so a record of 1 swaps the buttons and 0 does not.
    MouseReverse = (reverse & 1) != 0;
    if (DoubleDelay == oldDelay && MouseReverse == oldReverse)
        return;
    // Only what was changed is written, so that an untouched setting follows
    // the program's own.
    TSettings& kept = RcptApp->SettingsFile.Settings;
    // If the speed goes from 8 to 12 and the box is left alone, DoubleClick becomes 12 and
    // ReverseButtons keeps whatever it held, even if that is no value.
    if (DoubleDelay != oldDelay)
        kept.DoubleClick = DoubleDelay;
    if (MouseReverse != oldReverse)
        kept.ReverseButtons = MouseReverse;
    // A failed save is reported by SaveSettings itself; the new values stay in force for this run.
    RcptApp->SaveSettings();
}
