/*
 * Shows the receipts of one open data file as a key list and carries out the commands on them.
 * Load opens the file, reads the collection and builds the controls; from then on the list box
 * owns the collection, while DataCollection and FocusedRecord merely point into it. EditReceipt
 * puts a form on the desktop, and that form later calls SaveForm, which swaps the new record in.
 * The window and its forms find each other through broadcasts whose InfoPtr names the record or
 * the window. Changes to the receipts set Modified, which Valid checks before the window may
 * close.
 */
#include "database/list_dialog.h"

#include "database/data_collection.h"
#include "database/find_record.h"
#include "database/register_window.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/stream_types.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "printer/wait.h"
#include "streams/memory.h"
#include "streams/registry.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/scroll_bar.h"
#include "ui/dialogs/message_box.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The narrowest key column, and what the window adds to it.
constexpr int MinKeyWidth = 12;
// The list starts at column 2, the scroll bar takes one column after it, and the buttons run from
// w + 4 up to w + 16, leaving two columns at the right. With the narrowest key, 12 + 18 gives the
// 30 columns the constructor starts with.
constexpr int FrameAndButtons = 18;

void Error(std::string_view msg) { MessageBox(msg, mfError | mfOKButton); }

} // namespace

// ---- TListKeyBox

const TStreamRec RListKeyBox{otListKeyBox, TListKeyBox::Build, "TListKeyBox"};

TListKeyBox::TListKeyBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TSortedListBox(bounds, numCols, vScrollBar) {}

TListKeyBox::TListKeyBox(TStream& s) : TSortedListBox(s) {}

const TStreamRec* TListKeyBox::GetStreamRec() const { return &RListKeyBox; }

TObject* TListKeyBox::Build(TStream& s) { return new TListKeyBox(s); }

std::string TListKeyBox::GetText(int item, int maxLen) const {
    const auto* c = dynamic_cast<const TDataCollection*>(List);
    // The base class handles a list that is no data collection and an item out of range. Turning
    // away a maxLen of zero or less also keeps the conversion to size_t below from producing a
    // huge width.
    if (!c || item < 0 || item >= c->Count || maxLen <= 0)
        return TSortedListBox::GetText(item, maxLen);
    const void* rec = c->Items[item];
    const std::size_t width = static_cast<std::size_t>(maxLen);
    std::string text;
    if (c->KeyType == LongIntKey) {
        char digits[32];
        // With maxLen 20 the number is right-aligned in 17 columns. The lower bound of 0 matters
        // because printf takes a negative width as left alignment.
        std::snprintf(digits, sizeof digits, "%*d", std::max(0, maxLen - 3), c->LongKeyOf(rec));
        text = digits;
    } else {
        text = c->TextAt(rec, 0);
        // Offset 0 is where the first key lies, so it can stand for "no second key".
        if (c->Key2Ofs != 0) {
            text += ' ';
            text += c->TextAt(rec, c->Key2Ofs);
        }
    }
    if (text.size() > width)
        text.resize(width);
    return text;
}

// ---- TListDialog

const TStreamRec RListDialog{otListDialog, TListDialog::Build, "TListDialog"};

// Load may widen and move the window, so the bounds given here are only a start. A failed Load
// still leaves an object behind; IsValid records the outcome, and the user hears of it when
// Valid(cmValid) is called.
TListDialog::TListDialog(const std::string& fileName, const TListReports& reports)
    : TDialog(TRect(2, 2, 32, 17), ""), Reports(reports) {
    const TPathParts parts = FSplit(FExpand(fileName));
    Title = parts.Name;
    FileName = parts.Dir + parts.Name + parts.Ext;
    IsValid = Load(FileName);
}

TListDialog::TListDialog(TStream& s) : TDialog(s) {}

const TStreamRec* TListDialog::GetStreamRec() const { return &RListDialog; }

TObject* TListDialog::Build(TStream& s) { return new TListDialog(s); }

bool RegisterListDialogs() {
    bool ok = RegisterTypeOnce(RListKeyBox);
    // The call stands before the && so that the second type is registered even when the first was
    // refused.
    ok = RegisterTypeOnce(RListDialog) && ok;
    return ok;
}

