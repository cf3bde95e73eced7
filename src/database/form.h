#pragma once

#include "database/receipt.h"
#include "ui/dialogs/dialog.h"

#include <cstdint>
#include <string_view>

class TForm;

// What a form needs of the list window it belongs to: storing its record.
// SaveForm validates the form, stores its data in the collection (in place
// of the record PrevData points to, if any), points PrevData at the stored
// record and returns true; or it tells the user why not and returns false.
class TFormSaver {
public:
    virtual bool SaveForm(TForm& form) = 0;

protected:
    ~TFormSaver() = default;
};

// The non-modal dialog in which one receipt is entered or changed. Its data
// record is the receipt record. Save hands a changed record to the list
// window; Esc, Cancel and closing it from its frame ask first whether to
// save changes, and close at once when there are none. It answers its list
// window's broadcasts: cmEditingForm for the record it edits, and for its
// own list window cmTopForm (the frontmost form answers), cmCanCloseForm
// (when it may not close) and cmCloseForm (it closes).
class TForm : public TDialog {
public:
    TForm(const TRect& bounds, std::string_view title);
    // Reads the dialog, then KeyWidth (u16). ListDialog and PrevData are
    // not stored; the list window sets them.
    explicit TForm(TStream& s);

    // The list window that opened the form and receives its record; a
    // TFormSaver. Not owned.
    TView* ListDialog = nullptr;
    // The record of the list window's collection that the form edits;
    // nullptr for a new record. Not owned.
    TDataRec* PrevData = nullptr;
    // The columns the list window's key column needs for these records.
    std::uint16_t KeyWidth = 0;

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;
    // True when the controls' data differ from the record the form started
    // from: that of MarkStart, or else PrevData, or an empty record for a
    // new form. Texts compare by the characters in use. A form whose data
    // is not a receipt record always counts as changed.
    virtual bool Changed();
    // Takes what the controls hold now as what the form started from, once
    // a new form is filled in: its blank fields and a preset date are then
    // no change.
    void MarkStart();

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    // Hands the form to its list window; false when that refuses or there
    // is none.
    bool Save();

    TDataRec Start{};
    bool Started = false;
};

extern const TStreamRec RForm;

// The receipt form for the fiscal year and business of the file last
// created or opened (FFYear, FFMnth, FBusinessName), with the date selected.
TForm* MakeForm();

// Registers TForm for stream loading. Safe to call more than once; false
// when another record holds its number.
bool RegisterForm();
