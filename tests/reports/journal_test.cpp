/*
 * Compares the printed journal of receipts, and the dialog that starts it, with expected text
 * written out by hand. The report tests build a collection, print it with chosen option bits and
 * dates, and match the returned text against headers, body lines and the closing line. The dialog
 * tests queue their keys and screen checks first and only then run the dialog, since that call
 * returns only after the queued input has closed it. Columns, dots and amounts are spelled out in
 * the strings, so a change to the report's layout must be carried into them.
 */
#include "reports/journal.h"

#include "ids/help_contexts.h"
#include "reports/report_fixture.h"
#include "reports/report_screen.h"
#include "streams/dos_stream.h"
#include "streams/resource_file.h"

namespace {

class JournalTest : public ReportTest {
protected:
    // Starts from the defaults the dialog would offer and overwrites only the dates and the
    // options, so a test states just what it varies. The dates go in as year/month/day, the stored
    // form, although the report prints them month first. The printer port in the options plays no
    // part here, because the report is written straight to the printer that the fixture supplies.
    std::string Journal(const TDataCollection& c, std::uint16_t options,
                        std::string_view begin = "1992/07/01",
                        std::string_view end = "1993/06/30") {
        TJournalOptions o = JournalDefaults(c);
        SetFieldText(o.BeginDate, begin);
        SetFieldText(o.EndDate, end);
        // Replaces the whole set of options, so the detail that is on by default stays off unless
        // the caller passes joDetail too.
        o.ReportOptions.Set(options);
        // The lambda borrows c and o by reference. That holds because the report is written during
        // this call, which returns its finished text.
        return Printed([&](TPrinter& p) { WriteJournal(p, c, o); });
    }
};

// Belongs to the default dates of Journal above: 1992/07/01 to 1993/06/30 is printed as 07/01/1992
// to 06/30/1993. Change one and the other must follow; tests with other dates build their own
// header.
const std::string Header = JournalHeader("Acme Tools Tillwright", "for 07/01/1992 to 06/30/1993");

// An empty collection already gives the full range, so the default dates do not depend on the
// receipts in it.
TEST_F(JournalTest, DefaultsAreTheFiscalYearWithTheDetail) {
    const auto c = Collection({});
    const TJournalOptions o = JournalDefaults(*c);
    EXPECT_EQ(FieldText(o.BeginDate), "1992/07/01");
    EXPECT_EQ(FieldText(o.EndDate), "1993/06/30");
    EXPECT_EQ(o.ReportOptions.Get(), joDetail);
    EXPECT_EQ(o.PrinterPort.Get(), 0);
}

TEST_F(JournalTest, DetailLinesInCollectionOrderAndTheTotal) {
    // The August receipt is given first, yet July is expected first: the order printed is that of
    // the collection by date, not the order in which the receipts were passed. The total is
    // 1,234.50 + 10.00 = 1,244.50, and its row of dots gives way to longer amounts so that the
    // figure ends in the same column as those above it.
    const auto c = Collection({Rcpt("1992/08/01", "     7", "Zed Hardware", "1,234.50"),
                               Rcpt("1992/07/15", "    42", "Jane Doe", "10.00")});
    // clang-format off
    EXPECT_EQ(Journal(*c, joDetail),
              Header +
                  Lines({
                      "    42    Jane Doe                              07/15/1992         10.00",
                      "     7    Zed Hardware                          08/01/1992      1,234.50",
                      "",
                      "     Total .................................................... 1,244.50",
                  }) +
                  ClosingLine);
    // clang-format on
}

// Fields that fill their columns or leave them empty, and a stored date of
// another shape, printed as the date conversion writes it: each field keeps
// its column.
TEST_F(JournalTest, DetailLinesKeepTheirColumnsWhateverTheFieldsHold) {
    // As long as the name column is wide: with 35 characters, just the three blanks of the gap
    // remain before the date.
    const std::string name35(35, 'N');
    const auto c = Collection({
        Rcpt("1992/07/01", "123456", name35, "1,234,567.89"),
        Rcpt("1992/07/02", "", "", "1.00"),
        Rcpt("1992/07/03", "     1", "A", ""),
        Rcpt("1992/7/4", "     2", "Short Date", "2.00"),
    });
    // The total also shows how an empty amount counts: 1,234,567.89 + 1.00 + nothing + 2.00 =
    // 1,234,570.89. That receipt still gets its line, with blanks in place of the amount. The
    // short date 7/4/1992 is padded on the right, so the amount after it does not move.
    EXPECT_EQ(Journal(*c, joDetail),
              Header +
                  Lines({
                      "123456    " + name35 + "   07/01/1992  1,234,567.89",
                      "                                                07/02/1992          1.00",
                      "     1    A                                     07/03/1992              ",
                      "     2    Short Date                            7/4/1992            2.00",
                      "",
                      "     Total ................................................ 1,234,570.89",
                  }) +
                  ClosingLine);
}

// Follows the subtotals through each change of date. 07/15 closes with 10.00 + 5.00 = 15.00 for
// the day and the same for the month, which is labelled with its last day, 07/31. August brings in
// 0.00, so its day and month totals are left out, but the quarter still closes with 15.00. The
// fiscal year starts in July, which makes October the 2nd quarter. The categories come after the
// grand total and add up to it again: 20.00 + 10.00 + 5.00 = 35.00.
TEST_F(JournalTest, EverySubtotalInItsOrder) {
    // Receipts 43 and the second 42 have no address. With the address option on they still print
    // an address line, which then holds only its indent of 14 blanks.
    const auto c = Collection({
        Rcpt("1992/07/15", "    42", "Jane Doe", "10.00", CashSale, Cash, "12 Main St"),
        Rcpt("1992/07/15", "    43", "John Roe", "5.00", SaleTax),
        Rcpt("1992/08/03", "    42", "Jane Doe", "0.00", CashSale), // a zero day and month
        Rcpt("1992/10/01", "    44", "Ann Poe", "20.00", AcctRec, Cash, "Box 7"),
    });
    // clang-format off
    EXPECT_EQ(Journal(*c, 0x3F),
              Header +
                  Lines({
                      "", // the quarter block of the first receipt
                      "    42    Jane Doe                              07/15/1992         10.00",
                      "              12 Main St",
                      "    43    John Roe                              07/15/1992          5.00",
                      "              ",
                      "",
                      "               Total for 07/15/1992............................... 15.00",
                      "",
                      "",
                      "               Total for 07/31/1992............................... 15.00",
                      "",
                      "    42    Jane Doe                              08/03/1992          0.00",
                      "              ",
                      "",
                      "               Total for 1st Quarter.............................. 15.00",
                      "",
                      "    44    Ann Poe                               10/01/1992         20.00",
                      "              Box 7",
                      "",
                      "               Total for 10/01/1992............................... 20.00",
                      "",
                      "",
                      "               Total for 10/31/1992............................... 20.00",
                      "",
                      "",
                      "               Total for 2nd Quarter.............................. 20.00",
                      "",
                      "",
                      "     Total ....................................................... 35.00",
                      "",
                      "",
                      "               Total for Accounts Receivable...................... 20.00",
                      "               Total for Cash Sales............................... 10.00",
                      "               Total for Sales Tax Collected....................... 5.00",
                  }) +
                  ClosingLine);
    // clang-format on
}

// The two options are independent: an address line appears even when the receipt line above it is
// switched off. The amount "ten" adds nothing to the total, which stays at 10.00, and the receipt
// that holds it is still listed.
TEST_F(JournalTest, AddressesWithoutDetailAndAnUnreadableAmount) {
    const auto c =
        Collection({Rcpt("1992/07/15", "    42", "Jane Doe", "10.00", 1, 1, "12 Main St"),
                    Rcpt("1992/07/16", "    43", "John Roe", "ten", 1, 1, "Box 7")});
    EXPECT_EQ(
        Journal(*c, joAddress),
        Header +
            Lines({"              12 Main St", "              Box 7", "",
                   "     Total ....................................................... 10.00"}) +
            ClosingLine);
}

TEST_F(JournalTest, ANarrowRangeShowsItsDatesAndOnlyItsReceipts) {
    // Two receipts lie on the limits and two lie one day outside them. Both limits belong to the
    // range, so 08/01 and 08/31 are counted, 5.00 + 1.00 = 6.00, while 07/31 and 09/01 are not.
    const auto c = Collection({Rcpt("1992/07/31", "    42", "Jane Doe", "10.00"),
                               Rcpt("1992/08/01", "    43", "John Roe", "5.00"),
                               Rcpt("1992/08/31", "    44", "Ann Poe", "1.00"),
                               Rcpt("1992/09/01", "    45", "Al Moe", "2.00")});
    // clang-format off
    EXPECT_EQ(Journal(*c, joDetail, "1992/08/01", "1992/08/31"),
              JournalHeader("Acme Tools Tillwright", "for 08/01/1992 to 08/31/1992") +
                  Lines({
                      "    43    John Roe                              08/01/1992          5.00",
                      "    44    Ann Poe                               08/31/1992          1.00",
                      "",
                      "     Total ........................................................ 6.00",
                  }) +
                  ClosingLine);
    // clang-format on
    // Nothing in range: the headers, the blank lines asked for (the first
    // is the page break) and a total of 0.00.
    EXPECT_EQ(Journal(*c, 0x3F, "1993/01/01", "1993/01/31"),
              JournalHeader("Acme Tools Tillwright", "for 01/01/1993 to 01/31/1993") +
                  Lines({"", "",
                         "     Total ........................................................ 0.00",
                         "", ""}) +
                  ClosingLine);
}

TEST_F(JournalTest, TotalsAreExactToTheCent) {
    // Ten thousand receipts of 0.10 drift in binary reals; the sum is 1,000.00.
    auto c = Collection({});
    // The last argument is the number of copies to add: 10,000 times 0.10.
    Add(*c, Rcpt("1992/07/15", "    42", "Jane Doe", "0.10"), 10000);
    // Without the detail the report is short, and the same sum is reached in two ways, once as the
    // grand total and once as a category total.
    const std::string out = Journal(*c, joByCategory);
    EXPECT_NE(
        out.find("     Total .................................................... 1,000.00\r\n"),
        std::string::npos);
    // The receipts were made without naming a category and are counted under Cash Sales. The line
    // end is part of the text searched for, so a longer or inexact figure would not match.
    EXPECT_NE(out.find("Total for Cash Sales............................ 1,000.00\r\n"),
              std::string::npos);
}

// A page holds 61 lines, and the headers take five of them, which leaves room for 56 receipts. The
// 57th is therefore the smallest number that forces a second page.
TEST_F(JournalTest, LongReportsBreakPagesWithTheHeaders) {
    auto c = Collection({});
    for (int i = 0; i < 57; ++i) {
        Add(*c, Rcpt("1992/07/15", "    42", "Jane Doe", "1.00"));
    }
    const std::string line =
        "    42    Jane Doe                              07/15/1992          1.00\r\n";
    std::string expected = Header;
    for (int i = 0; i < 56; ++i)
        expected += line;
    // The form feed stands directly before the repeated headers, with no line end of its own. The
    // blank line and the total then follow the one receipt on page 2, and the total covers both
    // pages: 57 times 1.00.
    expected +=
        "\x0C" + Header + line +
        Lines({"", "     Total ....................................................... 57.00"}) +
        ClosingLine;
    EXPECT_EQ(Journal(*c, joDetail), expected);
}

using JournalDialogTest = WithScreen<JournalTest>;

TEST_F(JournalDialogTest, ShowsTheDefaultsAndHandsBackWhatWasChosen) {
    const auto c = Collection({});
    TDialog* d = JournalDialog(*c);
    EXPECT_EQ(d->HelpCtx, hcPrntDBox);
    // The options record is handed over by its address alone, so the data of the dialog's controls
    // must add up to exactly its size. A field added to one side only would shift what the other
    // reads and writes.
    EXPECT_EQ(d->DataSize(), sizeof(TJournalOptions));
    // Centred on the desktop, the dates month first, the focus on the first.
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Screen.Rows(TRect(20, 2, 60, 22)), (std::vector<std::string>{
                                                         "╔═[■]══════ Print Tillwright ══════════╗",
                                                         "║                                      ║",
                                                         "║  beginning date  07/01/1992     ▐↓▌  ║",
                                                         "║                                      ║",
                                                         "║  ending date     06/30/1993     ▐↓▌  ║",
                                                         "║                                      ║",
                                                         "║  Report Options                      ║",
                                                         "║  [X] Include detail                  ║",
                                                         "║  [ ] Include address line            ║",
                                                         "║  [ ] Subtotals by day                ║",
                                                         "║  [ ] Subtotals by month              ║",
                                                         "║  [ ] Subtotals by quarter            ║",
                                                         "║  [ ] Subtotals by income category    ║",
                                                         "║                                      ║",
                                                         "║  Printer                             ║",
                                                         "║  (•) LPT1      OK   ▄   Cancel  ▄    ║",
                                                         "║  ( ) LPT2     ▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀    ║",
                                                         "║  ( ) LPT3                            ║",
                                                         "║  ( ) Screen                          ║",
                                                         "╚══════════════════════════════════════╝",
                                                     }));
        // clang-format on
        // The ending date, the address line instead of the detail, LPT3.
        Screen.Key(kbTab);
        // Typed month first, but handed back as 1992/07/31. The typed text takes the place of the
        // default date rather than being added to it.
        Screen.Type("07/31/1992");
        // From the ending date, Tab reaches the options, where the first Space clears the detail
        // and Down with Space sets the address line. The next Tab reaches the printers, two steps
        // down lead from LPT1 to LPT3, and Enter accepts the dialog.
        Screen.Keys({kbTab, kbSpace, kbDown, kbSpace, kbTab, kbDown, kbDown, kbEnter});
    });
    TJournalOptions o = JournalDefaults(*c);
    ASSERT_TRUE(RunReportDialog(d, &o));
    EXPECT_EQ(FieldText(o.BeginDate), "1992/07/01");
    EXPECT_EQ(FieldText(o.EndDate), "1992/07/31");
    EXPECT_EQ(o.ReportOptions.Get(), joAddress);
    // The port is stored as its position in the list, counted from 0, so LPT3 is 2.
    EXPECT_EQ(o.PrinterPort.Get(), 2);
}

