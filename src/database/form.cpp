/*
 * Runs the receipt entry form: builds its controls, compares their data with what the form started
 * from, and stores or closes on command. HandleEvent takes Esc, Cancel and Save itself and answers
 * broadcasts by clearing the event, which the sender sees as this view's reply. Valid(cmClose)
 * consults Changed and, on Yes, goes through Save to the list window's SaveForm, which calls Valid
 * back with cmFormSave. ListDialog must be set before anything can be stored, and PrevData tells
 * an edited record from a new one.
 */
#include "database/form.h"

#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/right_input_line.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "ids/stream_types.h"
#include "streams/registry.h"
#include "streams/stream.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_buttons.h"
#include "ui/dialogs/message_box.h"

#include <memory>

namespace {

// The literal is split because F is a hexadecimal digit: written in one piece, the escape would
// run on into "Form" and read as \x03F.
constexpr std::string_view SaveQuestion = "\x03"
                                          "Form data has been modified. Save? ";

} // namespace

const TStreamRec RForm{otForm, TForm::Build, "TForm"};

TForm::TForm(const TRect& bounds, std::string_view title) : TDialog(bounds, title) {}

// KeyWidth is read right after the dialog part, the order in which Store writes them; changing one
// without the other makes stored forms unreadable.
TForm::TForm(TStream& s) : TDialog(s), KeyWidth(s.ReadU16()) {
    // The list window is made this much wider than its key column.
    if (s.Status == stOk && KeyWidth > TDrawBuffer::MaxWidth)
        s.Error(stReadError, KeyWidth);
}

const TStreamRec* TForm::GetStreamRec() const { return &RForm; }

void TForm::Store(TStream& s) const {
    TDialog::Store(s);
    s.WriteU16(KeyWidth);
}

TObject* TForm::Build(TStream& s) { return new TForm(s); }

bool RegisterForm() { return RegisterTypeOnce(RForm); }

bool TForm::Changed() {
    // GetData fills a record of DataSize() bytes, so a form of any other size must not be read
    // into the fixed TDataRec below.
    if (DataSize() != sizeof(TDataRec))
        return true;
    TDataRec now{};
    GetData(&now);
    const TDataRec empty{};
    const TDataRec& before = Started ? Start : PrevData ? *PrevData : empty;
    return FieldText(now.RcptDate) != FieldText(before.RcptDate) ||
           FieldText(now.Acct) != FieldText(before.Acct) ||
           FieldText(now.Name) != FieldText(before.Name) ||
           FieldText(now.RcptAmnt) != FieldText(before.RcptAmnt) ||
           FieldText(now.RcptAddr) != FieldText(before.RcptAddr) ||
           now.GetRcptType() != before.GetRcptType() || now.GetPaidBy() != before.GetPaidBy();
}

void TForm::MarkStart() {
    if (DataSize() != sizeof(TDataRec))
        return;
    // Reading rewrites the date line's text year first; it is shown again.
    GetData(&Start);
    SetData(&Start);
    Started = true;
}

// The cast goes sideways from the view to its TFormSaver side; it gives null for a missing list
// window or one that is no saver, and the save then counts as refused.
bool TForm::Save() {
    auto* saver = dynamic_cast<TFormSaver*>(ListDialog);
    return saver && saver->SaveForm(*this);
}

// The keys and commands of the form are taken before TDialog::HandleEvent, so the base class never
// acts on them. The broadcasts come after it, and an event the base has cleared is no longer an
// evBroadcast and ends there.
void TForm::HandleEvent(TEvent& event) {
    if ((event.What == evKeyDown && event.KeyCode == kbEsc) ||
        (event.What == evCommand && event.Command == cmCancel)) {
        ClearEvent(event);
        // One key must not lose what was typed: a changed form asks first.
        if (Valid(cmClose))
            Destroy(this); // the form goes once this event has been dispatched
        return;
    }
    if (event.What == evCommand && event.Command == cmFormSave) {
        ClearEvent(event);
        // A new form is always checked, as if every field had been typed.
        // (Changed also puts the date line's text in its stored form.)
        const bool unchanged = !Changed();
        // An edited record left unchanged just closes. A new form, with no PrevData, goes to Save
        // even when untouched, and a refused save leaves the form open with its data.
        if ((unchanged && PrevData) || Save())
            Destroy(this); // as above
        return;
    }
    if (event.What == evCommand && event.Command == cmRegister && ListDialog) {
        ClearEvent(event);
        Message(ListDialog, evCommand, cmRegister, nullptr); // the register of its file
        return;
    }
    TDialog::HandleEvent(event);
    if (event.What != evBroadcast)
        return;
    // Clearing the event makes Message return this form to the sender, which can then bring it to
    // the front. A form for a new record has no PrevData and stays silent.
    if (event.Command == cmEditingForm) {
        if (PrevData && event.InfoPtr == PrevData)
            ClearEvent(event);
        return;
    }
    // The broadcasts below carry the asking list window in InfoPtr, so forms of other list windows
    // on the same desktop ignore them.
    if (!ListDialog || event.InfoPtr != ListDialog)
        return;
    switch (event.Command) {
    case cmTopForm:
        ClearEvent(event);
        break;
    // Here clearing means a veto: the list window takes a reply as "this form may not close" and
    // stays open.
    case cmCanCloseForm:
        if (!Valid(cmClose))
            ClearEvent(event);
        break;
    case cmCloseForm:
        // Every form of the list window closes, so the broadcast goes on.
        Destroy(this); // as above
        break;
    default:
        break;
    }
}

