// The receipts by account, byte for byte: the order of the lines, the
// blanked later lines of an account, its subtotal, the ranges, the page
// break; and its dialog on the headless desktop.
#include "reports/accounts_report.h"

#include "database/file_contents.h"
#include "ids/commands.h"
#include "ids/help_contexts.h"
#include "ids/history_lists.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"

#include "reports/report_fixture.h"
#include "reports/report_screen.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

// The five header lines of the fiscal year from July 1992 or of another
// range of 28 characters.
std::string Header(std::string_view range = "07/01/1992 to 06/30/1993") {
    return Lines({Blanks(25) + "Acme Tools Receipts By Account" + Blanks(25),
                  Blanks(26) + "for " + std::string(range) + Blanks(26), " ",
                  "  Acct #    Account Name                            Date          Amount", " "});
}

class AccountsReportTest : public ReportTest {
protected:
    // The defaults of the collection with other report options.
    static TAccountOptions Options(const TDataCollection& c, std::uint16_t bits = aoDetail) {
        TAccountOptions o = AccountDefaults(c);
        o.ReportOptions.Set(bits);
        return o;
    }

    std::string Report(const TDataCollection& c, const TAccountOptions& o) {
        return Printed([&](TPrinter& p) { WriteAccounts(p, c, o); });
    }
};

TEST_F(AccountsReportTest, DefaultsAreTheWholeFiscalYearAndEveryNumberedAccount) {
    const auto c = Collection({});
    const TAccountOptions o = AccountDefaults(*c);
    EXPECT_EQ(FieldText(o.BeginDate), "1992/07/01");
    EXPECT_EQ(FieldText(o.EndDate), "1993/06/30");
    EXPECT_EQ(FieldText(o.BeginAcct), "     0");
    EXPECT_EQ(FieldText(o.EndAcct), "999999");
    EXPECT_EQ(o.ReportOptions.Get(), aoDetail);
    EXPECT_EQ(o.PrinterPort.Get(), 0);
}

// Accounts in the order of their right-aligned texts; the bounds of both
// ranges are inside them. Only the first line of an account shows its
// number and name, and only an account of more than one line has a
// subtotal.
TEST_F(AccountsReportTest, DefaultRangesListEveryReceiptGroupedByAccount) {
    const auto c = Collection({
        Rcpt("1992/07/01", "     0", "Walk-in", "2.50"),
        Rcpt("1992/07/15", "    12", "Jane Doe", "10.00"),
        Rcpt("1992/08/02", "     7", "Bob Ray", "3.25"),
        Rcpt("1992/09/01", "    12", "Jane Doe", "5.00"),
        Rcpt("1993/01/04", "999999", "Last Acct", "0.75"),
        Rcpt("1993/06/30", "   300", "Zed Co", "1,200.00"),
    });
    // clang-format off
    EXPECT_EQ(Report(*c, AccountDefaults(*c)),
              Header() +
                  Lines({
                      "     0    Walk-in                               07/01/1992          2.50",
                      "",
                      "     7    Bob Ray                               08/02/1992          3.25",
                      "",
                      "    12    Jane Doe                              07/15/1992         10.00",
                      "                                                09/01/1992          5.00",
                      "               Total for Account     12........................... 15.00",
                      "",
                      "   300    Zed Co                                06/30/1993      1,200.00",
                      "",
                      "999999    Last Acct                             01/04/1993          0.75",
                      "",
                      "     Total .................................................... 1,221.50",
                  }) +
                  ClosingLine);
    // clang-format on
}

