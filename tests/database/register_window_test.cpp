// The register of a list window: its rows and totals, the filter, sorting,
// and receipts changed through either window.
#include "database/list_scenario.h"

#include "database/register_window.h"
#include "ids/commands.h"
#include "ui/controls/input_line.h"
#include "ui/program/desktop.h"
#include "util/str_util.h"

namespace {

using NameList = std::vector<std::string>;

// Each test starts with a list window over four receipts of July and August 1992. Keys, clicks and
// Then steps are queued and played in order by RunProgram, so a check on the effect of a key
// belongs in a later step. Messages and direct calls such as OpenRegister or SortBy act at once.
class RegisterScenario : public ListScenario {
protected:
    // The desktop holds the window, and it goes with the program in TearDown; the pointer must not
    // be used after the window has closed.
    TListDialog* W = nullptr;

    void SetUp() override {
        ListScenario::SetUp();
        // The tests lean on these values: "johnson" occurs in two names of differing case and in
        // one address, two receipts share July 1, and the amounts add up to 1,834.49. The leading
        // :: is needed because ListScenario has a shorter Receipt of its own that hides the
        // seven-argument one.
        MakeFile({
            ::Receipt("1992/07/01", "    12", "Johnson Hardware", "480.00", "1 Main St", CashSale,
                      Cash),
            ::Receipt("1992/07/01", "    15", "Smith & Sons", "1,234.50", "2 Oak Ave", AcctRec,
                      Check),
            ::Receipt("1992/07/02", "     7", "Maria JOHNSON", "20.00", "", UD1, CreditCard),
            ::Receipt("1992/08/15", "   100", "Acme Supply", "99.99", "5 Elm, Johnsonville", UD3,
                      MoneyOrder),
        });
        W = OpenWindow();
        ASSERT_TRUE(W);
    }

    // Opens the register of the list window; it comes to the front.
    static void OpenRegister(TListDialog* w) { Message(w, evCommand, cmRegister, nullptr); }
    // Searches the desktop anew on each call, so once the register has closed the result is
    // nullptr and not a stale pointer.
    static TRegisterWindow* Reg() {
        for (const auto& v : Desktop->Subviews())
            if (auto* r = dynamic_cast<TRegisterWindow*>(v.get()))
                return r;
        return nullptr;
    }
    // Names come in row order, after filter and sorting. Without a register the list is empty,
    // since the loop tests Reg() before it touches the rows.
    static NameList Shown() {
        NameList names;
        for (int i = 0; Reg() && i < Reg()->Rows.Count(); ++i)
            names.emplace_back(FieldText(Reg()->Rows.Receipt(i)->Name));
        return names;
    }
    // A row as shown, blanks run together.
    static std::string Row(int i) { return Squeezed(Reg()->Lines->GetText(i, 500)); }