// Works in stages: file, form, window size, collection, controls. Each failure returns at once, so
// List and DataCollection may still be null in an invalid window, which is why other methods test
// them.
bool TListDialog::Load(const std::string& name) {
    TDataFileOpening how;
    how.ReadOnlyWhenRefused = true;
    FormDataFile = OpenDataFile(name, stOpen, &how);
    // Only the file in use is reported here, and Told stops Valid from reporting it again. Other
    // causes wait in OpenReason for Valid's message.
    if (!FormDataFile) {
        if (how.InUse) {
            Error("The file is open in another program.");
            Told = true;
        } else if (how.NotAFile) {
            OpenReason = "It is not a regular file.";
        } else if (how.Error != 0) {
            OpenReason = std::strerror(how.Error);
        }
        return false;
    }
    ReadOnly = how.ReadOnly;
    if (ReadOnly)
        ReadOnlyReason = std::strerror(how.Error);
    if (how.Unlocked)
        MessageBox(std::string(UnlockedText) + "\r" + std::strerror(how.Error),
                   mfWarning | mfOKButton);
    // This form is read only for its KeyWidth and dropped again; EditReceipt gets a fresh one for
    // each receipt.
    std::unique_ptr<TForm> form = OwnedAs<TForm>(FormDataFile->Get(FormDialogKey));
    if (!form) {
        Error("Error accessing file data.");
        return false;
    }
    // A KeyWidth of 20 gives a window of 38 columns; one of 8 is raised to 12 and the window keeps
    // its 30.
    const int w = std::max<int>(form->KeyWidth, MinKeyWidth);
    form.reset();
    if (w > MinKeyWidth)
        GrowTo(w + FrameAndButtons, Size.Y);
    // Must follow GrowTo, since the position depends on the final width: 38 columns on a desktop
    // of 80 start at column 42.
    if (Desktop)
        MoveTo(Desktop->Size.X - Size.X, 1);

    TWindow* wait = Wait("Loading ...");
    // Owned by the list box once it is built below.
    TDataCollection* collection =
        OwnedAs<TDataCollection>(FormDataFile->Get(FormDataKey)).release();
    if (!collection) {
        CloseWait(wait);
        return false;
    }
    DataCollection = collection;
    SetFiscalYearOf(*collection);

    auto* bar = new TScrollBar(TRect(w + 2, 3, w + 3, 13));
    Insert(bar);
    List = new TListKeyBox(TRect(2, 3, w + 2, 13), 1, bar);
    List->NewList(collection); // the list box owns the collection from here
    Insert(List);
    Insert(new TLabel(TRect(2, 2, 12, 3), "~K~eys", List));
    Insert(new TButton(TRect(w + 4, 3, w + 16, 5), "~E~dit", cmFormEdit, bfDefault));
    Insert(new TButton(TRect(w + 4, 5, w + 16, 7), "~N~ew", cmFormNew, bfNormal));
    Insert(new TButton(TRect(w + 4, 7, w + 16, 9), "~D~elete", cmFormDel, bfNormal));
    Insert(new TButton(TRect(w + 4, 9, w + 16, 11), "~S~ave", cmListSave, bfNormal));
    Insert(new TButton(TRect(w + 4, 11, w + 16, 13), "F~i~nd", cmFindRecord, bfNormal));
    List->Select();
    HelpCtx = hcListKeyDBox;
    CloseWait(wait);
    // Told last, when the wait box is gone and the window is complete, since a file open only for
    // reading is still a successful load.
    if (ReadOnly)
        MessageBox(std::string(ReadOnlyText) + "\r" + ReadOnlyReason, mfInformation | mfOKButton);
    return true;
}

// Opens a box as a side effect, so its place in a caller's condition matters: DeleteReceipt tests
// for a record first and stays quiet when there is none, while Save complains even when nothing
// has changed.
bool TListDialog::RefusedAsReadOnly() {
    if (ReadOnly)
        Error(std::string(ReadOnlyText) + "\r" + ReadOnlyReason);
    return ReadOnly;
}

PDataRec TListDialog::FocusedRecord() const {
    if (!DataCollection || !List || List->Focused < 0 || List->Focused >= DataCollection->Count)
        return nullptr;
    return static_cast<PDataRec>(DataCollection->Items[List->Focused]);
}