// The subtotal is left out when it equals the last line's amount, which the
// exact sum of 0.10, 0.20 and -0.30 before 0.01 does (in binary reals it
// would not), and when it is not above 0.
TEST_F(AccountsReportTest, AccountSubtotalOnlyWhenItDiffersFromTheLastLineAndIsAboveZero) {
    struct TCase {
        const char* What;
        std::vector<std::string_view> Amounts; // on July 1, 2, ... 1992
        std::string Body;
    };
    // clang-format off
    const TCase cases[] = {
        {"a sum equal to the last line",
         {"0.10", "0.20", "-0.30", "0.01"},
         Lines({
             "    42    Ann Lee                               07/01/1992          0.10",
             "                                                07/02/1992          0.20",
             "                                                07/03/1992         -0.30",
             "                                                07/04/1992          0.01",
             "",
             "     Total ........................................................ 0.01",
         })},
        {"a last line of 0.00",
         {"5.00", "0.00"},
         Lines({
             "    42    Ann Lee                               07/01/1992          5.00",
             "                                                07/02/1992          0.00",
             "               Total for Account     42............................ 5.00",
             "",
             "     Total ........................................................ 5.00",
         })},
        {"a sum below 0",
         {"-5.00", "2.00"},
         Lines({
             "    42    Ann Lee                               07/01/1992         -5.00",
             "                                                07/02/1992          2.00",
             "",
             "     Total ....................................................... -3.00",
         })},
    };
    // clang-format on
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.What);
        const auto c = Collection({});
        char date[] = "1992/07/01";
        for (std::string_view amount : t.Amounts) {
            Add(*c, Rcpt(date, "    42", "Ann Lee", amount));
            ++date[9];
        }
        EXPECT_EQ(Report(*c, AccountDefaults(*c)), Header() + t.Body + ClosingLine);
    }
}

// The address joins the order: of two receipts that differ only there, the
// first address is the one shown. Later receipts of an account show none,
// and an empty address gives no line.
TEST_F(AccountsReportTest, AddressesWithoutDetailShowTheFirstOfEachAccount) {
    const auto c = Collection({
        Rcpt("1992/07/10", "    12", "Jane Doe", "10.00", CashSale, Cash, "B St 2"),
        Rcpt("1992/07/10", "    12", "Jane Doe", "10.00", CashSale, Cash, "A St 1"),
        Rcpt("1992/08/01", "    12", "Jane Doe", "5.00", CashSale, Cash, "C St 3"),
        Rcpt("1992/07/20", "    30", "No Addr", "4.00"),
        Rcpt("1992/07/05", "    40", "Kim Ito", "1.00", CashSale, Cash, "9 Elm Rd"),
    });
    // clang-format off
    EXPECT_EQ(Report(*c, Options(*c, aoAddress)),
              Header() +
                  Lines({
                      "              A St 1",
                      "               Total for Account     12........................... 25.00",
                      "",
                      "",
                      "              9 Elm Rd",
                      "",
                      "     Total ....................................................... 30.00",
                  }) +
                  ClosingLine);
    // clang-format on
}

// Plain text comparisons of the stored texts: "   100" lies above "    20".
TEST_F(AccountsReportTest, ReceiptsOutsideEitherRangeCountNowhere) {
    const auto c = Collection({
        Rcpt("1992/07/31", "    15", "Early", "1.00"),
        Rcpt("1992/08/01", "    10", "Low Bound", "2.00"),
        Rcpt("1992/08/15", "     9", "Below", "4.00"),
        Rcpt("1992/08/20", "   100", "Wide", "8.00"),
        Rcpt("1992/08/31", "    20", "High Bound", "16.00"),
        Rcpt("1992/08/16", "    21", "Above", "32.00"),
        Rcpt("1992/09/01", "    15", "Late", "64.00"),
    });
    TAccountOptions o = AccountDefaults(*c);
    SetFieldText(o.BeginDate, "1992/08/01");
    SetFieldText(o.EndDate, "1992/08/31");
    SetFieldText(o.BeginAcct, "    10");
    SetFieldText(o.EndAcct, "    20");
    // clang-format off
    EXPECT_EQ(Report(*c, o),
              Header("08/01/1992 to 08/31/1992") +
                  Lines({
                      "    10    Low Bound                             08/01/1992          2.00",
                      "",
                      "    20    High Bound                            08/31/1992         16.00",
                      "",
                      "     Total ....................................................... 18.00",
                  }) +
                  ClosingLine);
    // clang-format on
}

