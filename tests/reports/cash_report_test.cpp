// The daily cash report's bytes: the counted amounts beside the day's
// receipts, the short or over line, and exact sums.
#include "reports/cash_report.h"

#include "platform/clock.h"
#include "util/str_util.h"

#include "reports/report_fixture.h"
#include "support/guards.h"

#include <string>
#include <vector>

namespace {

// The lines of a report; "<CR>" in a literal stands for the carriage return
// that takes the printer back to strike an underline under the amounts.
using TLines = std::vector<std::string>;

// Adds the form-feed entry itself, so the lists below leave it out. In them, adjacent literals
// without a comma join: the credit card amounts and the "<CR>" literal under them are one entry, a
// single line struck twice.
TLines Expected(std::initializer_list<std::string_view> lines) {
    TLines out;
    for (std::string_view l : lines) {
        std::string s(l);
        // The 4 is the length of "<CR>". Searching again from the start comes to an end because
        // the replacement holds no "<CR>" of its own.
        for (std::size_t at; (at = s.find("<CR>")) != std::string::npos;)
            s.replace(at, 4, "\r");
        out.push_back(std::move(s));
    }
    out.push_back("\x0C"); // the closing form-feed line
    return out;
}

// The printed bytes cut at each CR LF; bytes after the last one would show as
// a line of their own.
TLines Split(std::string_view bytes) {
    TLines lines;
    // Looks for the pair, so the lone carriage return before an underline stays inside its line:
    // "5.50\r____\r\n" gives one entry, not two. Two line ends in a row give an empty entry, so
    // the blank lines of the report are compared as well.
    for (std::size_t at; (at = bytes.find("\r\n")) != std::string_view::npos;) {
        lines.emplace_back(bytes.substr(0, at));
        bytes.remove_prefix(at + 2);
    }
    if (!bytes.empty())
        lines.emplace_back(std::string(bytes) + "(no line end)");
    return lines;
}

// The title block of every report below: Acme Tools, 15 July 1992.
const std::string Business = Blanks(35) + "Acme Tools" + Blanks(35);
// Centred in 80 columns: 17 characters leave 63 blanks, 31 before and 32 after, the odd one going
// to the right. ForDay is just as long, while "Acme Tools" splits its 70 evenly.
const std::string Title = Blanks(31) + "Daily Cash Report" + Blanks(32);
const std::string ForDay = Blanks(31) + "for July 15, 1992" + Blanks(32);
const std::string DepositLine =
    "     Deposit No. _______  Date _____________  By ___________________________";

class CashReportTest : public ReportTest {
protected:
    // Fixed while the fixture is built, before SetUp, and held until it is destroyed.
    // CashReportDefaults takes its date from this clock, and the expected ForDay line relies on
    // it.
    TFixedDate Today{1992, 7, 15};

    void SetUp() override {
        ReportTest::SetUp();
        ASSERT_TRUE(Today.Ok);
    }