    // Types the filter and the date range as a user does: Alt and the
    // label's letter goes to a line, whose text is selected and deleted.
    void Filter(std::string_view text, std::string_view from = "", std::string_view to = "") {
        const std::pair<std::uint16_t, std::string_view> lines[] = {
            {kbAltL, text}, {kbAltM, from}, {kbAltT, to}};
        // Every line is emptied even if nothing is typed into it, so an omitted date clears the
        // one an earlier call left behind.
        for (const auto& [key, typed] : lines) {
            Screen.Keys({key, kbHome});
            Screen.Key(kbEnd, kbShift);
            Screen.Key(kbDel);
            Screen.Type(typed);
        }
    }
};

TEST_F(RegisterScenario, ShowsEveryColumnWithRunningTotalsOnAWideScreen) {
    Screen.Resize(132, 30);
    Screen.Then([&] {
        OpenRegister(W);
        // A failed ASSERT returns from this lambda alone, which is enough to keep the lines below
        // from using a null register.
        ASSERT_TRUE(Reg());
        EXPECT_EQ(Desktop->Current, Reg());
        EXPECT_EQ(Reg()->Size, TPoint(132, 28)) << "it fills the desktop";
        EXPECT_EQ(Reg()->GetTitle(80), "Register AT199207");
        EXPECT_EQ(Row(0), "07/01/1992 12 Johnson Hardware 480.00 Cash Sales Cash 480.00");
        EXPECT_EQ(Row(1), "07/01/1992 15 Smith & Sons 1,234.50 Accounts Receivable Check 1,714.50");
        EXPECT_EQ(Row(2), "07/02/1992 7 Maria JOHNSON 20.00 Fees & Services Credit Card 1,734.50");
        EXPECT_EQ(Row(3), "08/15/1992 100 Acme Supply 99.99 Other Money Order 1,834.49");
        // Amounts and totals stand right-aligned.
        const std::string a = Reg()->Lines->GetText(0, 500), b = Reg()->Lines->GetText(1, 500);
        // Position plus text length is the column where the amount ends: 6 characters for 480.00,
        // 8 for 1,234.50. In row 0 the running total is 480.00 too, but find stops at the first
        // match, the amount.
        EXPECT_EQ(a.find("480.00") + 6, b.find("1,234.50") + 8);
        EXPECT_EQ(Reg()->Summary(), "4 receipts   Total 1,834.49");
    });
    RunProgram();
}

TEST_F(RegisterScenario, ColumnsThatDoNotFitAreDroppedFromTheRight) {
    using C = TRegisterColumn;
    // At 40 and at 25 the same three columns remain; the name is then the last one, and its right
    // edge moves in from 40 to 25.
    const struct {
        int Width;
        std::vector<C> Columns;
    } cases[] = {
        {120, {C::Date, C::Account, C::Name, C::Amount, C::Category, C::PaidBy, C::Total}},
        {76, {C::Date, C::Account, C::Name, C::Amount, C::Category, C::PaidBy}},
        {40, {C::Date, C::Account, C::Name}},
        {25, {C::Date, C::Account, C::Name}},
        {12, {C::Date}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        const std::vector<TColumnPlace> places = RegisterLayout(c.Width, 8);
        std::vector<C> columns;
        for (const TColumnPlace& p : places)
            columns.push_back(p.Column);
        EXPECT_EQ(columns, c.Columns);
        // The name takes what is left over; nothing runs past the width.
        const TColumnPlace& last = places.back();
        // With three or more columns the name is among them and takes up the slack, so the last
        // column ends exactly at the width. At 12 only the date is left, and it may end short of
        // it.
        if (places.size() > 2) {
            EXPECT_EQ(last.X + last.Width, c.Width);
        }
        EXPECT_LE(last.X + last.Width, c.Width);
    }
    // On the 80 columns of this screen the total goes first.
    OpenRegister(W);
    // The row ends at Check, without the 1,714.50 the wide screen shows. RunProgram is not needed,
    // as nothing here waits on queued input.
    EXPECT_EQ(Row(1), "07/01/1992 15 Smith & Sons 1,234.50 Accounts Receivable Check");
}

TEST_F(RegisterScenario, TheFilterKeepsMatchesOfAnyCaseWithinTheDateRange) {
    // The text is looked for in names, addresses, accounts and amounts, the latter with or without
    // the comma. Both dates are inclusive: From 7/2 keeps the receipt of July 2, To 7/1 those of
    // July 1. A date that cannot be read sets no bound, so 13/1/92 keeps all four receipts and
    // adds a note to the summary.
    const struct {
        const char* Text;
        const char* From;
        const char* To;
        NameList Kept;
        const char* Summary;
    } cases[] = {
        {"johnson",
         "",
         "",
         {"Johnson Hardware", "Maria JOHNSON", "Acme Supply"},
         "3 of 4 receipts   Total 599.99"},
        {"JOHN", "", "7/1/92", {"Johnson Hardware"}, "1 of 4 receipts   Total 480.00"},
        {"", "7/2/1992", "", {"Maria JOHNSON", "Acme Supply"}, "2 of 4 receipts   Total 119.99"},
        {"",
         "1992/7/1",
         "7-1-92",
         {"Johnson Hardware", "Smith & Sons"},
         "2 of 4 receipts   Total 1,714.50"},
        {"1234", "", "", {"Smith & Sons"}, "1 of 4 receipts   Total 1,234.50"},
        {"1,234.5", "", "", {"Smith & Sons"}, "1 of 4 receipts   Total 1,234.50"},
        {"100", "", "", {"Acme Supply"}, "1 of 4 receipts   Total 99.99"},
        {"oak", "", "", {"Smith & Sons"}, "1 of 4 receipts   Total 1,234.50"},
        {"zzz", "", "", {}, "0 of 4 receipts   Total 0.00"},
        {"",
         "",
         "",
         {"Johnson Hardware", "Smith & Sons", "Maria JOHNSON", "Acme Supply"},
         "4 receipts   Total 1,834.49"},
        {"",
         "13/1/92",
         "",
         {"Johnson Hardware", "Smith & Sons", "Maria JOHNSON", "Acme Supply"},
         "4 receipts   Total 1,834.49   From is no date of the fiscal year."},
    };
    OpenRegister(W);
    // The steps run only in RunProgram, after this loop has ended. They may hold c by reference
    // because it refers to an element of cases, which lives until the test returns; a copy made
    // per round would be gone by then.
    for (const auto& c : cases) {
        Filter(c.Text, c.From, c.To);
        Screen.Then([&] {
            SCOPED_TRACE(c.Text + std::string(" ") + c.From + "-" + c.To);
            EXPECT_EQ(Shown(), c.Kept);
            EXPECT_EQ(Reg()->Summary(), c.Summary);
        });
    }
    RunProgram();
}

TEST_F(RegisterScenario, AHeadingSortsByItsColumnAndTheRunningTotalFollows) {
    OpenRegister(W);
    TRegisterWindow* r = Reg();
    // A click on the heading of the names.
    const auto places = RegisterLayout(r->Lines->LineWidth(), 8);
    // Index 2 is the name, after date and account. Its X counts from the start of a line, so the
    // window's origin and an inset are added to get a screen column.
    const int nameX = r->Origin.X + 2 + places[2].X;
    Screen.Click(nameX, r->Origin.Y + 1 + 2);
    Screen.Then([&] {
        EXPECT_EQ(Shown(),
                  (NameList{"Acme Supply", "Johnson Hardware", "Maria JOHNSON", "Smith & Sons"}));
        // Running counts rows from 0 in the sorted order: 99.99 for Acme plus 480.00 for Johnson.
        EXPECT_EQ(MoneyStr(r->Rows.Running(1)).Str(), std::string("579.99"));
        // A second click on the same heading turns the order round; the next step sees the result.
        Screen.Click(nameX, r->Origin.Y + 1 + 2);
    });
    Screen.Then([&] {
        EXPECT_EQ(Shown(),
                  (NameList{"Smith & Sons", "Maria JOHNSON", "Johnson Hardware", "Acme Supply"}));
        // Another column starts ascending again, and amounts compare as numbers: as texts,
        // 1,234.50 would come before 20.00.
        r->SortBy(TRegisterColumn::Amount);
        EXPECT_EQ(Shown(),
                  (NameList{"Maria JOHNSON", "Acme Supply", "Johnson Hardware", "Smith & Sons"}));
        // The order is not alphabetical, which would put Cash before Check.
        r->SortBy(TRegisterColumn::PaidBy); // Check, Cash, Money Order, Credit Card
        EXPECT_EQ(Shown(),
                  (NameList{"Smith & Sons", "Johnson Hardware", "Acme Supply", "Maria JOHNSON"}));
        r->SortBy(TRegisterColumn::Date);
        // Receipts of the same day are turned round as well, so Smith now precedes Johnson.
        r->SortBy(TRegisterColumn::Date); // the key order backwards
        EXPECT_EQ(Shown(),
                  (NameList{"Acme Supply", "Maria JOHNSON", "Smith & Sons", "Johnson Hardware"}));
        // A filter keeps the order.
        Filter("johnson");
    });
    Screen.Then([&] {
        EXPECT_EQ(Shown(), (NameList{"Acme Supply", "Maria JOHNSON", "Johnson Hardware"}));
    });
    RunProgram();
}

TEST_F(RegisterScenario, AReceiptChangedInEitherWindowShowsInTheOther) {
    OpenRegister(W);
    Filter("maria");
    Screen.Key(kbEnter); // Maria's form, the list window's own
    Screen.Then([&] {
        ASSERT_EQ(Forms().size(), 1u);
        EXPECT_EQ(Forms()[0]->ListDialog, W);
        EXPECT_EQ(FieldText(Forms()[0]->PrevData->Name), "Maria JOHNSON");
        // Enter again in the register only brings the same form forward.
        Reg()->Select();
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        ASSERT_EQ(Forms().size(), 1u);
        EXPECT_EQ(Desktop->Current, Forms()[0]);
        // The amount, and Save.
        Screen.Keys({kbTab, kbTab, kbTab});
        Screen.Type("25");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_TRUE(Forms().empty());
        EXPECT_EQ(Reg()->Summary(), "1 of 4 receipts   Total 25.00");
        EXPECT_EQ(Reg()->GetTitle(80), "Register AT199207 *");
        EXPECT_EQ(FieldText(Reg()->FocusedReceipt()->RcptAmnt), "25.00");
        // A new receipt from the list window.
        W->Select();
        Screen.Key(kbIns);
    });
    // Typing waits for a step of its own, so that the form opened by Ins is in front to receive
    // it.
    Screen.Then([&] { TypeReceipt("9/1/92", "5", "Maria Lopez"); });
    Screen.Then([&] {
        // The filter "maria" still holds and lets the new receipt in: 25.00 and 1,234.50 make
        // 1,259.50.
        EXPECT_EQ(Shown(), (NameList{"Maria JOHNSON", "Maria Lopez"}));
        EXPECT_EQ(Reg()->Summary(), "2 of 5 receipts   Total 1,259.50");
        // Del on the rows deletes with the list window's question.
        Reg()->Select();
        // The rows must have the focus, since Del in the filter line would edit its text instead.
        Reg()->Lines->Select();
        Reg()->Lines->FocusItem(1);
        Screen.Key(kbDel);
    });
    Answer("Warning: Are you sure you want to delete this item?", 'y');
    Screen.Then([&] {
        EXPECT_EQ(Shown(), (NameList{"Maria JOHNSON"}));
        EXPECT_EQ(W->List->Range, 4);
        // Row 1 of the filtered rows was Maria Lopez, while item 1 of the collection is Smith &
        // Sons. That Smith is still here shows the row was mapped to its own receipt.
        EXPECT_EQ(Names(*W->DataCollection),
                  (NameList{"Johnson Hardware", "Smith & Sons", "Maria JOHNSON", "Acme Supply"}));
    });
    RunProgram();
}

TEST_F(RegisterScenario, AStoredReceiptTakesTheFocusAndADeletedOneLeavesItOnTheNext) {
    OpenRegister(W);
    Screen.Keys({kbDown, kbEnter}); // Smith's form
    Screen.Then([&] {
        // End moves the cursor behind the name, so that " Ltd" is appended and does not replace
        // it.
        Screen.Keys({kbTab, kbTab, kbEnd});
        Screen.Type(" Ltd");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_EQ(FieldText(Reg()->FocusedReceipt()->Name), "Smith & Sons Ltd");
        Reg()->Lines->Select();
        // Row 2 is Maria; once she is deleted, Acme moves up into that row and has the focus.
        Reg()->Lines->FocusItem(2);
        Screen.Key(kbDel);
    });
    Answer("Warning: Are you sure you want to delete this item?", 'y');
    Screen.Then([&] {
        EXPECT_EQ(Shown(), (NameList{"Johnson Hardware", "Smith & Sons Ltd", "Acme Supply"}));
        EXPECT_EQ(FieldText(Reg()->FocusedReceipt()->Name), "Acme Supply");
    });
    RunProgram();
}

TEST_F(RegisterScenario, OneRegisterForEachListWindowClosingWithIt) {
    OpenRegister(W);
    TRegisterWindow* first = Reg();
    ASSERT_TRUE(first);
    W->Select();
    OpenRegister(W);
    // The second command made no new window but brought the first one back in front of the list
    // window.
    EXPECT_EQ(Desktop->Current, first);
    int registers = 0;
    for (const auto& v : Desktop->Subviews())
        registers += dynamic_cast<TRegisterWindow*>(v.get()) != nullptr;
    EXPECT_EQ(registers, 1);
    Screen.Key(kbDel);
    Screen.Then([&] {
        EXPECT_EQ(Reg()->Rows.All(), 4) << "Del in the filter line deletes no receipt";
        // From here on W and first must not be used; the last step searches the desktop through
        // Reg() instead.
        W->Close();
    });
    Screen.Then([&] { EXPECT_EQ(Reg(), nullptr); });
    RunProgram();
}

} // namespace