// Asks nothing; callers must have settled the unsaved data first. The forms are told to close
// before the window goes, because their ListDialog points to it. The lock holds back drawing until
// the broadcast is through.
void TListDialog::CloseNow() {
    if (Owner) {
        TGroup* desktop = Owner;
        desktop->Lock();
        Message(desktop, evBroadcast, cmCloseForm, this);
        desktop->Unlock();
    }
    Destroy(this); // once the current event has been dispatched
}

void TListDialog::Close() {
    if (Valid(cmClose))
        CloseNow();
}

std::string TListDialog::GetTitle(int) const { return Modified ? Title + " *" : Title; }

void TListDialog::HandleEvent(TEvent& event) {
    // Rewritten before the base class sees it, so that Esc takes the same way as the close
    // command. The null InfoPtr addresses no particular window.
    if (event.What == evKeyDown && event.KeyCode == kbEsc) {
        // Esc closes the window with its questions, not as a cancel.
        event.What = evCommand;
        event.Command = cmClose;
        event.InfoPtr = nullptr;
    }
    // The base class goes first, so the list and the buttons have their turn. An event they
    // cleared matches no case below.
    TDialog::HandleEvent(event);
    switch (event.What) {
    case evCommand:
        switch (event.Command) {
        case cmListSave:
            ClearEvent(event);
            Save();
            return;
        case cmFormEdit:
            ClearEvent(event);
            if (PDataRec rec = FocusedRecord())
                EditReceipt(rec);
            return;
        case cmFormNew:
            ClearEvent(event);
            EditReceipt(nullptr);
            return;
        case cmFormDel:
            ClearEvent(event);
            DeleteReceipt(FocusedRecord());
            return;
        case cmRegister:
            ClearEvent(event);
            OpenRegister();
            return;
        case cmPrintList:
            ClearEvent(event);
            Report(Reports.PrintJournal);
            return;
        case cmPrintCash:
            ClearEvent(event);
            Report(Reports.PrintCashReport);
            return;
        case cmPrintAccts:
            ClearEvent(event);
            Report(Reports.PrintAccounts);
            return;
        case cmFindRecord:
            ClearEvent(event);
            if (DataCollection && List)
                FindRecord(*DataCollection, *List);
            return;
        default:
            return;
        }
    case evKeyDown:
        if (event.KeyCode == kbIns) {
            ClearEvent(event);
            EditReceipt(nullptr);
        } else if (event.KeyCode == kbDel) {
            ClearEvent(event);
            DeleteReceipt(FocusedRecord());
        }
        return;
    case evBroadcast:
        // Comparing InfoPtr with List keeps a selection in some other window's list from opening a
        // receipt here.
        if (event.Command == cmListItemSelected && List && event.InfoPtr == List) {
            if (PDataRec rec = FocusedRecord())
                EditReceipt(rec);
        } else if (event.Command == cmEditingFile && event.InfoPtr &&
                   *static_cast<const std::string*>(event.InfoPtr) == FileName) {
            ClearEvent(event);
        }
        return;
    default:
        return;
    }
}

void TListDialog::Save() {
    if (RefusedAsReadOnly() || !Modified)
        return;
    // SaveList can report that no file is left to keep open; the window then closes without a
    // question, as its data have been dealt with.
    if (SaveList(*this) == TSaveResult::Closed)
        CloseNow(); // nothing of the window is touched after this
}

void TListDialog::Report(void (*report)(TDataCollection&)) {
    if (report && DataCollection)
        report(*DataCollection);
}

// The form that edits rec clears the broadcast, and Message returns that form. A null rec finds
// none, so a request for a new receipt never lands in an open form.
TView* TListDialog::FormOf(PDataRec rec) const {
    return rec && Owner ? Message(Owner, evBroadcast, cmEditingForm, rec) : nullptr;
}

// The date of the last stored receipt wins, which suits entering several receipts of one day.
// Today serves only when it falls within the file's fiscal year; otherwise the new form starts
// with a blank date.
std::string TListDialog::NewFormDate() const {
    if (!LastDate.empty())
        return LastDate;
    if (!DataCollection)
        return {};
    const TClockDate today = GetDate();
    if (!ValidFiscalDate(today.Year, today.Month, today.Day, DataCollection->FiscalYear,
                         DataCollection->FiscalMonth))
        return {};
    return std::string(StoredDateText({today.Year, today.Month, today.Day}).Str());
}

