// Importing the export of a bank or a card terminal: columns mapped to the
// fields, defaults, date and amount shapes, the rows skipped or refused, the
// duplicates of receipts already in the file, and the dry run.
#include "app/data_command_scenario.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// A bank's export: credits and debits, a balance column the import ignores,
// a day of the year before, a description too long and an empty credit.
const std::string Bank = "Posted,Description,Amount,Balance,Memo\r\n"
                         "07/03/1992,Johnson Hardware,\" $1,480.00 \",2000.00,ref 1\r\n"
                         "07/04/1992,Bank fee,-5.00,1995.00,\r\n"
                         "07/05/1992,Smith & Sons,($20.00),1975.00,\r\n"
                         "06/30/1992,Old deposit,100.00,2075.00,\r\n"
                         "07/06/1992,A customer whose name goes on and on and on,50.00,2125.00,\r\n"
                         "07/07/1992,Empty credit,,2125.00,\r\n";
// Blanks around a pair and letter case in either half make no difference: " name=Description " and
// "AMOUNT=amount" still find the Description and Amount columns. Bank has no category or payment
// column, so both come from options; no account is mapped, so it stays empty.
const std::vector<std::string> Mapped = {
    "--columns",  "date=Posted, name=Description ,AMOUNT=amount,address=Memo",
    "--category", "Cash Sales",
    "--payment",  "check"};