    // Turns the printed bytes into lines so that a mismatch points to a line. The receipts come
    // from c; what was counted, the cash fund and the deductions come from d.
    TLines Report(const TDataCollection& c, const TCashReportData& d) {
        return Split(Printed([&](TPrinter& p) { WriteCashReport(p, c, d); }));
    }
};

TEST_F(CashReportTest, TheDefaultsAreTodayAndZeroes) {
    const auto c = Collection({});
    const TCashReportData d = CashReportDefaults(*c);
    EXPECT_EQ(FieldText(d.Clerk), "");
    EXPECT_EQ(FieldText(d.CashDate), "1992/07/15");
    for (std::string_view amount :
         {FieldText(d.Pennies), FieldText(d.Nickels), FieldText(d.Dimes), FieldText(d.Quarters),
          FieldText(d.Halves), FieldText(d.Ones), FieldText(d.Fives), FieldText(d.Tens),
          FieldText(d.Twenties), FieldText(d.OtherBills), FieldText(d.Checks),
          FieldText(d.MoneyOrders), FieldText(d.CreditCards), FieldText(d.CardFees),
          FieldText(d.PaidOut), FieldText(d.CashFund), FieldText(d.DepositAmnt)})
        EXPECT_EQ(amount, "0.00");
    // 0 is the first of the dialog's radio buttons, LPT1.
    EXPECT_EQ(d.PrinterPort.Get(), 0);
}

// Receipts of the days before and after, one of every method of payment,
// count nowhere: the right column holds 0.00, and the difference is what
// the drawer holds beyond the cash fund. The checks typed as 1,250.00 count
// as 1250 in every total.
TEST_F(CashReportTest, ADayWithoutReceiptsIsOverByTheDrawerLessTheCashFund) {
    // The dates lie one day on either side of the 15th, so a bound that is off by a day would put
    // one of these amounts in the right column, and its row would tell which method of payment let
    // it in.
    const auto c = Collection({
        Rcpt("1992/07/14", "     1", "Ann", "10.00", CashSale, Check),
        Rcpt("1992/07/14", "     2", "Bob", "20.00", CashSale, Cash),
        Rcpt("1992/07/16", "     3", "Cy", "30.00", CashSale, MoneyOrder),
        Rcpt("1992/07/16", "     4", "Di", "40.00", CashSale, CreditCard),
    });
    TCashReportData d = CashReportDefaults(*c);
    SetFieldText(d.Clerk, "Pat Lee");
    // The coins make 24.13 and the bills 706.00, together 730.13 in cash. With 1,250.00 in checks,
    // 50.00 in money orders and 75.25 on cards, the drawer holds 2,105.38.
    SetFieldText(d.Pennies, "1.23");
    SetFieldText(d.Nickels, "2.05");
    SetFieldText(d.Dimes, "3.10");
    SetFieldText(d.Quarters, "12.25");
    SetFieldText(d.Halves, "5.50");
    SetFieldText(d.Ones, "41.00");
    SetFieldText(d.Fives, "85.00");
    SetFieldText(d.Tens, "120.00");
    SetFieldText(d.Twenties, "360.00");
    SetFieldText(d.OtherBills, "100.00");
    SetFieldText(d.Checks, "1,250.00");
    SetFieldText(d.MoneyOrders, "50.00");
    SetFieldText(d.CreditCards, "75.25");
    // Added to the receipts side, not to the drawer: 0.00 + 100.00 is set against 2,105.38, which
    // leaves 2,005.38 over.
    SetFieldText(d.CashFund, "100.00");
    // The deposit and the card fees do not enter the difference. They come off the drawer to give
    // the new cash fund: 2,105.38 - 1,900.00 - 2.25 = 203.13.
    SetFieldText(d.DepositAmnt, "1,900.00");
    SetFieldText(d.CardFees, "2.25");
    // clang-format off
    EXPECT_EQ(Report(*c, d), Expected({
        Business,
        Title,
        ForDay,
        "",
        "",
        "     Prepared by Pat Lee",
        "",
        "",
      // 1        10        20        30        40        50        60
      // |........|.........|.........|.........|.........|.........|
        "                $.01         1.23",
        "                $.05         2.05",
        "                $.10         3.10",
        "                $.25        12.25",
        "                $.50         5.50<CR>                     ____________",
        "         Total Coins        24.13",
        "",
        "                  $1        41.00",
        "                  $5        85.00",
        "                 $10       120.00",
        "                 $20       360.00",
        "         Other Bills       100.00<CR>                     ____________",
        "      Total Currency       706.00",
        "                                                  From Receipts",
        "                                                     Entered",
        "                    Total Cash       730.13            0.00",
        "                        Checks     1,250.00            0.00",
        "                  Money Orders        50.00            0.00",
        "                  Credit Cards        75.25            0.00"
            "<CR>                               ____________    ____________",
        "                     In Drawer     2,105.38            0.00",
        "",
        "                 Add Cash Fund                       100.00",
        "                 Less Pay Outs         0.00            0.00"
            "<CR>                               ____________    ____________",
        "                  Net Receipts     2,105.38          100.00",
        "",
        "                          Over                     2,005.38",
        "",
        "",
        "                  Less Deposit     1,900.00",
        "                Less Card Fees         2.25<CR>                               ____________",
        "                 New Cash Fund       203.13",
        "",
        "",
        "",
        "",
        "",
        "",
        DepositLine,
    }));
    // clang-format on
}

// The day's receipts summed by method of payment, 1,250.00 stored counting
// as 1250; the drawer is 12.34 short, and the amount is printed without its
// sign to end in column 57.
TEST_F(CashReportTest, AShortDrawerEndsInColumn57) {
    // The method of payment decides the row, whatever the money was for: cash is 20.00 + 1,250.00
    // = 1,270.00 and checks 300.00 + 45.50 = 345.50. With 60.00 and 80.10 the day comes to
    // 1,755.60. The last receipt repeats the first one's number and name under the next day's
    // date, and its 999.99 must stay out.
    const auto c = Collection({
        Rcpt("1992/07/15", "     1", "Ann", "20.00", CashSale, Cash),
        Rcpt("1992/07/15", "     2", "Bob", "1,250.00", AcctRec, Cash),
        Rcpt("1992/07/15", "     3", "Cy", "300.00", AcctRec, Check),
        Rcpt("1992/07/15", "     4", "Di", "45.50", Deposit, Check),
        Rcpt("1992/07/15", "     5", "Ed", "60.00", CashSale, MoneyOrder),
        Rcpt("1992/07/15", "     6", "Flo", "80.10", SaleTax, CreditCard),
        Rcpt("1992/07/16", "     1", "Ann", "999.99", CashSale, Cash),
    });
    // The clerk stays empty, so "Prepared by " is expected with its trailing blank. The halves and
    // the other bills keep their 0.00 and are still printed.
    TCashReportData d = CashReportDefaults(*c);
    // Coins of 17.66 and bills of 1,390.00 make 1,407.66 in cash; the checks, money orders and
    // cards, which match their receipts, bring the drawer to 1,893.26. The shortage therefore lies
    // in the cash.
    SetFieldText(d.Pennies, "0.66");
    SetFieldText(d.Nickels, "2.00");
    SetFieldText(d.Dimes, "5.00");
    SetFieldText(d.Quarters, "10.00");
    SetFieldText(d.Ones, "90.00");
    SetFieldText(d.Fives, "100.00");
    SetFieldText(d.Tens, "200.00");
    SetFieldText(d.Twenties, "1,000.00");
    SetFieldText(d.Checks, "345.50");
    SetFieldText(d.MoneyOrders, "60.00");
    SetFieldText(d.CreditCards, "80.10");
    // Pay-outs come off both sides: 1,893.26 - 25.00 = 1,868.26 against 1,755.60 + 150.00 - 25.00
    // = 1,880.60, hence 12.34 short. The new cash fund leaves them out: 1,893.26 - 1,700.00 - 3.21
    // = 190.05.
    SetFieldText(d.PaidOut, "25.00");
    SetFieldText(d.CashFund, "150.00");
    SetFieldText(d.DepositAmnt, "1,700.00");
    SetFieldText(d.CardFees, "3.21");
    // clang-format off
    EXPECT_EQ(Report(*c, d), Expected({
        Business,
        Title,
        ForDay,
        "",
        "",
        "     Prepared by ",
        "",
        "",
      // 1        10        20        30        40        50        60
      // |........|.........|.........|.........|.........|.........|
        "                $.01         0.66",
        "                $.05         2.00",
        "                $.10         5.00",
        "                $.25        10.00",
        "                $.50         0.00<CR>                     ____________",
        "         Total Coins        17.66",
        "",
        "                  $1        90.00",
        "                  $5       100.00",
        "                 $10       200.00",
        "                 $20     1,000.00",
        "         Other Bills         0.00<CR>                     ____________",
        "      Total Currency     1,390.00",
        "                                                  From Receipts",
        "                                                     Entered",
        "                    Total Cash     1,407.66        1,270.00",
        "                        Checks       345.50          345.50",
        "                  Money Orders        60.00           60.00",
        "                  Credit Cards        80.10           80.10"
            "<CR>                               ____________    ____________",
        "                     In Drawer     1,893.26        1,755.60",
        "",
        "                 Add Cash Fund                       150.00",
        "                 Less Pay Outs        25.00           25.00"
            "<CR>                               ____________    ____________",
        "                  Net Receipts     1,868.26        1,880.60",
        "",
        "                         Short                      12.34",
        "",
        "",
        "                  Less Deposit     1,700.00",
        "                Less Card Fees         3.21<CR>                               ____________",
        "                 New Cash Fund       190.05",
        "",
        "",
        "",
        "",
        "",
        "",
        DepositLine,
    }));
    // clang-format on
}

// A thousand receipts of 0.10 against 100.00 in dimes: binary fractions
// would leave a difference a hair from zero and print "Over 0.00" or
// "Short 0.00"; the drawer balances exactly, so no line is printed and the
// two blank lines follow the net line's blank line directly.
class BalancedDayTest : public CashReportTest {
protected:
    void SetUp() override {
        CashReportTest::SetUp();
        Day = Collection({});
        for (int i = 1; i <= 1000; ++i) {
            // RightStr pads the number with blanks to six places, from "     1" to "  1000", the
            // form of the receipts above, so text order agrees with number order. The temporary
            // behind View() lives to the end of the statement, long enough for the call to read
            // it.
            const TDataRec r = Rcpt("1992/07/15", RightStr(std::to_string(i), 6).View(), "Kid",
                                    "0.10", CashSale, Cash);
            // The record r ends with each pass, so its bytes are copied to a block of their own,
            // and that block is what Insert is handed. Nothing in this fixture frees it directly.
            void* block = MemAlloc(sizeof r);
            std::memcpy(block, &r, sizeof r);
            ASSERT_TRUE(Day->Insert(block));
        }
        Data = CashReportDefaults(*Day);
        SetFieldText(Data.Clerk, "Pat Lee");
        // The one counted amount that is not zero: 1000 receipts of 0.10 make 100.00. The cash
        // fund stays 0.00, so nothing is added to the receipts side and both columns must agree.
        SetFieldText(Data.Dimes, "100.00");
    }

