// The daily cash report's dialog: its controls, how it looks, the data it
// exchanges, and the run from the dialog to the printed report.
#include "reports/cash_report.h"

#include "database/data_collection.h"
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "platform/clock.h"
#include "printer/printer.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_buttons.h"
#include "ui/views/frame.h"

#include "database/form_scenario.h"
#include "reports/report_fixture.h"
#include "support/guards.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <typeinfo>

namespace {

// The controls in their insertion order, each with its bounds, what it
// links to (a label's or a history's line, by place) and its settings: an
// input line's length and highest amount, a label's text, a history's list.
struct TControl {
    // Compared with typeid(*v), the exact class, so a place that expects a plain TInputLine is not
    // met by a class derived from it.
    const std::type_info& Type;
    TRect Bounds;
    // Zero-based place in CashControls, the same number At takes; -1 marks a control that links to
    // nothing. The "Clerk" label holds 1, the clerk's input line.
    int Link = -1;
    int MaxLen = 0;
    double RMax = 0;
    const char* Text = "";
    std::uint16_t HistoryId = 0;
};
// A row's place is its identity: inserting or moving one shifts the Link numbers of its neighbours
// and the places 1, 7, 43, 45 and 46 that the tests name directly. The right and bottom edges of a
// TRect lie outside the view, so the frame spans 56 columns and 18 rows.
const TControl CashControls[] = {
    {typeid(TFrame), TRect(0, 0, 56, 18)},
    {typeid(TInputLine), TRect(9, 2, 27, 3), -1, 30},
    {typeid(TLabel), TRect(2, 2, 8, 3), 1, 0, 0, "Clerk"},
    {typeid(THistory), TRect(28, 2, 31, 3), 1, 0, 0, "", hlClerk},
    {typeid(TDateInputLine), TRect(38, 2, 50, 3), -1, 10},
    {typeid(TLabel), TRect(32, 2, 38, 3), 4, 0, 0, "Date"},
    {typeid(THistory), TRect(51, 2, 54, 3), 4, 0, 0, "", hlReceiptDate},
    {typeid(TDollarInputLine), TRect(8, 4, 15, 5), -1, 7, 100},
    {typeid(TLabel), TRect(2, 4, 7, 5), 7, 0, 0, "$.01"},
    {typeid(TDollarInputLine), TRect(8, 5, 15, 6), -1, 7, 100},
    {typeid(TLabel), TRect(2, 5, 7, 6), 9, 0, 0, "$.05"},
    {typeid(TDollarInputLine), TRect(8, 6, 15, 7), -1, 7, 100},
    {typeid(TLabel), TRect(2, 6, 7, 7), 11, 0, 0, "$.10"},
    {typeid(TDollarInputLine), TRect(8, 7, 15, 8), -1, 7, 500},
    {typeid(TLabel), TRect(2, 7, 7, 8), 13, 0, 0, "$.25"},
    {typeid(TDollarInputLine), TRect(8, 8, 15, 9), -1, 8, 1000},
    {typeid(TLabel), TRect(2, 8, 7, 9), 15, 0, 0, "$.50"},
    {typeid(TDollarInputLine), TRect(23, 4, 31, 5), -1, 12, 100000},
    {typeid(TLabel), TRect(16, 4, 22, 5), 17, 0, 0, "$1"},
    {typeid(TDollarInputLine), TRect(23, 5, 31, 6), -1, 12, 100000},
    {typeid(TLabel), TRect(16, 5, 22, 6), 19, 0, 0, "$5"},
    {typeid(TDollarInputLine), TRect(23, 6, 31, 7), -1, 12, 100000},
    {typeid(TLabel), TRect(16, 6, 22, 7), 21, 0, 0, "$10"},
    {typeid(TDollarInputLine), TRect(23, 7, 31, 8), -1, 12, 100000},
    {typeid(TLabel), TRect(16, 7, 22, 8), 23, 0, 0, "$20"},
    {typeid(TDollarInputLine), TRect(23, 8, 31, 9), -1, 12, 100000},
    {typeid(TLabel), TRect(16, 8, 22, 9), 25, 0, 0, "Other"},
    {typeid(TDollarInputLine), TRect(40, 4, 53, 5), -1, 12, 999999.99},
    {typeid(TLabel), TRect(32, 4, 39, 5), 27, 0, 0, "Checks"},
    {typeid(TDollarInputLine), TRect(40, 6, 53, 7), -1, 12, 999999.99},
    {typeid(TLabel), TRect(32, 5, 39, 6), 29, 0, 0, "Money"},
    {typeid(TLabel), TRect(32, 6, 39, 7), 29, 0, 0, "Orders"},
    {typeid(TDollarInputLine), TRect(40, 8, 53, 9), -1, 12, 999999.99},
    {typeid(TLabel), TRect(32, 7, 39, 8), 32, 0, 0, "Credit"},
    {typeid(TLabel), TRect(32, 8, 39, 9), 32, 0, 0, "Cards"},
    {typeid(TDollarInputLine), TRect(40, 10, 53, 11), -1, 12, 99999.99},
    {typeid(TLabel), TRect(24, 10, 39, 11), 35, 0, 0, "Less Card Fees"},
    {typeid(TDollarInputLine), TRect(40, 11, 53, 12), -1, 12, 99999.99},
    {typeid(TLabel), TRect(29, 11, 39, 12), 37, 0, 0, "Paid Out"},
    {typeid(TDollarInputLine), TRect(40, 12, 53, 13), -1, 12, 9999.99},
    {typeid(TLabel), TRect(29, 12, 39, 13), 39, 0, 0, "Cash Fund"},
    {typeid(TDollarInputLine), TRect(40, 13, 53, 14), -1, 12, 99999.99},
    {typeid(TLabel), TRect(29, 13, 39, 14), 41, 0, 0, "Deposit"},
    {typeid(TRadioButtons), TRect(2, 11, 15, 15)},
    {typeid(TLabel), TRect(2, 10, 15, 11), 43, 0, 0, "Printer"},
    {typeid(TButton), TRect(15, 15, 23, 17), -1, 0, 0, "~O~K"},
    {typeid(TButton), TRect(25, 15, 35, 17), -1, 0, 0, "Cancel"},
};

// The headless program on 15 July 1992, in the fiscal year from July 1992,
// with LPT1 and LPT2 writing files of a scratch directory.
class CashDialogTest : public ReceiptScenario {
protected:
    // Today is a member, so the clock is already fixed when this runs. A failed assertion returns
    // before the ports are made and skips the test body, but TearDown still runs.
    void SetUp() override {
        ReceiptScenario::SetUp();
        ASSERT_TRUE(Today.Ok);
        Ports = std::make_unique<TScratchPorts>(Dir);
    }
    void TearDown() override {
        // The ports go first, in the reverse order of SetUp. After a failed SetUp the pointer is
        // null, and reset on it does nothing.
        Ports.reset();
        ReceiptScenario::TearDown();
    }