TEST_F(AccountsReportTest, SixLettersLieAboveTheDefaultBoundAndSortAfterDigits) {
    const auto c = Collection({
        Rcpt("1992/07/02", "ABCDEF", "Letters Inc", "7.00"),
        Rcpt("1992/07/03", "    12", "Jane Doe", "1.00"),
    });
    // clang-format off
    EXPECT_EQ(Report(*c, AccountDefaults(*c)),
              Header() +
                  Lines({
                      "    12    Jane Doe                              07/03/1992          1.00",
                      "",
                      "     Total ........................................................ 1.00",
                  }) +
                  ClosingLine);
    // clang-format on
    TAccountOptions o = AccountDefaults(*c);
    SetFieldText(o.EndAcct, "ZZZZZZ");
    // clang-format off
    EXPECT_EQ(Report(*c, o),
              Header() +
                  Lines({
                      "    12    Jane Doe                              07/03/1992          1.00",
                      "",
                      "ABCDEF    Letters Inc                           07/02/1992          7.00",
                      "",
                      "     Total ........................................................ 8.00",
                  }) +
                  ClosingLine);
    // clang-format on
}

// The blank line before the grand total falls at the top of the page and
// leaves only the header lines.
TEST_F(AccountsReportTest, NothingSelectedPrintsTheHeaderAndAZeroTotal) {
    const auto empty = Collection({});
    const auto outside = Collection({
        Rcpt("1992/06/30", "    12", "Last Year", "1.00"),
        Rcpt("1992/07/03", "ABCDEF", "Letters Inc", "7.00"),
    });
    for (const TDataCollection* c : {empty.get(), outside.get()}) {
        EXPECT_EQ(
            Report(*c, AccountDefaults(*c)),
            Header() +
                Lines({
                    "     Total ........................................................ 0.00",
                }) +
                ClosingLine);
    }
}

// The order is that of the texts joined with '|': "ABC|" before "AB|"
// ('|' sorts after 'C'), and "AB|1992/07/01|1992/07/15" before
// "AB|1992/07/30". Names and addresses holding '|' print whole and every
// amount counts where it belongs.
TEST_F(AccountsReportTest, TextsHoldingTheSeparatorPrintWholeInJoinedOrder) {
    const auto c = Collection({
        Rcpt("1992/07/05", "     5", "ABC", "2.00"),
        Rcpt("1992/07/10", "     5", "AB", "1.00"),
        Rcpt("1992/07/15", "     6", "AB|1992/07/01", "5.00"),
        Rcpt("1992/07/20", "     7", "A|B", "3.00", CashSale, Cash, "Unit 4|Main St"),
        Rcpt("1992/07/30", "     6", "AB", "4.00"),
    });
    // clang-format off
    EXPECT_EQ(Report(*c, Options(*c, aoDetail | aoAddress)),
              Header() +
                  Lines({
                      "     5    ABC                                   07/05/1992          2.00",
                      "                                                07/10/1992          1.00",
                      "               Total for Account      5............................ 3.00",
                      "",
                      "     6    AB|1992/07/01                         07/15/1992          5.00",
                      "                                                07/30/1992          4.00",
                      "               Total for Account      6............................ 9.00",
                      "",
                      "     7    A|B                                   07/20/1992          3.00",
                      "              Unit 4|Main St",
                      "",
                      "     Total ....................................................... 15.00",
                  }) +
                  ClosingLine);
    // clang-format on
}