// Each test starts from a data file holding exactly one receipt, Held, so an import that adds
// nothing can be told from one that adds rows, and a CSV row can be made to duplicate it.
class BankImportTest : public DataCommandTest {
protected:
    void SetUp() override {
        DataCommandTest::SetUp();
        MakeFile(Data, {Rcpt("1992/07/01", "     7", "Held", "5.00")});
    }
    // Reads whatever WriteCsv last put in Csv, so the CSV has to be written first. The command
    // word and the two files go in front of the options in the by-value copy. The result is the
    // exit code: 0 when the import goes through, even with rows skipped, and 2 when anything is
    // refused.
    int Import(std::vector<std::string> options) {
        options.insert(options.begin(), {"import", Data, Csv});
        return Run(options);
    }
    // Takes the first list by value, so the shared Mapped stays as it is for the other tests.
    static std::vector<std::string> With(std::vector<std::string> a,
                                         const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(BankImportTest, MappedColumnsTakeTheCreditsAndSkipWhatTheOptionsSay) {
    WriteCsv(Bank);
    ASSERT_EQ(Import(With(Mapped, {"--skip-debits", "--skip-outside", "--truncate"})), 0) << Err;
    EXPECT_EQ(Out, "2 receipts added to " + Data + "; 4 lines skipped\n");
    EXPECT_EQ(Err, Csv + ":3: skipped: amount \"-5.00\" is negative: a debit\n" + Csv +
                       ":4: skipped: amount \"($20.00)\" is negative: a debit\n" + Csv +
                       ":5: skipped: date \"06/30/1992\" lies outside the fiscal year\n" + Csv +
                       ":6: name cut to 35 characters: \"A customer whose name goes on and o\"\n" +
                       Csv +
                       ":7: skipped: amount \"\" is empty, as the credit cell of a debit row is\n");
    // The amount loses its sign, comma and blanks (" $1,480.00 " becomes 1480.00), Memo lands in
    // the address, and "check" is stored under the form's own spelling, Check.
    EXPECT_EQ(Export(Data), Header +
                                "1992-07-01,7,Held,5.00,,Cash Sales,Cash\r\n"
                                "1992-07-03,,Johnson Hardware,1480.00,ref 1,Cash Sales,Check\r\n"
                                "1992-07-06,,A customer whose name goes on and o,50.00,,"
                                "Cash Sales,Check\r\n");
}

TEST_F(BankImportTest, RowsThatCannotBeReceiptsAreRefusedEachWithItsOwnMessage) {
    WriteCsv(Bank);
    const std::string before = FileText(Data);
    ASSERT_EQ(Import(Mapped), 2);
    EXPECT_EQ(Out, "");
    const std::string fy = " 1992-07-01 to 1993-06-30 (write it as 1992-07-15 or 07/15/1992)";
    // A refused name is quoted only up to its 40th character and then marked with dots, while the
    // limit it breaks is 35.
    EXPECT_EQ(
        Err, Csv + ":3: amount \"-5.00\": is negative: a debit (--skip-debits skips such rows)\n" +
                 Csv +
                 ":4: amount \"($20.00)\": is negative: a debit (--skip-debits skips such rows)\n" +
                 Csv + ":5: date \"06/30/1992\": is no date of the file's fiscal year" + fy + "\n" +
                 Csv +
                 ":6: name \"A customer whose name goes on and on and\"...: is "
                 "longer than 35 characters\n" +
                 Csv +
                 ":7: amount \"\": is empty, as the credit cell of a debit row is "
                 "(--skip-debits skips such rows)\n" +
                 "tillwrt: " + Data + ": nothing was added; 5 lines were refused\n");
    EXPECT_EQ(FileText(Data), before);
}

// One currency sign may stand before or after the number. A minus beside a sign, a trailing minus,
// parentheses, a lone sign and a doubled sign are refused, yet -0.00 is taken, since zero is no
// debit. The euro literal is split in two because the digits of 12.5 would otherwise be read as
// part of the hex escape.
TEST_F(BankImportTest, AmountsMayCarryASignOfCurrencyAndBlanks) {
    const struct {
        const char* Cell;
        const char* Stored; // as the export writes it; empty: refused
    } cases[] = {
        {"$480.00", "480.00"},
        {" 480.00 ", "480.00"},
        {"480.00 $", "480.00"},
        {"\"$1,234.50\"", "1234.50"},
        {"\xE2\x82\xAC"
         "12.5",
         "12.50"},
        {"\xC2\xA3 7", "7.00"},
        {"-0.00", "0.00"},
        {"5.00-", ""},
        {"$-5.00", ""},
        {"-$5.00", ""},
        {"(5)", ""},
        {"$", ""},
        {"$$5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cell);
        WriteCsv("d,n,a\r\n07/15/1992,Jane," + std::string(c.Cell) + "\r\n");
        const bool taken = *c.Stored != '\0';
        // The dry run gives the verdict without touching the file. Duplicates are allowed because
        // the file grows from case to case, and the first three cells all make the same receipt,
        // Jane with 480.00.
        ASSERT_EQ(Import({"--columns", "date=d,name=n,amount=a", "--category", "1", "--payment",
                          "1", "--allow-duplicates", "--dry-run"}),
                  taken ? 0 : 2)
            << Err;
        if (taken) {
            ASSERT_EQ(Import({"--columns", "date=d,name=n,amount=a", "--category", "1", "--payment",
                              "1", "--allow-duplicates"}),
                      0)
                << Err;
            // The commas on both sides make the whole cell match, so 7.00 cannot pass for the end
            // of a longer amount.
            EXPECT_THAT(Export(Data), HasSubstr(",Jane," + std::string(c.Stored) + ","));
        }
    }
}

// Each format takes its own order of parts only, but is lenient about separators, leading zeros
// and, as in 7-15-92, a two-digit year. 07/15/1992 fails as day-first because there is no month
// 15.
TEST_F(BankImportTest, DatesAreReadInTheFormTheDateFormatNames) {
    const struct {
        const char* Format;
        const char* Cell;
        const char* Date; // as exported; empty: refused
    } cases[] = {
        {"iso", "1992-07-15", "1992-07-15"},
        {"iso", "1992/7/5", "1992-07-05"},
        {"iso", "07/15/1992", ""},
        {"month-first", "07/15/1992", "1992-07-15"},
        {"month-first", "7-15-92", "1992-07-15"},
        {"month-first", "1992-07-15", ""},
        {"day-first", "15/07/1992", "1992-07-15"},
        {"day-first", "5.8.92", "1992-08-05"},
        {"day-first", "07/15/1992", ""},
        {"day-first", "1992-07-15", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Format) + " " + c.Cell);
        WriteCsv("d,a\r\n" + std::string(c.Cell) + ",1.00\r\n");
        // Several cells stand for the same 15 July, so without --allow-duplicates the second of
        // them would be refused as already in the file.
        const int code = Import({"--columns", "date=d,amount=a", "--category", "1", "--payment",
                                 "1", "--date-format", c.Format, "--allow-duplicates"});
        if (*c.Date == '\0') {
            EXPECT_EQ(code, 2);
            EXPECT_THAT(Err, HasSubstr(":2: date \"" + std::string(c.Cell) + "\": "));
        } else {
            ASSERT_EQ(code, 0) << Err;
            // The three commas after the date are the empty account and name, neither of which is
            // mapped.
            EXPECT_THAT(Export(Data), HasSubstr(std::string(c.Date) + ",,,1.00,"));
        }
    }
}

// The steps build on one another, as each import finds what the earlier ones left. The last row
// matches Held although the file was given the account padded with blanks, "     7", and the CSV
// has a bare 7.
TEST_F(BankImportTest, ARowAlreadyInTheFileIsRefusedSkippedOrImportedAsAsked) {
    const std::string twice = Header + "1992-07-02,7,Jane,1.00,,Cash Sales,Cash\r\n"
                                       "1992-07-02,7,Jane,1.00,,Cash Sales,Cash\r\n"
                                       "1992-07-01,7,Held,5.00,,Cash Sales,Cash\r\n";
    WriteCsv(twice);
    // Rows repeated within one CSV are taken; the one already held is not.
    ASSERT_EQ(Import({}), 2);
    EXPECT_EQ(Err, Csv +
                       ":4: duplicates a receipt already in the file (--skip-duplicates skips "
                       "such rows, --allow-duplicates imports them)\n"
                       "tillwrt: " +
                       Data + ": nothing was added; 1 line was refused\n");
    // The refusal before this added nothing, so the file still holds Held alone and both of Jane's
    // rows count as new.
    ASSERT_EQ(Import({"--skip-duplicates"}), 0) << Err;
    EXPECT_EQ(Out, "2 receipts added to " + Data + "; 1 line skipped\n");
    EXPECT_EQ(Err, Csv + ":4: skipped: equal in every field to a receipt in the file\n");
    // The same CSV again: every row is in the file now.
    ASSERT_EQ(Import({"--skip-duplicates"}), 0) << Err;
    EXPECT_EQ(Out, "0 receipts added to " + Data + "; 3 lines skipped\n");
    ASSERT_EQ(Import({"--allow-duplicates"}), 0) << Err;
    EXPECT_EQ(Out, "3 receipts added to " + Data + "\n");
    // One receipt at the start, then 2, 0 and 3 added, make 6. Should the file not be readable,
    // the empty list fails the comparison instead of throwing.
    EXPECT_EQ(Receipts(Data).value_or(std::vector<std::string>{}).size(), 6u);
    // A field that differs, even in letter case, is another receipt.
    WriteCsv(Header + "1992-07-01,7,HELD,5.00,,Cash Sales,Cash\r\n");
    EXPECT_EQ(Import({}), 0) << Err;
}

// A dry run gives the same exit code and the same messages per line as a real import would; only
// the summary is worded differently.
TEST_F(BankImportTest, ADryRunReportsEverythingAndWritesNothing) {
    WriteCsv(Bank);
    const std::string before = FileText(Data);
    ASSERT_EQ(Import(With(Mapped, {"--skip-debits", "--skip-outside", "--truncate", "--dry-run"})),
              0)
        << Err;
    EXPECT_EQ(Out, "dry run: 2 receipts would be added to " + Data +
                       "; 4 lines skipped; nothing was written\n");
    EXPECT_THAT(Err, HasSubstr(":6: name cut to 35 characters"));
    ASSERT_EQ(Import(With(Mapped, {"--skip-debits", "--dry-run"})), 2);
    EXPECT_EQ(Out, "");
    EXPECT_THAT(Err,
                EndsWith("tillwrt: " + Data +
                         ": dry run: nothing would be added; 2 lines were refused (without them "
                         "1 receipt would be added; 3 lines skipped)\n"));
    EXPECT_EQ(FileText(Data), before);
    // Not even a backup of the data file may appear.
    EXPECT_FALSE(fs::exists(Dir / "AT199207.BAK"));
}

// An error starting with "tillwrt:" is a fault in the options and is the whole output. One
// starting with "IN:" is a fault in the CSV's first line, which is reported like a refused row and
// followed by the closing summary.
TEST_F(BankImportTest, OptionsAndFirstLinesThatCannotServeAreRefused) {
    const struct {
        std::vector<std::string> Options;
        std::string Csv;
        std::string Error; // the whole standard error
    } cases[] = {
        {{"--columns", "date=Posted,price=Amount"},
         Bank,
         "tillwrt: --columns date=Posted,price=Amount: names no field \"price\" (the fields are "
         "date,account,name,amount,address,category,payment)\n"},
        {{"--columns", "date=Posted,date=Amount"},
         Bank,
         "tillwrt: --columns date=Posted,date=Amount: names the field date twice\n"},
        {{"--columns", "date"},
         Bank,
         "tillwrt: --columns date: gives no column for date (write date=COLUMN)\n"},
        {{"--columns", "date=,amount=Amount"},
         Bank,
         "tillwrt: --columns date=,amount=Amount: gives no column for date (write "
         "date=COLUMN)\n"},
        {{"--category", "Bake Sale"},
         Bank,
         "tillwrt: --category Bake Sale: is none of Accounts Receivable, Cash Sales, Sales Tax "
         "Collected, Deposits Received, Fees & Services, Refunds or Other (or their numbers, 0 "
         "to 6)\n"},
        {{"--payment", ""}, Bank, "tillwrt: --payment : the receipt form has no such field\n"},
        {{"--date-format", "us"},
         Bank,
         "tillwrt: --date-format us: it is iso, month-first or day-first\n"},
        {{"--skip-duplicates", "--allow-duplicates"},
         Bank,
         "tillwrt: --skip-duplicates and --allow-duplicates exclude each other\n"},
        {{"--columns", "date=Posted,amount=Value", "--category", "1", "--payment", "1"},
         Bank,
         "IN:1: the first line names no column \"Value\" (given in --columns for amount)\n"},
        {{"--columns", "date=Posted,amount=Amount", "--payment", "1"},
         Bank,
         "IN:1: no column gives the category; name one in --columns or give --category NAME\n"},
        {{"--columns", "name=Description,amount=Amount", "--category", "1", "--payment", "1"},
         Bank,
         "IN:1: no column gives the date; name one in --columns\n"},
        // Without --columns a default stands for a column left out.
        {{"--payment", "Cash"},
         "date,account,name,amount,address\r\n",
         "IN:1: the first line does not name the column category (the columns are "
         "date,account,name,amount,address,category,payment)\n"},
    };
    const std::string before = FileText(Data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        WriteCsv(c.Csv);
        EXPECT_EQ(Import(c.Options), 2);
        std::string expected = c.Error;
        // IN stands for the CSV's path, which is known only at run time. Dropping its two letters
        // keeps ":1: ..." to follow the real path.
        if (expected.starts_with("IN:"))
            expected = Csv + expected.substr(2) + "tillwrt: " + Data +
                       ": nothing was added; 1 line was refused\n";
        EXPECT_EQ(Err, expected);
        EXPECT_EQ(FileText(Data), before);
    }
    // The counterpart of the last case: with both defaults given, the same first line without
    // category and payment is accepted.
    WriteCsv("date,account,name,amount,address\r\n1992-07-15,1,Jane,1,\r\n");
    EXPECT_EQ(Import({"--payment", "Cash", "--category", "Refunds"}), 0) << Err;
    EXPECT_THAT(Export(Data), HasSubstr("1992-07-15,1,Jane,1.00,,Refunds,Cash"));
}

} // namespace