    // The file port n writes.
    std::string Port(int n) const { return Ports->File(n); }

    // Types a text into each field from the clerk on, Tab after each, and
    // picks LPT2.
    void Fill(const std::vector<std::string_view>& texts) {
        // The tests call this before the dialog runs, so the keys wait for it. The texts must
        // follow the tab order, one for each of the 19 input lines; one too few would send the
        // Down and Space below to an input line.
        for (std::string_view t : texts) {
            Screen.Type(t);
            Screen.Key(kbTab);
        }
        // The nineteenth Tab leaves the deposit line for the radio buttons, where LPT1 is marked;
        // Down goes to LPT2 and Space picks it.
        Screen.Keys({kbDown, kbSpace});
    }

    // The message box in front: its title and text.
    static std::string Shown() {
        // The cast gives null when no dialog is in front; the empty text then fails the caller's
        // comparison instead of crashing the test.
        auto* box = dynamic_cast<TDialog*>(Desktop->Current);
        if (!box)
            return "";
        for (const auto& v : box->Subviews())
            if (auto* text = dynamic_cast<TStaticText*>(v.get()))
                return box->Title + ": " + text->Text;
        return box->Title;
    }

    TDataCollection Receipts{10,   10, sizeof(TDataRec), StringKey, "Acme Tools", ReceiptKey2Ofs,
                             1992, 7};
    TFixedDate Today{1992, 7, 15};
    TScratchDir Scratch{"cash"};
    // Initialized from Scratch, so it must stay declared after it: members are built in
    // declaration order.
    std::filesystem::path Dir = Scratch.Path();
    std::unique_ptr<TScratchPorts> Ports;
};

TEST_F(CashDialogTest, EveryControlInItsPlace) {
    std::unique_ptr<TDialog> d(CashReportDialog(Receipts));
    EXPECT_EQ(d->Title, "Daily Cash Report");
    EXPECT_EQ(d->GetBounds(), TRect(0, 0, 56, 18));
    EXPECT_TRUE(d->Options & ofCentered);
    EXPECT_EQ(d->HelpCtx, hcPrntCRDBox);
    // The dialog exchanges a TCashReportData as one block, so a control added, dropped or resized
    // without the same change to the record shows here.
    EXPECT_EQ(d->DataSize(), sizeof(TCashReportData));
    EXPECT_EQ(d->Current, d->At(1)) << "the focus starts on the clerk";
    // Has to stop the test on failure: the loop runs to the dialog's count and would read past the
    // end of CashControls if the dialog had more controls.
    ASSERT_EQ(d->Count(), static_cast<int>(std::size(CashControls)));
    for (int i = 0; i < d->Count(); ++i) {
        SCOPED_TRACE(i);
        const TControl& c = CashControls[i];
        TView* v = d->At(i);
        EXPECT_EQ(typeid(*v), c.Type);
        EXPECT_EQ(v->GetBounds(), c.Bounds);
        // The casts are separate checks, not a chain, because a control can match two: a dollar
        // line is checked here for its length and next for its range.
        if (auto* line = dynamic_cast<TInputLine*>(v)) {
            EXPECT_EQ(line->MaxLen, c.MaxLen);
        }
        if (auto* money = dynamic_cast<TDollarInputLine*>(v)) {
            EXPECT_EQ(money->RMin, TReal6(0));
            // The expected double goes through TReal6 too, so a limit such as 999999.99 is rounded
            // the same way on both sides.
            EXPECT_EQ(money->RMax, TReal6(c.RMax));
        }
        if (auto* date = dynamic_cast<TDateInputLine*>(v)) {
            EXPECT_EQ(date->FYear, 1992);
            EXPECT_EQ(date->FMnth, 7);
        }
        if (auto* label = dynamic_cast<TLabel*>(v)) {
            EXPECT_EQ(label->Text, c.Text);
            EXPECT_EQ(label->Link, d->At(c.Link));
        }
        if (auto* history = dynamic_cast<THistory*>(v)) {
            EXPECT_EQ(history->HistoryId, c.HistoryId);
            EXPECT_EQ(history->Link, d->At(c.Link));
        }
        if (auto* button = dynamic_cast<TButton*>(v)) {
            EXPECT_EQ(button->Title, c.Text);
        }
    }
    // The order matters to the data: the dialog stores the chosen button's place, so LPT1 comes
    // out as 0 and LPT2 as 1.
    EXPECT_EQ(At<TRadioButtons>(*d, 43)->Strings,
              (std::vector<std::string>{"LPT1", "LPT2", "LPT3", "Screen"}));
    EXPECT_EQ(At<TButton>(*d, 45)->Command, cmOK);
    EXPECT_EQ(At<TButton>(*d, 45)->Flags, bfDefault);
    EXPECT_EQ(At<TButton>(*d, 46)->Command, cmCancel);
    EXPECT_EQ(At<TButton>(*d, 46)->Flags, bfNormal);
}

TEST_F(CashDialogTest, TheDialogWithItsDefaults) {
    TDialog* d = CashReportDialog(Receipts);
    TCashReportData data = CashReportDefaults(Receipts);
    // Queued before ExecuteDialog, which returns only when the dialog has ended. Esc has to follow
    // the comparison; sent sooner, it would close the dialog before its rows were read.
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(12, 3, 68, 21)),
                  (std::vector<std::string>{
                      "╔═[■]═════════════ Daily Cash Report ══════════════════╗",
                      "║                                                      ║",
                      "║  Clerk                    ▐↓▌  Date  07/15/1992  ▐↓▌ ║",
                      "║                                                      ║",
                      "║  $.01  0.00    $1     0.00     Checks  0.00          ║",
                      "║  $.05  0.00    $5     0.00     Money                 ║",
                      "║  $.10  0.00    $10    0.00     Orders  0.00          ║",
                      "║  $.25  0.00    $20    0.00     Credit                ║",
                      "║  $.50  0.00    Other  0.00     Cards   0.00          ║",
                      "║                                                      ║",
                      "║  Printer               Less Card Fees  0.00          ║",
                      "║  (•) LPT1                   Paid Out   0.00          ║",
                      "║  ( ) LPT2                   Cash Fund  0.00          ║",
                      "║  ( ) LPT3                   Deposit    0.00          ║",
                      "║  ( ) Screen                                          ║",
                      "║                OK   ▄   Cancel  ▄                    ║",
                      "║               ▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀                    ║",
                      "╚══════════════════════════════════════════════════════╝",
                  }));
        // clang-format on
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Application->ExecuteDialog(d, &data), cmCancel);
}

