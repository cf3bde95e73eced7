#pragma once

#include "database/data_file.h"
#include "database/form.h"
#include "ui/controls/sorted_list_box.h"
#include "ui/dialogs/dialog.h"

#include <string>

class TDataCollection;

// The key list of a list window: one line for each record of a data
// collection, its key as text. Typing the beginning of a line moves the
// focus to the first record whose line begins so, letter case aside.
class TListKeyBox : public TSortedListBox {
public:
    TListKeyBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
    explicit TListKeyBox(TStream& s);

    // A text key alone; the first and the second text key with a blank
    // between (a receipt: its date and its right-aligned account); a number
    // key in decimal, right-aligned three columns short of maxLen.
    std::string GetText(int item, int maxLen) const override;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

// The reports a list window prints from its collection. The reports stand
// above the database, so whoever opens the window hands them in; a report
// not given does nothing.
struct TListReports {
    void (*PrintJournal)(TDataCollection&) = nullptr;
    void (*PrintCashReport)(TDataCollection&) = nullptr;
    void (*PrintAccounts)(TDataCollection&) = nullptr;
};

// The window of an open data file: the keys of its receipts, and buttons to
// edit, add, delete and find receipts and to save the file. It keeps the
// data file open (and locked, unless it may only be read: the window then
// refuses every change) while it exists. Receipts are edited in
// forms (TForm) on the desktop, which store their records through
// SaveForm. The window's list box owns the collection.
//
// Closing (Esc, the frame, Alt-F3, opening another file, quitting) asks the
// forms first and then, when the collection is modified, whether to save.
class TListDialog : public TDialog, public TFormSaver, public TListFile {
public:
    // Opens the data file fileName (expanded to a full path) and reads its
    // form and its receipts; the window is placed at the desktop's right
    // edge. A window that could not be built completely is invalid: its
    // Valid(cmValid) says so to the user and is false. The window prints
    // its receipts with reports.
    explicit TListDialog(const std::string& fileName, const TListReports& reports = {});
    // The window's layout only; such a window is invalid.
    explicit TListDialog(TStream& s);

    bool IsValid = false;
    TListKeyBox* List = nullptr;

    void Close() override;
    // The file's name, with " *" while it has unsaved changes.
    std::string GetTitle(int maxSize) const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;

    // Opens the form of a receipt of the collection, or brings its open form
    // to the front; nullptr opens a form for a new receipt, its date preset
    // to that of the receipt stored last in this window, or to today within
    // the fiscal year.
    void EditReceipt(PDataRec rec);
    // Deletes a receipt of the collection once the user agrees; refused
    // while its form is open.
    void DeleteReceipt(PDataRec rec);
    // The receipt stored last through SaveForm, and how many were stored;
    // the receipt is compared, never read, once it may have gone.
    const void* LastStored = nullptr;
    int Stores = 0;

    // Stores the form's data as a record of the collection, in place of the
    // record it edits if any; true when it is stored. On any failure the
    // collection stays exactly as it was and the user was told why: a full
    // file says so with its count. The receipt that takes the file past
    // NearlyFull warns, once for the window, that the file is nearly full.
    bool SaveForm(TForm& form) override;
    static constexpr int NearlyFull = 16000;
    // Places a new form one step down and to the right of this window's
    // frontmost form, or beside this window, within the desktop.
    void StackOnPrev(TForm& form);

    // The receipt the list has the focus on; nullptr on an empty list.
    PDataRec FocusedRecord() const;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);

private:
    bool WarnedNearlyFull = false;

    bool Load(const std::string& fileName);
    // True, said in a box, when the file is open for reading only.
    bool RefusedAsReadOnly();

    // Why the window could not be built, after "Error opening file (...)";
    // Told when a box of its own has said so already.
    std::string OpenReason;
    bool Told = false;

    // The open form of a record, if any.
    TView* FormOf(PDataRec rec) const;
    // The stored date a new form starts with; empty for none.
    std::string NewFormDate() const;
    std::string LastDate;
    // Tells the other views of the window's receipts that they changed.
    void ReceiptsChanged();
    void OpenRegister();
    // F2 and Save: a save that leaves no data file to keep open closes the
    // window.
    void Save();
    void Report(void (*report)(TDataCollection&));

    TListReports Reports;
    // Closes the forms and hands the window over for destruction.
    void CloseNow();
};

extern const TStreamRec RListKeyBox;
extern const TStreamRec RListDialog;

// Registers both list window types for stream loading. Safe to call more
// than once; false when another record holds one of their numbers.
bool RegisterListDialogs();