// Page 1 holds 56 body lines: the first account's 55 receipts and its
// subtotal. The blank line before the second account is the 57th and
// becomes the page break.
// Short texts from a few characters, the separator among them, so that
// accounts, names and addresses often begin one another: the order of the
// printed lines is that of the joined texts sorted as plain bytes. Bytes
// above 127 sort after the rest, and a zero byte after a text's end.
TEST_F(AccountsReportTest, TheOrderIsThatOfTheJoinedTextsWhateverTheyHold) {
    std::mt19937 random(12345);
    std::string_view chars;
    auto text = [&](std::size_t most) {
        std::string t(random() % (most + 1), ' ');
        for (char& c : t)
            c = chars[random() % chars.size()];
        return t;
    };
    using namespace std::string_view_literals;
    for (const auto& [alphabet, withAddress] :
         {std::pair{"1|A a"sv, false}, std::pair{"1|A a"sv, true},
          std::pair{"1|A\0\x80\xFE"sv, false}, std::pair{"1|A\0\x80\xFE"sv, true}}) {
        SCOPED_TRACE(withAddress);
        chars = alphabet;
        auto c = Collection({});
        std::vector<std::pair<std::string, std::string>> expected; // joined text, amount
        for (int i = 0; i < 300; ++i) {
            // Each receipt's amount tells it apart in the report.
            const std::string amount = std::to_string(i + 1) + ".00";
            const TDataRec r = Rcpt("1992/07/02", text(3), text(4), amount, 1, 1, text(3));
            Add(*c, r);
            std::string joined = std::string(FieldText(r.Acct)) + "|" +
                                 std::string(FieldText(r.Name)) + "|1992/07/02|" + amount;
            if (withAddress)
                joined += "|" + std::string(FieldText(r.RcptAddr));
            expected.emplace_back(joined, amount);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        TAccountOptions o = Options(*c, aoDetail | (withAddress ? aoAddress : 0));
        SetFieldText(o.BeginAcct, "");
        SetFieldText(o.EndAcct, "\xFF");
        const std::string out = Report(*c, o);
        // The amounts of the detail lines, columns 61 to 72, in printed order.
        std::vector<std::string> printed;
        for (std::size_t at = 0; (at = out.find("07/02/1992", at)) != std::string::npos; at += 10) {
            const std::string column = out.substr(at + 12, 12);
            printed.push_back(column.substr(column.find_first_not_of(' ')));
        }
        ASSERT_EQ(printed.size(), expected.size());
        for (std::size_t i = 0; i < printed.size(); ++i)
            ASSERT_EQ(printed[i], expected[i].second) << i << " " << expected[i].first;
    }
}

TEST_F(AccountsReportTest, TheBlankLineBeforeAnAccountBecomesThePageBreak) {
    const auto c = Collection({});
    Add(*c, Rcpt("1992/07/01", "     1", "Filler", "1.00"), 55);
    Add(*c, Rcpt("1992/07/02", "     2", "Second", "2.00"));
    std::string page1 =
        Lines({"     1    Filler                                07/01/1992          1.00"});
    for (int i = 0; i < 54; ++i)
        page1 +=
            Lines({"                                                07/01/1992          1.00"});
    page1 += Lines({"               Total for Account      1........................... 55.00"});
    // clang-format off
    EXPECT_EQ(Report(*c, AccountDefaults(*c)),
              Header() + page1 + "\x0C" + Header() +
                  Lines({
                      "     2    Second                                07/02/1992          2.00",
                      "",
                      "     Total ....................................................... 57.00",
                  }) +
                  ClosingLine);
    // clang-format on
}

// The dialog on a headless desktop of 80 by 23 cells.
using AccountsDialogTest = WithScreen<AccountsReportTest>;

TEST_F(AccountsDialogTest, ShowsTheDefaultsAndHandsBackWhatWasTyped) {
    const auto c = Collection({});
    TAccountOptions o = AccountDefaults(*c);
    TDialog* d = AccountsDialog(*c);
    EXPECT_EQ(d->HelpCtx, hcPrntAcctsDBox);
    ASSERT_EQ(d->DataSize(), sizeof(TAccountOptions));
    // Each line keeps the history of its kind.
    std::vector<std::pair<std::size_t, std::uint16_t>> histories;
    std::map<const TView*, std::size_t> lineIndex;
    for (std::size_t i = 0; i < d->Subviews().size(); ++i) {
        const TView* v = d->Subviews()[i].get();
        if (dynamic_cast<const TInputLine*>(v))
            lineIndex[v] = lineIndex.size();
        else if (const auto* h = dynamic_cast<const THistory*>(v))
            histories.emplace_back(lineIndex.at(h->Link), h->HistoryId);
    }
    EXPECT_EQ(histories,
              (std::vector<std::pair<std::size_t, std::uint16_t>>{
                  {0, hlReceiptDate}, {1, hlReceiptDate}, {2, hlReceiptAcct}, {3, hlReceiptAcct}}));

    // Centred on the desktop, the dates month first, the account as stored.
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Screen.Rows(TRect(20, 3, 60, 21)), (std::vector<std::string>{
                                                         "╔═[■]═══════ Print Accounts ═══════════╗",
                                                         "║                                      ║",
                                                         "║  Beginning date  07/01/1992     ▐↓▌  ║",
                                                         "║                                      ║",
                                                         "║  Ending date     06/30/1993     ▐↓▌  ║",
                                                         "║                                      ║",
                                                         "║  Beginning acct       0         ▐↓▌  ║",
                                                         "║                                      ║",
                                                         "║  Ending account  999999         ▐↓▌  ║",
                                                         "║                                      ║",
                                                         "║  Report Options          Printer     ║",
                                                         "║  [X] Include detail      (•) LPT1    ║",
                                                         "║  [ ] Include address     ( ) LPT2    ║",
                                                         "║                          ( ) LPT3    ║",
                                                         "║                          ( ) Screen  ║",
                                                         "║    OK    ▄    Cancel  ▄              ║",
                                                         "║  ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀              ║",
                                                         "╚══════════════════════════════════════╝",
                                                     }));
        // clang-format on
        // Each typed text replaces the selected one.
        Screen.Type("8/1/92");
        Screen.Key(kbTab);
        Screen.Type("8/31/92");
        Screen.Key(kbTab);
        Screen.Type("10");
        Screen.Key(kbTab);
        Screen.Type("20");
        Screen.Keys({kbTab, kbSpace, kbDown, kbSpace, kbTab, kbDown, kbDown, kbEnter});
    });
    ASSERT_TRUE(RunReportDialog(d, &o));
    EXPECT_EQ(FieldText(o.BeginDate), "1992/08/01");
    EXPECT_EQ(FieldText(o.EndDate), "1992/08/31");
    EXPECT_EQ(FieldText(o.BeginAcct), "    10");
    EXPECT_EQ(FieldText(o.EndAcct), "    20");
    EXPECT_EQ(o.ReportOptions.Get(), aoAddress);
    EXPECT_EQ(o.PrinterPort.Get(), 2);
}