// What the user types, field by field; the Pennies line is first refused.
const std::vector<std::string_view> Typed = {
    "Pat Lee", "7/14/92", "100.01", "2.5", "3.10",  "12.25", "5.50", "41",  "85",  "120",
    "360",     "100",     "1250",   "50",  "75.25", "2.25",  "0",    "100", "1900"};

// After the table of fields is filled, it shows the change of form as well as the values:
// "7/14/92" is stored as "1992/07/14", "2.5" as "2.50" and "1250" as "1,250.00".
TEST_F(CashDialogTest, TypedFiguresComeOutAsStoredTextsAndAnAmountOutOfRangeIsRefused) {
    TDialog* d = CashReportDialog(Receipts);
    TCashReportData data = CashReportDefaults(Receipts);
    Fill(Typed);
    // Enter presses OK, the default button, and that is when the range is checked: Tab had left
    // 100.01 in a line limited to 100 without complaint.
    Screen.Key(kbEnter);
    Screen.Then([&] {
        EXPECT_EQ(Shown(), "Error: " + MoneyRangeMessage(TReal6(0), TReal6(100)));
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        // The refusal puts the focus back on the offending line, so the correction needs no Tab.
        // The new text replaces 100.01 rather than adding to it, as the stored 1.23 shows.
        EXPECT_EQ(d->Current, d->At(7)) << "the pennies line";
        Screen.Type("1.23");
        Screen.Key(kbEnter);
    });
    ASSERT_EQ(Application->ExecuteDialog(d, &data), cmOK);
    const struct {
        std::string_view Field;
        std::string_view Text;
    } fields[] = {
        {FieldText(data.Clerk), "Pat Lee"},        {FieldText(data.CashDate), "1992/07/14"},
        {FieldText(data.Pennies), "1.23"},         {FieldText(data.Nickels), "2.50"},
        {FieldText(data.Dimes), "3.10"},           {FieldText(data.Quarters), "12.25"},
        {FieldText(data.Halves), "5.50"},          {FieldText(data.Ones), "41.00"},
        {FieldText(data.Fives), "85.00"},          {FieldText(data.Tens), "120.00"},
        {FieldText(data.Twenties), "360.00"},      {FieldText(data.OtherBills), "100.00"},
        {FieldText(data.Checks), "1,250.00"},      {FieldText(data.MoneyOrders), "50.00"},
        {FieldText(data.CreditCards), "75.25"},    {FieldText(data.CardFees), "2.25"},
        {FieldText(data.PaidOut), "0.00"},         {FieldText(data.CashFund), "100.00"},
        {FieldText(data.DepositAmnt), "1,900.00"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.Field, f.Text);
    EXPECT_EQ(data.PrinterPort.Get(), 1);
}

// The report printed on the port chosen holds what the dialog handed over,
// then the closing line; the user is told it was printed.
TEST_F(CashDialogTest, PrintCashReportPrintsWhatTheDialogGaveOnThePortChosen) {
    std::vector<std::string_view> typed = Typed;
    // Place 2 is the pennies text. With 1.23 within the limit, no error box comes between the
    // dialog and the confirmation.
    typed[2] = "1.23";
    Fill(typed);
    Screen.Key(kbEnter);
    Screen.Then([&] {
        // Turbo Vision's static text centres a line that begins with \x03. A hex escape swallows
        // the hex digits that follow it, and T is none; a message starting with a digit or a
        // letter from A to F would need the literal split there.
        EXPECT_EQ(Shown(), "Confirm: \x03The report was printed.\r\x03" + Port(2));
        Screen.Key(kbEnter);
    });
    PrintCashReport(Receipts);

    // Written out by hand so that the dialog's conversions are tested too. PaidOut keeps its
    // default 0.00, which the typed "0" becomes, and PrinterPort stays 0 although LPT2 was chosen,
    // since the report's text does not depend on it.
    TCashReportData expected = CashReportDefaults(Receipts);
    SetFieldText(expected.Clerk, "Pat Lee");
    SetFieldText(expected.CashDate, "1992/07/14");
    SetFieldText(expected.Pennies, "1.23");
    SetFieldText(expected.Nickels, "2.50");
    SetFieldText(expected.Dimes, "3.10");
    SetFieldText(expected.Quarters, "12.25");
    SetFieldText(expected.Halves, "5.50");
    SetFieldText(expected.Ones, "41.00");
    SetFieldText(expected.Fives, "85.00");
    SetFieldText(expected.Tens, "120.00");
    SetFieldText(expected.Twenties, "360.00");
    SetFieldText(expected.OtherBills, "100.00");
    SetFieldText(expected.Checks, "1,250.00");
    SetFieldText(expected.MoneyOrders, "50.00");
    SetFieldText(expected.CreditCards, "75.25");
    SetFieldText(expected.CardFees, "2.25");
    SetFieldText(expected.CashFund, "100.00");
    SetFieldText(expected.DepositAmnt, "1,900.00");
    const std::string mine = (Dir / "expected.prn").string();
    {
        // The inner block ends the printer's life before the file is read back for the comparison.
        TPrinter p(mine);
        WriteCashReport(p, Receipts, expected);
        p.Print(FormFeed);
    }
    EXPECT_EQ(FileText(Port(2)), FileText(mine));
    // Both files come from the same writer, so their agreement would also hold for two empty ones;
    // the clerk's name proves there is a report in them.
    EXPECT_NE(FileText(mine).find("Prepared by Pat Lee"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Port(1)));
}

// A clerk is typed first, so the dialog is left with changed data. No step is queued for a message
// box, since none may follow the Esc.
TEST_F(CashDialogTest, CancelPrintsNothingAndSaysNothing) {
    Screen.Type("Pat Lee");
    Screen.Key(kbEsc);
    PrintCashReport(Receipts);
    EXPECT_FALSE(std::filesystem::exists(Port(1)));
    EXPECT_FALSE(std::filesystem::exists(Port(2)));
}

} // namespace
