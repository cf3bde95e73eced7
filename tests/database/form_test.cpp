// The receipt form: its layout, typing a receipt into it, when it counts as
// changed, and a form stored and loaded back as a working form.
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/right_input_line.h"
#include "ids/commands.h"
#include "support/stream_round_trip.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_buttons.h"
#include "ui/views/frame.h"

#include "database/form_scenario.h"

#include <cstring>
#include <typeinfo>

namespace {

// The field's first byte holds the number of characters and the characters start at the second, so
// bytes 8, 'J', 'a' and on give "Jane Doe". Whatever lies after the counted characters is left
// out, and no terminating zero is needed.
std::string Text(const std::uint8_t* field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// The controls in their insertion order (the Tab order and the order of
// the record), each with its bounds in the form.
struct TControl {
    // A reference is enough here, because type_info objects live until the program ends.
    const std::type_info& Type;
    TRect Bounds;
};
// A control's place in this table is the number the tests pass to At: each of the five input lines
// is followed by its label and its history, so the lines stand at 1, 4, 7, 10 and 13, the two
// radio groups at 16 and 18, and the buttons at 20 and 21. A control inserted in between shifts
// every number after it, here and in the other tests of the form.
const TControl FormControls[] = {
    {typeid(TFrame), TRect(0, 0, 55, 21)},
    {typeid(TDateInputLine), TRect(11, 2, 23, 3)},
    {typeid(TLabel), TRect(1, 2, 9, 3)},
    {typeid(THistory), TRect(24, 2, 27, 3)},
    {typeid(TRightInputLine), TRect(11, 4, 19, 5)},
    {typeid(TLabel), TRect(1, 4, 9, 5)},
    {typeid(THistory), TRect(20, 4, 23, 5)},
    {typeid(TInputLine), TRect(11, 6, 48, 7)},
    {typeid(TLabel), TRect(1, 6, 9, 7)},
    {typeid(THistory), TRect(49, 6, 52, 7)},
    {typeid(TDollarInputLine), TRect(11, 8, 25, 9)},
    {typeid(TLabel), TRect(1, 8, 9, 9)},
    {typeid(THistory), TRect(26, 8, 29, 9)},
    {typeid(TInputLine), TRect(11, 10, 48, 11)},
    {typeid(TLabel), TRect(1, 10, 9, 11)},
    {typeid(THistory), TRect(49, 10, 52, 11)},
    {typeid(TRadioButtons), TRect(1, 13, 26, 20)},
    {typeid(TLabel), TRect(1, 12, 18, 13)},
    {typeid(TRadioButtons), TRect(27, 13, 44, 17)},
    {typeid(TLabel), TRect(27, 12, 35, 13)},
    {typeid(TButton), TRect(27, 18, 39, 20)},
    {typeid(TButton), TRect(41, 18, 53, 20)},
};

// Checks every control's class, bounds and settings, the labels' and the
// histories' links included.
void ExpectReceiptForm(TForm& f, std::uint16_t fYear, std::uint16_t fMnth) {
    // This has to stop the function on a mismatch, since the loop below uses the form's count to
    // index the table.
    ASSERT_EQ(f.Count(), static_cast<int>(std::size(FormControls)));
    for (int i = 0; i < f.Count(); ++i) {
        SCOPED_TRACE(i);
        // typeid of the object itself gives its exact class. A cast would also accept a derived
        // class, such as a date line where a plain input line belongs.
        EXPECT_EQ(typeid(*f.At(i)), FormControls[i].Type);
        EXPECT_EQ(f.At(i)->GetBounds(), FormControls[i].Bounds);
        EXPECT_EQ(f.At(i)->HelpCtx, hcNoContext);
    }
    EXPECT_EQ(f.Frame, f.At(0));
    // The form is 60 - 5 = 55 columns wide and 24 - 3 = 21 rows high, the size of the frame in the
    // table.
    EXPECT_EQ(f.GetBounds(), TRect(5, 3, 60, 24));
    EXPECT_EQ(f.Title, "Acme Tools Receipt Record");
    EXPECT_EQ(f.HelpCtx, 1039);
    EXPECT_EQ(f.KeyWidth, 20);
    // The tests hand a TDataRec to GetData and SetData, so the controls together must take up
    // exactly the size of the record.
    EXPECT_EQ(f.DataSize(), sizeof(TDataRec));
    EXPECT_EQ(f.Current, f.At(1)) << "the date is selected";

    auto* date = At<TDateInputLine>(f, 1);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->MaxLen, 10);
    // The expected year and month are arguments rather than the globals, because a loaded form has
    // to keep the values it was stored with after the globals have moved on.
    EXPECT_EQ(date->FYear, fYear);
    EXPECT_EQ(date->FMnth, fMnth);
    EXPECT_EQ(At<TRightInputLine>(f, 4)->MaxLen, 6);
    EXPECT_EQ(At<TInputLine>(f, 7)->MaxLen, 35);
    auto* amount = At<TDollarInputLine>(f, 10);
    EXPECT_EQ(amount->MaxLen, 12);
    EXPECT_EQ(amount->RMin, TReal6(0));
    EXPECT_EQ(amount->RMax, TReal6(99999.99));
    EXPECT_EQ(At<TInputLine>(f, 13)->MaxLen, 40);

    // Label and Link are places in the form. The link is compared as a pointer with the form's own
    // subview, so a loaded form passes only if its labels point into itself.
    const struct {
        int Label;
        const char* Text;
        int Link;
    } labels[] = {{2, "~D~ate", 1},     {5, "~A~ccount", 4},   {8, "~N~ame", 7},
                  {11, "A~m~ount", 10}, {14, "Addres~s~", 13}, {17, "~I~ncome Category", 16},
                  {19, "Paid by", 18}};
    for (const auto& l : labels) {
        auto* label = At<TLabel>(f, l.Label);
        EXPECT_EQ(label->Text, l.Text);
        EXPECT_EQ(label->Link, f.At(l.Link)) << l.Text;
    }
    // In Turbo Vision the id chooses the list of past entries, so two lines with one id would
    // offer each other's texts.
    const struct {
        int History;
        std::uint16_t Id;
        int Link;
    } histories[] = {{3, 1001, 1}, {6, 1002, 4}, {9, 1000, 7}, {12, 1005, 10}, {15, 1003, 13}};
    for (const auto& h : histories) {
        auto* history = At<THistory>(f, h.History);
        EXPECT_EQ(history->HistoryId, h.Id);
        EXPECT_EQ(history->Link, f.At(h.Link)) << h.Id;
    }
    // The order of the strings is part of the data: the record keeps the number of the choice,
    // counted from 0, and SaleTax must land on "Sales Tax Collected", the third.
    EXPECT_EQ(
        At<TRadioButtons>(f, 16)->Strings,
        (std::vector<std::string>{"Accounts Receivable", "Cash Sales", "Sales Tax Collected",
                                  "Deposits Received", "Fees & Services", "Refunds", "Other"}));
    EXPECT_EQ(At<TRadioButtons>(f, 18)->Strings,
              (std::vector<std::string>{"Chec~k~", "Cas~h~", "Mone~y~ Order", "Credi~t~ Card"}));
    auto* save = At<TButton>(f, 20);
    auto* cancel = At<TButton>(f, 21);
    EXPECT_EQ(save->Title, "~S~ave");
    EXPECT_EQ(save->Command, cmFormSave);
    // The default flag is what lets Enter press Save from any input line, which the tests rely on
    // to store a receipt.
    EXPECT_EQ(save->Flags, bfDefault);
    EXPECT_EQ(cancel->Title, "Cancel");
    EXPECT_EQ(cancel->Command, cmCancel);
    EXPECT_EQ(cancel->Flags, bfNormal);
}

TEST_F(FormTest, MakeFormBuildsTheReceiptForm) {
    // The form is never put on the desktop, so the test owns it and must delete it.
    std::unique_ptr<TForm> form(MakeForm());
    ExpectReceiptForm(*form, 1992, 7);
    EXPECT_EQ(form->ListDialog, nullptr);
    EXPECT_EQ(form->PrevData, nullptr);
}

TEST_F(FormTest, TheFormAsTheUserSeesIt) {
    // Texts shorter than their lines, so that none is scrolled.
    TDataRec rec =
        Receipt("1993/3/7", "42", "Jane Doe", "1,234.50", "12 Main St", SaleTax, CreditCard);
    // SetData turns the record's year-first date into the month-first one on the screen, 1993/3/7
    // into 3/7/1993. The cursor column checked below follows from it: the line starts at column
    // 11, its text one column further, and eight characters later the cursor is at 20. Its row is
    // the form's screen row 2 plus the line's row 2.
    Open(&rec);
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(0, 2, 55, 23)),
                  (std::vector<std::string>{
                      "╔═[■]═════════ Acme Tools Receipt Record ═════════════╗",
                      "║                                                     ║",
                      "║ Date      3/7/1993    ▐↓▌                           ║",
                      "║                                                     ║",
                      "║ Account   42      ▐↓▌                               ║",
                      "║                                                     ║",
                      "║ Name      Jane Doe                             ▐↓▌  ║",
                      "║                                                     ║",
                      "║ Amount    1,234.50      ▐↓▌                         ║",
                      "║                                                     ║",
                      "║ Address   12 Main St                           ▐↓▌  ║",
                      "║                                                     ║",
                      "║ Income Category           Paid by                   ║",
                      "║ ( ) Accounts Receivable   ( ) Check                 ║",
                      "║ ( ) Cash Sales            ( ) Cash                  ║",
                      "║ (•) Sales Tax Collected   ( ) Money Order           ║",
                      "║ ( ) Deposits Received     (•) Credit Card           ║",
                      "║ ( ) Fees & Services                                 ║",
                      "║ ( ) Refunds                 Save    ▄    Cancel   ▄ ║",
                      "║ ( ) Other                 ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀ ║",
                      "╚═════════════════════════════════════════════════════╝",
                  }));
        // clang-format on
        // The date line has the focus: the cursor stands after its text.
        EXPECT_EQ(Screen.CursorPos(), TPoint(20, 4));
    });
    RunProgram();
}