bool TForm::Valid(std::uint16_t command) {
    if (command == cmClose) {
        // Unchanged data count as the answer No.
        if (!Changed())
            return true;
        Select(); // the question is about the form in front
        switch (MessageBox(SaveQuestion, mfWarning | mfYesNoCancel)) {
        case cmYes:
            // A save the list window refuses counts as Cancel.
            if (!Save())
                return false;
            break;
        // No skips TDialog::Valid, so a field with unfinished input cannot keep an abandoned form
        // open.
        case cmNo:
            return true;
        default:
            return false;
        }
    }
    // Reached for other commands and after a successful Yes. SaveForm's cmFormSave comes straight
    // here, so checking the fields does not raise the question again.
    return TDialog::Valid(command);
}

// The dialog's data record follows the order in which the data controls are inserted, so date,
// account, name, amount, address, category and payment must stay in step with TDataRec. Moving one
// would put its data in another field, even with the total size unchanged.
TForm* MakeForm() {
    auto form = std::make_unique<TForm>(TRect(5, 3, 60, 24), FBusinessName + " Receipt Record");
    form->HelpCtx = hcReceiptDBox;
    form->KeyWidth = 20;

    auto* date = new TDateInputLine(TRect(11, 2, 23, 3), DateWidth, FFYear, FFMnth);
    form->Insert(date);
    form->Insert(new TLabel(TRect(1, 2, 9, 3), "~D~ate", date));
    form->Insert(new THistory(TRect(24, 2, 27, 3), date, hlReceiptDate));

    auto* acct = new TRightInputLine(TRect(11, 4, 19, 5), AcctWidth);
    form->Insert(acct);
    form->Insert(new TLabel(TRect(1, 4, 9, 5), "~A~ccount", acct));
    form->Insert(new THistory(TRect(20, 4, 23, 5), acct, hlReceiptAcct));

    auto* name = new TInputLine(TRect(11, 6, 48, 7), NameWidth);
    form->Insert(name);
    form->Insert(new TLabel(TRect(1, 6, 9, 7), "~N~ame", name));
    form->Insert(new THistory(TRect(49, 6, 52, 7), name, hlReceiptName));

    auto* amount = new TDollarInputLine(TRect(11, 8, 25, 9), AmntWidth, 0, 99999.99);
    form->Insert(amount);
    form->Insert(new TLabel(TRect(1, 8, 9, 9), "A~m~ount", amount));
    form->Insert(new THistory(TRect(26, 8, 29, 9), amount, hlReceiptAmnt));

    auto* addr = new TInputLine(TRect(11, 10, 48, 11), AddrWidth);
    form->Insert(addr);
    form->Insert(new TLabel(TRect(1, 10, 9, 11), "Addres~s~", addr));
    form->Insert(new THistory(TRect(49, 10, 52, 11), addr, hlReceiptAddr));

    // Rows 13 to 19 give one line to each of the seven categories; another entry needs a taller
    // rectangle.
    auto* category = new TRadioButtons(
        TRect(1, 13, 26, 20), {"Accounts Receivable", "Cash Sales", "Sales Tax Collected",
                               "Deposits Received", "Fees & Services", "Refunds", "Other"});
    form->Insert(category);
    form->Insert(new TLabel(TRect(1, 12, 18, 13), "~I~ncome Category", category));

    auto* paidBy = new TRadioButtons(TRect(27, 13, 44, 17),
                                     {"Chec~k~", "Cas~h~", "Mone~y~ Order", "Credi~t~ Card"});
    form->Insert(paidBy);
    form->Insert(new TLabel(TRect(27, 12, 35, 13), "Paid by", paidBy));

    form->Insert(new TButton(TRect(27, 18, 39, 20), "~S~ave", cmFormSave, bfDefault));
    form->Insert(new TButton(TRect(41, 18, 53, 20), "Cancel", cmCancel, bfNormal));
    form->SelectFirst();
    return form.release();
}