    std::unique_ptr<TDataCollection> Day;
    TCashReportData Data{};
    // clang-format off
    const TLines Balanced = Expected({
        Business,
        Title,
        ForDay,
        "",
        "",
        "     Prepared by Pat Lee",
        "",
        "",
      // 1        10        20        30        40        50        60
      // |........|.........|.........|.........|.........|.........|
        "                $.01         0.00",
        "                $.05         0.00",
        "                $.10       100.00",
        "                $.25         0.00",
        "                $.50         0.00<CR>                     ____________",
        "         Total Coins       100.00",
        "",
        "                  $1         0.00",
        "                  $5         0.00",
        "                 $10         0.00",
        "                 $20         0.00",
        "         Other Bills         0.00<CR>                     ____________",
        "      Total Currency         0.00",
        "                                                  From Receipts",
        "                                                     Entered",
        "                    Total Cash       100.00          100.00",
        "                        Checks         0.00            0.00",
        "                  Money Orders         0.00            0.00",
        "                  Credit Cards         0.00            0.00"
            "<CR>                               ____________    ____________",
        "                     In Drawer       100.00          100.00",
        "",
        "                 Add Cash Fund                         0.00",
        "                 Less Pay Outs         0.00            0.00"
            "<CR>                               ____________    ____________",
        "                  Net Receipts       100.00          100.00",
        "",
        "",
        "",
        "                  Less Deposit         0.00",
        "                Less Card Fees         0.00<CR>                               ____________",
        "                 New Cash Fund       100.00",
        "",
        "",
        "",
        "",
        "",
        "",
        DepositLine,
    });
    // clang-format on
    static constexpr std::size_t PayOutLine = 30;
    // Zero-based places in Balanced, as PayOutLine is. Blank lines count, and a row joined with
    // its "<CR>" literal counts once. A line added or removed above them means changing both
    // numbers.
    static constexpr std::size_t NetLine = 31;
};

TEST_F(BalancedDayTest, ManyDimesBalanceExactly) { EXPECT_EQ(Report(*Day, Data), Balanced); }

// Pay-outs lower both net lines alike: the drawer still balances, and the
// new cash fund, which they do not enter, stays 100.00.
TEST_F(BalancedDayTest, PayOutsDoNotChangeTheDifference) {
    // The members share the names of the fixture's constants: k.PayOutLine is a text, PayOutLine
    // alone a place in the list. The second case drives the net below zero, 100.00 - 99,999.99 =
    // -99,899.99, to show that sign and comma are printed and that the two sides still cancel.
    const struct {
        const char* PaidOut;
        const char* PayOutLine;
        const char* NetLine;
    } cases[] = {
        {"0.01", "                 Less Pay Outs         0.01            0.01",
         "                  Net Receipts        99.99           99.99"},
        {"99,999.99", "                 Less Pay Outs    99,999.99       99,999.99",
         "                  Net Receipts   -99,899.99      -99,899.99"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.PaidOut);
        // Replaces the amount of the case before, and expected starts again from Balanced, so the
        // cases do not build on each other.
        SetFieldText(Data.PaidOut, k.PaidOut);
        TLines expected = Balanced;
        // The label and the two amounts fill the first 59 characters. From place 59 on come the
        // carriage return and the underlines, which are kept from Balanced because the texts in
        // the table lack them.
        expected[PayOutLine] = std::string(k.PayOutLine) + expected[PayOutLine].substr(59);
        // This line carries no underline, so it is replaced whole.
        expected[NetLine] = k.NetLine;
        // The untouched lines count as much as the two replaced: a short or over line would add an
        // entry and fail the comparison.
        EXPECT_EQ(Report(*Day, Data), expected);
    }
}

} // namespace