void TListDialog::EditReceipt(PDataRec rec) {
    // A receipt may be looked at in its form; only storing it is refused.
    if (!rec && RefusedAsReadOnly())
        return;
    // One form per record: a second one would hold its own copy of the data, and its PrevData
    // would dangle once the first had stored and the old record was freed.
    if (TView* open = FormOf(rec)) {
        open->Select();
        return;
    }
    std::unique_ptr<TForm> made =
        DataCollection ? ReceiptForm(FormDataFile.get(), DataCollection->ItemSize) : nullptr;
    if (!made) {
        Error("Error opening form.");
        return;
    }
    // Checked while the unique_ptr still owns the form, so returning here frees it.
    if (!Application || !Owner)
        return;
    // From here ownership passes on: ValidView disposes of a form it refuses, and Insert gives an
    // accepted one to the desktop.
    TForm* form = made.release();
    form->ListDialog = this;
    form->PrevData = rec;
    if (rec) {
        form->SetData(rec);
    } else {
        if (const std::string date = NewFormDate(); !date.empty()) {
            TDataRec start{};
            SetFieldText(start.RcptDate, date);
            form->SetData(&start);
        }
        // Needed even without a preset date. Without it the date filled in above would count as
        // the user's change, and Esc on an untouched form would ask whether to save.
        form->MarkStart();
    }
    if (!Application->ValidView(form))
        return;
    StackOnPrev(*form);
    Owner->Insert(form);
}

void TListDialog::DeleteReceipt(PDataRec rec) {
    // A null record, a missing collection and a record no longer in it all give -1 and end without
    // a message.
    const int index = rec && DataCollection ? DataCollection->IndexOf(rec) : -1;
    if (index < 0 || RefusedAsReadOnly())
        return;
    if (TView* open = FormOf(rec)) {
        open->Select();
        MessageBox("Data is already being edited. Close form before deleting.",
                   mfWarning | mfOKButton);
        return;
    }
    if (MessageBox("Are you sure you want to delete this item?", mfWarning | mfYesNoCancel) !=
        cmYes)
        return;
    // AtFree takes the record out and releases it, so rec must not be used afterwards. The list's
    // range follows at once so that it does not reach past the end of the collection.
    DataCollection->AtFree(index);
    List->SetRange(DataCollection->Count);
    Modified = true;
    ReceiptsChanged();
}

void TListDialog::ReceiptsChanged() {
    if (Owner)
        Message(Owner, evBroadcast, cmReceiptsChanged, this);
}

void TListDialog::OpenRegister() {
    if (!DataCollection || !Owner || !Application)
        return;
    // An open register of this window answers the broadcast and is brought to the front instead of
    // opening a second one.
    if (TView* open = Message(Owner, evBroadcast, cmRegisterOf, this)) {
        open->Select();
        return;
    }
    Application->InsertWindow(new TRegisterWindow(*this));
}