TEST_F(FormTest, TypingAReceiptFillsTheRecord) {
    TForm* form = Open();
    Screen.Type("3/7/93");
    Screen.Key(kbTab);
    Screen.Type("42");
    Screen.Key(kbTab);
    Screen.Type("Jane Doe");
    Screen.Key(kbTab);
    Screen.Type("1234.5");
    Screen.Key(kbTab);
    Screen.Type("12 Main St");
    // The Tab after the address reaches the income categories. Both groups start on choice 0, so
    // two Downs give choice 2, Sales Tax Collected, and three Downs in the next group give choice
    // 3, Credit Card.
    Screen.Keys({kbTab, kbDown, kbDown, kbTab, kbDown, kbDown, kbDown});
    Screen.Then([&] {
        TDataRec rec;
        // With every byte preset to 0xEE, a field that GetData failed to fill would fail the
        // checks below instead of passing on leftover memory.
        std::memset(&rec, 0xEE, sizeof rec);
        form->GetData(&rec);
        EXPECT_EQ(Text(rec.RcptDate), "1993/03/07");
        EXPECT_EQ(Text(rec.Acct), "    42");
        EXPECT_EQ(Text(rec.Name), "Jane Doe");
        EXPECT_EQ(Text(rec.RcptAmnt), "1,234.50");
        EXPECT_EQ(Text(rec.RcptAddr), "12 Main St");
        EXPECT_EQ(rec.GetRcptType(), SaleTax);
        EXPECT_EQ(rec.GetPaidBy(), CreditCard);
        // The lines show the stored forms now.
        EXPECT_EQ(At<TInputLine>(*form, 1)->Data, "1993/03/07");
        EXPECT_EQ(At<TInputLine>(*form, 10)->Data, "1,234.50");
        // Enter presses Save: the list window stores the record.
        Screen.Key(kbEnter);
    });
    RunProgram();
    ASSERT_EQ(List->Stored.size(), 1u);
    const TDataRec& stored = List->Stored.front();
    // This also compares the bytes behind the short texts, so a form must leave there the same as
    // Receipt does.
    EXPECT_EQ(std::memcmp(&stored, &Record, sizeof stored), 0) << "the same 112 bytes";
    EXPECT_FALSE(StillOpen(form));
}

