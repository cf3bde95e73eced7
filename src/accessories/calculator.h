#pragma once

#include "ui/dialogs/dialog.h"

// The desk calculator: a display and twenty buttons that broadcast their
// one-character titles to it. The buttons cannot be selected, so the display
// keeps the focus and hears the keyboard whatever the mouse does.
class TCalculator : public TDialog {
public:
    TCalculator();
    // Stored as a dialog; it has no fields of its own.
    explicit TCalculator(TStream& s) : TDialog(s) {}

    // The button titles, row by row from the top left.
    static const char* const ButtonTitles[20];

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RCalculator;