// A port that cannot be opened is named with the reason, never reported as
// printed.
TEST_F(JournalDialogTest, APortThatCannotBePrintedToSaysWhereAndWhy) {
    const TScratchPorts ports(Dir);
    ::setenv("TILLWRT_LPT2", "/", 1); // a directory, which takes no report
    const auto c = Collection({Rcpt("1992/07/15", "    42", "Jane Doe", "10.00")});
    // Three Tabs pass the ending date and the options to reach the printers, and one step down
    // picks LPT2, the port set above.
    Screen.Keys({kbTab, kbTab, kbTab, kbDown, kbEnter});
    std::string shown;
    // Runs while the error box is up. The words must be taken before Enter closes the box, and
    // shown has to outlive PrintJournal, since the lambda writes into it.
    Screen.Then([&] {
        shown = ScreenWords(Screen);
        Screen.Key(kbEnter);
    });
    PrintJournal(*c);
    EXPECT_NE(shown.find("Error Cannot print to /: Is a directory OK"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("printed"), std::string::npos) << shown;
}

// A port set to a data file, the open one or another, would turn it into
// report text: the report is refused before anything is written.
TEST_F(JournalDialogTest, APortSetToADataFileIsRefusedAndTheFileKept) {
    const TScratchPorts ports(Dir);
    // The port below is set to a bare file name, so the test must run inside the scratch directory
    // for that name to reach the file created there.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
    { TResourceFile file(std::make_unique<TDosStream>("AT199207.RCT", stCreate)); }
    // Read only after the block above has ended the resource file's life, so this is the file as
    // it was left on disk.
    const std::string held = FileText("AT199207.RCT");
    // Makes sure there is a real data file to protect; without its signature the refusal below
    // would prove nothing.
    ASSERT_EQ(held.substr(0, 4), "TWRF");
    ::setenv("TILLWRT_LPT1", "AT199207.RCT", 1);
    const auto c = Collection({Rcpt("1992/07/15", "    42", "Jane Doe", "10.00")});
    std::string shown;
    // Enter alone accepts the defaults, which means LPT1, the port that now names the data file.
    Screen.Key(kbEnter);
    Screen.Then([&] {
        shown = ScreenWords(Screen);
        Screen.Key(kbEnter);
    });
    PrintJournal(*c);
    std::filesystem::current_path(before);
    EXPECT_NE(shown.find("Error Cannot print to AT199207.RCT: It is a data file, which the "
                         "report would destroy. OK"),
              std::string::npos)
        << shown;
    // The working directory has been set back by now, so the file needs its full path. Comparing
    // all the bytes also catches a file that was emptied or added to.
    EXPECT_EQ(FileText((Dir / "AT199207.RCT").string()), held);
}

} // namespace