TEST_F(FormTest, ChangedComparesWithTheRecordTheFormStartedFrom) {
    // Untouched new form: the account hands over six blanks.
    std::unique_ptr<TForm> form(MakeForm());
    EXPECT_TRUE(form->Changed());

    // Filled from a record, it is unchanged, whatever lies after the texts
    // of the record.
    TDataRec edited = Record;
    // The offset skips the length byte and the eight characters of "Jane Doe", which leaves the
    // size of the field less 9 to fill. The amount "1,234.50" also has eight characters. A
    // comparison of whole fields would take this filling for a change.
    std::memset(edited.Name + 1 + 8, 'z', sizeof edited.Name - 9);
    std::memset(edited.RcptAmnt + 1 + 8, '9', sizeof edited.RcptAmnt - 9);
    form->PrevData = &edited;
    form->SetData(&edited);
    EXPECT_FALSE(form->Changed());

    const struct {
        const char* Name;
        int Control;
        std::string Text;
    } edits[] = {
        {"the name", 7, "Jane Dow"},
        {"the account's blanks", 4, "42"},
        {"the amount", 10, "1234.51"},
        {"the date", 1, "3/8/93"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Name);
        // Each edit starts from the record again, so that an earlier edit cannot make a later one
        // count as changed.
        form->SetData(&edited);
        At<TInputLine>(*form, e.Control)->Data = e.Text;
        // Only "42" is no change: the account line hands it over padded to six characters, "
        // 42", just as the record has it.
        EXPECT_EQ(form->Changed(), e.Text != "42");
    }
    form->SetData(&edited);
    At<TRadioButtons>(*form, 18)->Value = Cash;
    EXPECT_TRUE(form->Changed());
}