// The whole run from the list window's call: the dialog, the lines on the
// chosen port and the closing message; Cancel prints nothing and says
// nothing.
TEST_F(AccountsDialogTest, PrintAccountsPrintsOnTheChosenPortUnlessCancelled) {
    const TScratchPorts ports(Dir);
    const auto c = Collection({Rcpt("1992/07/03", "    12", "Jane Doe", "1.00")});

    Screen.Key(kbEsc);
    PrintAccounts(*c);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(std::filesystem::exists(ports.File(i)));

    Screen.Keys({kbTab, kbTab, kbTab, kbTab, kbTab, kbDown, kbEnter});
    std::string shown;
    Screen.Then([&] {
        shown = ScreenWords(Screen);
        Screen.Key(kbEnter);
    });
    PrintAccounts(*c);
    EXPECT_NE(shown.find("Confirm The report was printed. " + ports.File(2) + " OK"),
              std::string::npos)
        << shown;
    // clang-format off
    EXPECT_EQ(FileText(ports.File(2)),
              Header() +
                  Lines({
                      "    12    Jane Doe                              07/03/1992          1.00",
                      "",
                      "     Total ........................................................ 1.00",
                  }) +
                  ClosingLine);
    // clang-format on
    EXPECT_FALSE(std::filesystem::exists(ports.File(1)));
}

} // namespace