// Everything that can refuse comes before the collection is touched: read-only file, field checks,
// full table, memory, duplicate key. Only then is the old record exchanged for the new block, and
// the window's own state is updated last.
bool TListDialog::SaveForm(TForm& form) {
    if (!DataCollection || RefusedAsReadOnly() || !form.Valid(cmFormSave))
        return false;
    TDataCollection& c = *DataCollection;
    // A form whose PrevData is no longer in the collection counts as adding. Replacing a record
    // leaves the count as it is, so a full file can still be edited.
    const bool added = !form.PrevData || c.IndexOf(form.PrevData) < 0;
    // A full table is no shortage of memory, and freeing memory would not help.
    if (added && c.Count >= MaxCollectionSize) {
        Error("The file is full: it holds " + CountText(c.Count) +
              " receipts, the most a data file can hold.");
        return false;
    }
    void* block = MemAlloc(c.ItemSize);
    if (!block) {
        if (ViewRoot)
            ViewRoot->OutOfMemory();
        return false;
    }
    // Zeroed first, so bytes that no control writes have a fixed value in the stored record.
    std::memset(block, 0, c.ItemSize);
    form.GetData(block);
    if (!c.Duplicates) {
        int index = 0;
        // A form saved with its key unchanged finds its own old record here, which is no
        // duplicate; a match with any other record is.
        if (c.Search(block, index) && c.Items[index] != form.PrevData) {
            MemFree(block);
            Error("Duplicate keys are not allowed in this database.  Delete duplicate record "
                  "before saving this form.");
            return false;
        }
    }
    // The edited record leaves the collection only for as long as the new
    // one takes its place; a refused insertion puts it back where it was.
    void* old = form.PrevData;
    // The record is taken out and inserted anew rather than overwritten in place, because an
    // edited key may belong at another position. AtDelete only unlinks it, so old stays usable for
    // the way back.
    const int oldIndex = old ? c.IndexOf(old) : -1;
    if (oldIndex >= 0)
        c.AtDelete(oldIndex);
    // Cleared so that an error left from an earlier operation is not taken for a failure of this
    // insertion.
    c.Status = 0;
    if (!c.Insert(block) || c.Status != 0) {
        if (oldIndex >= 0)
            c.AtInsert(oldIndex, old);
        MemFree(block);
        // Memory that ran low has been reported by the collection already.
        if (ViewRoot && !LowMemory())
            ViewRoot->OutOfMemory();
        return false;
    }
    // Freed only now that the new record is in place; until then it was needed to undo a failed
    // insertion.
    if (oldIndex >= 0)
        c.FreeItem(old);
    // The old address is dead, so the form must point to the new record before anyone compares or
    // reads PrevData again.
    form.PrevData = static_cast<PDataRec>(block);
    LastStored = block;
    ++Stores;
    LastDate = std::string(FieldText(form.PrevData->RcptDate));
    List->SetRange(c.Count);
    Modified = true;
    ReceiptsChanged();
    // The check is strict: the receipt that brings the count to 16001 warns, the one that makes it
    // 16000 does not. Replacing a receipt does not warn.
    if (added && c.Count > NearlyFull && !WarnedNearlyFull) {
        WarnedNearlyFull = true;
        MessageBox("The file is nearly full: it holds " + CountText(c.Count) + " of the " +
                       CountText(MaxCollectionSize) + " receipts a data file can hold.",
                   mfWarning | mfOKButton);
    }
    return true;
}

// Without an open form it tries column 0 if the form fits left of this window, then the column
// just past its right edge. For a window of 38 columns at column 42 and a form 55 wide, 42 is too
// little, so the form goes to column 81; as 81 + 27 exceeds a desktop of 80, it ends at column 0,
// row 1.
void TListDialog::StackOnPrev(TForm& form) {
    if (!Owner)
        return;
    if (TView* top = Message(Owner, evBroadcast, cmTopForm, this))
        form.MoveTo(top->Origin.X + 1, top->Origin.Y + 1);
    else if (Origin.X > form.Size.X)
        form.MoveTo(0, Origin.Y);
    else
        form.MoveTo(Origin.X + Size.X + 1, Origin.Y);
    const TRect extent = Owner->GetExtent();
    if (form.Origin.X + form.Size.X / 2 > extent.B.X)
        form.MoveTo(0, 1);
    if (form.Origin.Y + form.Size.Y / 2 > extent.B.Y)
        form.MoveTo(form.Origin.X, 1);
}

// For cmValid it reports a failed Load. For closing and quitting it only asks and saves; taking
// the window down is left to the caller.
bool TListDialog::Valid(std::uint16_t command) {
    bool result = true;
    if (command == cmValid) {
        result = IsValid;
        if (!result && !Told)
            Error("Error opening file (" + FileName + ")." +
                  (OpenReason.empty() ? "" : "\r" + OpenReason));
    } else if (command == cmQuit || command == cmClose) {
        // A reply means that a form refused to close. Modified is tested only afterwards, because
        // a form answering Yes stores its receipt through SaveForm and thereby sets it.
        if (Owner && Message(Owner, evBroadcast, cmCanCloseForm, this)) {
            result = false;
        } else if (Modified) {
            Select(); // the question is about the window in front
            switch (MessageBox("Database has been modified. Save? ", mfWarning | mfYesNoCancel)) {
            case cmYes:
                // A save that leaves no file to keep open lets the window go
                // like any other: it was going anyway.
                result = SaveList(*this) != TSaveResult::NotSaved;
                break;
            case cmNo:
                // Dropping the mark keeps a later close or quit check from putting the same
                // question again.
                Modified = false;
                break;
            default:
                result = false;
                break;
            }
        }
    }
    return result && TDialog::Valid(command);
}