TEST_F(FormTest, AStoredFormComesBackAsAWorkingForm) {
    std::unique_ptr<TForm> original(MakeForm());
    // These bytes serve three times: for the checks of the layout, for loading the form, and for
    // comparison with what the loaded form stores.
    const Bytes bytes = StoredBytes(*original);
    ASSERT_GE(bytes.size(), 2u);
    // The stream opens with the number of the registered type, low byte first: 86 + 39 * 256 =
    // 10070.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 10070);
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{20, 0})) << "KeyWidth last";

    // The fiscal year travels with the form, not with the globals.
    FFYear = 2000;
    FFMnth = 1;
    std::unique_ptr<TForm> loaded = LoadAs<TForm>(bytes);
    ASSERT_NE(loaded, nullptr);
    ExpectReceiptForm(*loaded, 1992, 7);
    // Storing the loaded form again also covers what ExpectReceiptForm does not look at.
    EXPECT_EQ(StoredBytes(*loaded), bytes);

    // It types, converts and validates as the form it was stored from.
    TForm* form = Open(nullptr, nullptr, loaded.release());
    Screen.Type("3/7/92");
    Screen.Key(kbTab);
    Screen.Type("7");
    // Two Tabs pass over the name to the amount. The name stays empty, and the receipt can be
    // stored all the same.
    Screen.Keys({kbTab, kbTab});
    Screen.Type("1234.5");
    Screen.Key(kbEnter);
    // 1992/03/07 lies before the fiscal year.
    Answer("Error: " + Incorrect, kbEnter);
    Screen.Then([&] {
        EXPECT_EQ(form->Current, form->At(1));
        // The refused save has already put the typed 3/7/92 into its full form.
        EXPECT_EQ(At<TInputLine>(*form, 1)->Data, "03/07/1992");
        // The refusal leads back to the date, where typing replaces the old text. 1993/02/15 lies
        // in the year that began in July 1992, so this save goes through.
        Screen.Type("2/15/93");
        Screen.Key(kbEnter);
    });
    RunProgram();
    EXPECT_FALSE(StillOpen(form));
    ASSERT_EQ(List->Stored.size(), 1u);
    const TDataRec& rec = List->Stored.front();
    EXPECT_EQ(FieldText(rec.RcptDate), "1993/02/15");
    EXPECT_EQ(FieldText(rec.Acct), "     7");
    EXPECT_EQ(FieldText(rec.RcptAmnt), "1,234.50");
}

TEST_F(FormTest, ADamagedFormIsAStreamError) {
    std::unique_ptr<TForm> original(MakeForm());
    Bytes bytes = StoredBytes(*original);
    int status = stOk;
    // Without its last byte the stream ends in the middle of KeyWidth, and loading must give no
    // form rather than one half read.
    EXPECT_EQ(LoadAs<TForm>(Bytes(bytes.begin(), bytes.end() - 1), &status), nullptr);
    EXPECT_EQ(status, stReadError);
    // The stream is whole again, but the high byte of KeyWidth is now 0xFF, which turns 20 into
    // 0xFF14. Such a width must be refused as a read error too.
    bytes[bytes.size() - 1] = 0xFF;
    EXPECT_EQ(LoadAs<TForm>(bytes, &status), nullptr);
    EXPECT_EQ(status, stReadError);
}

} // namespace
