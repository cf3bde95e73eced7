/*
 * Runs the commands new, export and import as the command line would and checks the exit code, the
 * two outputs and the files left on disk. The exit code is 0 when the work is done, 1 when the
 * disk or memory fails, and 2 when the words or the input are refused. Most tests build a data
 * file with MakeFile, write rows with WriteCsv, and then call Run, which replaces Out and Err, so
 * checks on them must come before the next Run. Faults come from a file system put in place by a
 * TFileSystemGuard, and the scope of the guard is kept to the command, so that the checks
 * afterwards read the real disk.
 */
#include "app/data_command_scenario.h"

#include "app/command_faults.h"
#include "app/rcpt_app.h"
#include "app/receipt_export.h"
#include "database/data_file.h"
#include "database/form.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "reports/report_fixture.h"
#include "streams/resource_file.h"
#include "support/fault_file_system.h"
#include "support/guards.h"
#include "util/csv.h"
#include "util/date_util.h"
#include "util/money.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The cases build on the file made first: it stays in Dir, so the first refusal finds the name
// CO199301.RCT taken. The other refusals must leave the directory as it is, which the count at the
// end proves.
TEST_F(DataCommandTest, NewMakesTheFileAsFileNewDoesAndRefusesWhatTheDialogRefuses) {
    // The options come both as "--name value" and as "--name=value", and the month by its name.
    // The business name goes in as UTF-8 and is stored in code page 437, where é is the single
    // byte 82 hex.
    ASSERT_EQ(Run({"new", "--business=Caf\xC3\xA9 Olé", "--year", "1993", "--month=January"}, Dir),
              0)
        << Err;
    // The name is made of the initials of the business, the year and the month in two digits: Café
    // Olé and January 1993 give CO199301, as Acme Tools and July 1992 give AT199207.
    EXPECT_EQ(Out, "CO199301.RCT\n");
    std::unique_ptr<TResourceFile> file = OpenDataFile((Dir / "CO199301.RCT").string(), stOpenRead);
    ASSERT_TRUE(file);
    auto c = OwnedAs<TDataCollection>(file->Get(FormDataKey));
    ASSERT_TRUE(c);
    EXPECT_EQ(PStrText(c->BusinessName), "Caf\x82 Ol\x82");
    EXPECT_EQ(c->FiscalYear, 1993);
    EXPECT_EQ(c->FiscalMonth, 1);
    EXPECT_EQ(c->Count, 0);
    EXPECT_TRUE(OwnedAs<TForm>(file->Get(FormDialogKey)));

    // Words follow "new" on the command line. Message is how the error output must begin, not
    // necessarily the whole of it.
    struct Case {
        std::vector<std::string> Words;
        std::string Message;
    };
    // The values lie just past a limit where there is one: 81 characters against 80, 1899 against
    // 1900, months 13 and 0 against 1 to 12. The euro sign is valid UTF-8 but has no place in code
    // page 437, so it is refused and not replaced. Year 9999 is itself in range; with July as the
    // first month the fiscal year would run to June 10000.
    const Case cases[] = {
        {{"--business", "Caf\xC3\xA9 Olé", "--year", "1993", "--month", "1"},
         "tillwrt: CO199301.RCT: There is already a file for this fiscal year.\n"},
        {{"--business", "", "--year", "1993", "--month", "1"},
         "tillwrt: --business : This field cannot be empty.\n"},
        {{"--business", std::string(81, 'a'), "--year", "1993", "--month", "1"},
         "tillwrt: --business " + std::string(81, 'a') + ": is longer than 80 characters\n"},
        {{"--business", "A\xE2\x82\xAC", "--year", "1993", "--month", "1"},
         "tillwrt: --business A\xE2\x82\xAC: holds \xE2\x82\xAC, which a data file cannot keep\n"},
        {{"--business", "A", "--year", "1899", "--month", "1"},
         "tillwrt: --year 1899: Number must be from 1900 to 9999.\n"},
        {{"--business", "A", "--year", "92", "--month", "1"},
         "tillwrt: --year 92: Number must be from 1900 to 9999.\n"},
        // A fiscal year must end by 12/31/9999, as no later date can be typed.
        {{"--business", "A", "--year", "9999", "--month", "7"},
         "tillwrt: --year 9999: Number must be from 1900 to 9999.\n"
         "(the fiscal year from July 9999 would end after 12/31/9999)\n"},
        {{"--business", "A", "--year", "1993", "--month", "13"},
         "tillwrt: --month 13: is no month (1 to 12, or its name)\n"},
        {{"--business", "A", "--year", "1993", "--month", "0"},
         "tillwrt: --month 0: is no month (1 to 12, or its name)\n"},
        {{"--business", "A", "--year", "1993", "--month", "Smarch"},
         "tillwrt: --month Smarch: is no month (1 to 12, or its name)\n"},
        {{"--business", "A", "--year", "1993"}, "tillwrt: new needs --month M\n"},
        {{"--business", "A", "--year", "1993", "--month", "1", "--colour", "red"},
         "tillwrt: unknown option '--colour'\nTry 'tillwrt new --help'.\n"},
        {{"AT.RCT", "--business", "A", "--year", "1993", "--month", "1"},
         "tillwrt: new takes no file name"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> words{"new"};
        words.insert(words.end(), k.Words.begin(), k.Words.end());
        EXPECT_EQ(Run(words, Dir), 2) << k.Message;
        // Only as many characters are compared as the message has, so a message may stop early:
        // the last case ends at "takes no file name" and leaves what follows it open.
        EXPECT_EQ(Err.substr(0, k.Message.size()), k.Message);
        EXPECT_EQ(Out, "");
    }
    // Only the first file was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

TEST_F(DataCommandTest, ANewFileThatCannotBeWrittenIsRemoved) {
    TFaultFileSystem faults;
    // With FailOnce the calls after the failed one work again, so the command is able to remove
    // what it had begun. The faults of a disk that stays broken are swept in the next test.
    faults.Mode = TFaultFileSystem::FailOnce;
    faults.Target = 2; // the file is made, its first write fails
    {
        TFileSystemGuard guard(&faults);
        EXPECT_EQ(Run({"new", "--business", "Acme Tools", "--year", "1992", "--month", "7"}, Dir),
                  1);
    }
    EXPECT_EQ(Err, "tillwrt: cannot write AT199207.RCT: Input/output error\n");
    EXPECT_FALSE(fs::exists(Data));
}

// Every call of new made to fail, once or from then on, with each error a
// disk gives: the file is made whole, or it is not there and the message
// gives the system's reason; an interruption is no failure.
TEST_F(DataCommandTest, NewAtAnyFailingCallMakesAWholeFileOrNoneAndSaysWhy) {
    const std::vector<std::string> words{"new",  "--business", "Acme Tools", "--year",
                                         "1992", "--month",    "7"};
    // No target is set here, so the run succeeds and only counts its calls. That count is the
    // range of the sweep below; the check that it is above 3 keeps the sweep from passing with
    // next to nothing tried.
    TFaultFileSystem counter;
    {
        TFileSystemGuard guard(&counter);
        ASSERT_EQ(Run(words, Dir), 0) << Err;
    }
    ASSERT_GT(counter.Calls, 3);
    SweepFaults(counter.Calls, {ENOSPC, EIO, EROFS, EACCES, EDQUOT, EINTR},
                [&](TFaultFileSystem& faults) {
                    // A file left by the round before would make new refuse with exit code 2, as
                    // the fiscal year is then taken, and the fault would not be reached.
                    fs::remove(Data);
                    int code = 0;
                    {
                        TFileSystemGuard guard(&faults);
                        code = Run(words, Dir);
                    }
                    // This check does not return: an interrupted run goes on to the check below,
                    // which opens the file and finds it whole and without receipts.
                    if (faults.Error == EINTR) {
                        EXPECT_EQ(code, 0) << Err;
                    }
                    if (code == 0) {
                        EXPECT_EQ(Receipts(Data), std::vector<std::string>{});
                        return;
                    }
                    EXPECT_EQ(code, 1);
                    EXPECT_EQ(Out, "");
                    EXPECT_EQ(Err, "tillwrt: cannot write AT199207.RCT: " +
                                       std::string(std::strerror(faults.Error)) + "\n");
                    // The name never holds part of a file: at most the whole
                    // one, when the disk would not even let it be removed.
                    if (fs::exists(Data)) {
                        // After a single failure the removal would have worked, so a file may be
                        // left only when the later calls fail as well. Even then it has to open as
                        // a complete, empty data file.
                        EXPECT_EQ(faults.Mode, TFaultFileSystem::FailFromThen);
                        EXPECT_EQ(Receipts(Data), std::vector<std::string>{});
                    }
                });
}

TEST_F(DataCommandTest, ExportWritesTheReceiptsInTheCollectionsOrder) {
    // The receipts are given out of order on purpose: the one of 1993/06/30 stands before the one
    // of 1992/08/01 and must come out after it. "Line\xB3" and "Art" are two literals because the
    // A would otherwise be read as a further digit of the hex escape.
    MakeFile(Data, {Rcpt("1992/07/15", "    42", "Jane \"JD\" Doe", "1,234.50", AcctRec, Check,
                         "12 Main St, Springfield"),
                    Rcpt("1992/07/15", "   100", "Caf\x82 Ol\x82", "0.10", UD3, CreditCard),
                    Rcpt("1993/06/30", "ABC   ",
                         "Line\xB3"
                         "Art",
                         "99,999.99", SaleTax, MoneyOrder),
                    // A damaged record keeps what it holds.
                    Rcpt("1992/08/01", "     7", "Odd", "12.5x", 9, 4)});
    // Blanks before an account go and blanks after it stay: "    42" becomes 42, while "ABC   "
    // keeps its three. Amounts lose their commas, so 1,234.50 needs no quotes as 1234.50. Category
    // 9 and payment 4 lie past the last choices, 6 and 3, and are written as their numbers, and
    // the amount 12.5x goes out as it is stored.
    const std::string expected = Header +
                                 "1992-07-15,42,\"Jane \"\"JD\"\" Doe\",1234.50,"
                                 "\"12 Main St, Springfield\",Accounts Receivable,Check\r\n"
                                 "1992-07-15,100,Café Olé,0.10,,Other,Credit Card\r\n"
                                 "1992-08-01,7,Odd,12.5x,,9,4\r\n"
                                 "1993-06-30,ABC   ,Line│Art,99999.99,,Sales Tax Collected,"
                                 "Money Order\r\n";
    EXPECT_EQ(Export(Data), expected);
    EXPECT_EQ(Err, "");
    const std::string out = (Dir / "out.csv").string();
    EXPECT_EQ(Run({"export", Data, "-o", out}), 0);
    EXPECT_EQ(FileText(out), expected);
    EXPECT_EQ(Out, "");

    // An output that cannot be written is a failure of the system and gives 1. A data file that is
    // not there is wrong input and gives 2; in.csv serves for that, as this test has not written
    // it.
    EXPECT_EQ(Run({"export", Data, "-o", Dir.string()}), 1);
    EXPECT_EQ(Err, "tillwrt: cannot write " + Dir.string() + ": Is a directory\n");
    EXPECT_EQ(Run({"export", Csv}), 2);
    EXPECT_EQ(Err, "tillwrt: " + Csv + ": No such file or directory\n");
    // Export takes exactly one data file: both none and two are refused.
    EXPECT_EQ(Run({"export"}), 2);
    EXPECT_EQ(Run({"export", Data, Data}), 2);
}

TEST_F(DataCommandTest, ExportWritesEachAmountAsItsMoneyTextWhateverShapeItIsStoredIn) {
    // The amounts as stored: the form's own shape, which the export takes
    // over without reading it, and shapes a damaged or hand-made record may
    // hold, whose text the amount's own reading decides.
    const std::vector<std::string> stored = {
        "1,234.50", "0.00", "-12.34",   "999,999.99", "-0.05",   "-0.00",   "00.50",  ".50",
        "5.",       "5.5",  "1,2,3.00", "0",          "-0",      "12.345",  "1e2",    " 5.00",
        "5.00 ",    "-",    "",         "1,2x",       "0.0\x82", "-000.00", "10.00-", "1,000.0 "};
    std::vector<TDataRec> receipts;
    std::string expected = Header;
    // The account is the number of the receipt, right aligned in six characters. A blank sorts
    // before a digit, so "     9" comes before "    10" and the export keeps the order of this
    // loop, which the expected text relies on.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::string acct = std::to_string(i + 1);
        receipts.push_back(Rcpt("1992/07/15", std::string(6 - acct.size(), ' ') + acct, "N",
                                stored[i], CashSale, Cash));
        // The expected text is worked out the slow way: drop the commas, read the rest as money,
        // and write that money's own text. So 1,2,3.00 is read as 123.00. Where the rest does not
        // read, the stored text goes out with its commas still in it, converted to UTF-8, and
        // AppendCsvField quotes it if it must.
        std::string digits = stored[i];
        std::erase(digits, ',');
        const std::optional<TMoney> money = ReadMoney(digits);
        expected += "1992-07-15," + acct + ",N,";
        AppendCsvField(expected, money ? money->Text().Str() : Cp437ToUtf8(stored[i]));
        expected += ",,Cash Sales,Cash\r\n";
    }
    MakeFile(Data, receipts);
    EXPECT_EQ(Export(Data), expected);
}

TEST_F(DataCommandTest, ExportQuotesAndConvertsATextWhereverItsSpecialByteFalls) {
    // Texts of lengths around the eight and sixteen bytes looked at together, with a
    // byte that needs quotes, doubling or converting at each place in them.
    std::vector<std::string> names;
    // The lengths lie on both sides of 8 and 16, and 35 is the longest name the field takes. Up to
    // 17 the special byte goes to each place; at 35 to every third one, 0, 3 and so on to 33. That
    // makes 87 + 12 = 99 places, and with seven special bytes 693 names.
    for (const std::size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 35}) {
        const std::size_t step = length > 17 ? 3 : 1;
        for (const char special : {',', '"', '\x82', '\0', '\n', '\r', '\x7F'})
            for (std::size_t at = 0; at < length; at += step) {
                // The filling letter moves on with each name, from a to z and round again, so a
                // text taken from the neighbouring record would show as a difference.
                std::string name(length, 'a' + static_cast<char>(names.size() % 26));
                name[at] = special;
                names.push_back(name);
            }
    }
    std::vector<TDataRec> receipts;
    std::string expected = Header;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string acct = std::to_string(i);
        receipts.push_back(Rcpt("1992/07/15", std::string(6 - acct.size(), ' ') + acct, names[i],
                                "1.00", CashSale, Cash));
        expected += "1992-07-15," + acct + ",";
        // The expectation converts the whole text first and quotes it afterwards, in two plain
        // steps. Whatever way the export takes through the bytes, it has to arrive at the same
        // text.
        AppendCsvField(expected, Cp437ToUtf8(names[i]));
        expected += ",1.00,,Cash Sales,Cash\r\n";
    }
    MakeFile(Data, receipts);
    EXPECT_EQ(Export(Data), expected);
}

// Every category and payment, a choice the form lacks, texts that the
// journal's syntax or JSON's quoting must not take for their own.
std::vector<TDataRec> ExportShapes() {
    // Each receipt is one day later than the one before, so an export lists them in this order.
    // The damaged one has to stay last, as the balance test takes it off with pop_back.
    return {Rcpt("1992/07/01", "    12", "Johnson Hardware", "480.00", CashSale, Cash, "1 Main St"),
            Rcpt("1992/07/02", "      ", "(Acme) Supply", "1,234.50", AcctRec, Check),
            Rcpt("1992/07/03", "  (9)x", " *Star; \"Q\" C:\\TILL ", "0.05", SaleTax, MoneyOrder,
                 " 2 Elm; rear "),
            Rcpt("1992/07/04", "   100", "!Caf\x82 Ol\x82", "99,999.99", Deposit, CreditCard,
                 "Rue de l'\x82glise"),
            Rcpt("1992/07/05", "      ", "   ", "0.00", UD1, Cash, "Counter"),
            // The form takes no such amount, but a damaged record may hold it.
            Rcpt("1992/07/06", "     6", "Refund desk", "-12.34", UD2, Check),
            Rcpt("1992/07/07", "ABC   ", "(Misc)", "1.00", UD3, Check),
            Rcpt("1992/07/08", "     8", "Damaged", "2.00", 9, 4)};
}

TEST_F(DataCommandTest, ExportWritesAJournalThatKeepsEveryTextOutOfItsSyntax) {
    MakeFile(Data, ExportShapes());
    // Each receipt becomes two postings of opposite sign, the payment first and the category
    // second. Brackets in the account turn square, so (9)x gives ([9]x), and a semicolon in the
    // name becomes a comma, as either would end its part of the line early. In the address,
    // already behind a semicolon, it may stay. A name that begins with a bracket and has no
    // account gets an empty () before it, so that (Acme) is not taken for the code.
    const std::string expected =
        "; Acme Tools, receipts of the fiscal year from 07/01/1992 to 06/30/1993, from "
        "AT199207.RCT\n"
        "\n"
        "1992-07-01 * (12) Johnson Hardware  ; 1 Main St\n"
        "    Assets:Cash  $480.00\n"
        "    Income:Cash Sales  $-480.00\n"
        "\n"
        "1992-07-02 * () (Acme) Supply\n"
        "    Assets:Checks  $1234.50\n"
        "    Assets:Receivable  $-1234.50\n"
        "\n"
        "1992-07-03 * ([9]x) *Star, \"Q\" C:\\TILL  ; 2 Elm; rear\n"
        "    Assets:Money Orders  $0.05\n"
        "    Liabilities:Sales Tax  $-0.05\n"
        "\n"
        "1992-07-04 * (100) !Café Olé  ; Rue de l'église\n"
        "    Assets:Credit Cards  $99999.99\n"
        "    Liabilities:Deposits  $-99999.99\n"
        "\n"
        "1992-07-05 *\n"
        "    ; Counter\n"
        "    Assets:Cash  $0.00\n"
        "    Income:Fees and Services  $0.00\n"
        "\n"
        "1992-07-06 * (6) Refund desk\n"
        "    Assets:Checks  $-12.34\n"
        "    Income:Refunds  $12.34\n"
        "\n"
        "1992-07-07 * (ABC) (Misc)\n"
        "    Assets:Checks  $1.00\n"
        "    Income:Other  $-1.00\n"
        "\n"
        "1992-07-08 * (8) Damaged\n"
        "    Assets:Unknown  $2.00\n"
        "    Income:Unknown  $-2.00\n";
    // The two runs give the same text by different ways: first to a file with the format after the
    // data file, then to the standard output with "--format=journal" before it.
    const std::string out = (Dir / "out.journal").string();
    ASSERT_EQ(Run({"export", Data, "--format", "journal", "-o", out}), 0) << Err;
    EXPECT_EQ(FileText(out), expected);
    EXPECT_EQ(Out + Err, "");
    ASSERT_EQ(Run({"export", "--format=journal", Data}), 0) << Err;
    EXPECT_EQ(Out, expected);

    // MakeFile calls new, which refuses a fiscal year that already has its file, so the old data
    // file has to go first.
    fs::remove(Data);
    MakeFile(Data, {});
    ASSERT_EQ(Run({"export", Data, "--format", "journal"}), 0) << Err;
    // Without receipts the heading line stands alone, without the blank line that otherwise parts
    // it from the first entry.
    EXPECT_EQ(Out, "; Acme Tools, receipts of the fiscal year from 07/01/1992 to 06/30/1993, from "
                   "AT199207.RCT\n");
}

TEST_F(DataCommandTest, ExportWritesJsonOfTheCsvsFieldsEscaped) {
    MakeFile(Data, ExportShapes());
    ASSERT_EQ(Run({"export", Data, "--format", "json"}), 0) << Err;
    // The values are strings throughout, amounts included, with the CSV's text: the account ABC
    // keeps its blanks, and the damaged choices are "9" and "4". Each receipt takes a line of its
    // own, with a comma after all but the last.
    EXPECT_EQ(Out,
              "[\n"
              "{\"date\":\"1992-07-01\",\"account\":\"12\",\"name\":\"Johnson Hardware\","
              "\"amount\":\"480.00\",\"address\":\"1 Main St\",\"category\":\"Cash Sales\","
              "\"payment\":\"Cash\"},\n"
              "{\"date\":\"1992-07-02\",\"account\":\"\",\"name\":\"(Acme) Supply\","
              "\"amount\":\"1234.50\",\"address\":\"\",\"category\":\"Accounts Receivable\","
              "\"payment\":\"Check\"},\n"
              "{\"date\":\"1992-07-03\",\"account\":\"(9)x\",\"name\":\" *Star; \\\"Q\\\" "
              "C:\\\\TILL \",\"amount\":\"0.05\",\"address\":\" 2 Elm; rear \","
              "\"category\":\"Sales Tax Collected\",\"payment\":\"Money Order\"},\n"
              "{\"date\":\"1992-07-04\",\"account\":\"100\",\"name\":\"!Café Olé\","
              "\"amount\":\"99999.99\",\"address\":\"Rue de l'église\","
              "\"category\":\"Deposits Received\",\"payment\":\"Credit Card\"},\n"
              "{\"date\":\"1992-07-05\",\"account\":\"\",\"name\":\"   \",\"amount\":\"0.00\","
              "\"address\":\"Counter\",\"category\":\"Fees & Services\",\"payment\":\"Cash\"},\n"
              "{\"date\":\"1992-07-06\",\"account\":\"6\",\"name\":\"Refund desk\","
              "\"amount\":\"-12.34\",\"address\":\"\",\"category\":\"Refunds\","
              "\"payment\":\"Check\"},\n"
              "{\"date\":\"1992-07-07\",\"account\":\"ABC   \",\"name\":\"(Misc)\","
              "\"amount\":\"1.00\",\"address\":\"\",\"category\":\"Other\","
              "\"payment\":\"Check\"},\n"
              "{\"date\":\"1992-07-08\",\"account\":\"8\",\"name\":\"Damaged\","
              "\"amount\":\"2.00\",\"address\":\"\",\"category\":\"9\",\"payment\":\"4\"}\n"
              "]\n");
    EXPECT_EQ(Err, "");

    fs::remove(Data);
    MakeFile(Data, {});
    ASSERT_EQ(Run({"export", Data, "--format", "json"}), 0) << Err;
    EXPECT_EQ(Out, "[]\n");

    // Code page 437 gives no control character, but a text handed in may.
    EXPECT_EQ(
        [] {
            std::string s;
            AppendJsonString(s, "a\"b\\c\x01\n\x1F\x7F é/");
            return s;
        }(),
        "\"a\\\"b\\\\c\\u0001\\u000A\\u001F\\u007F é/\"");
}

// Whatever a damaged record holds, the JSON holds the CSV's text of it.
TEST_F(DataCommandTest, ExportsJsonFieldsAreTheCsvFieldsWhateverARecordHolds) {
    std::vector<TDataRec> receipts = ExportShapes();
    // Shapes that the form would not store: commas in the wrong places, letters, a lone sign,
    // blanks, a byte outside ASCII. Together with a 30th of February they show that both formats
    // take the same text from a record, readable or not.
    const std::string amounts[] = {"1,2,3.00", "12.5x", "-", "", " 5.00", "0.0\x82", "00.50"};
    for (const std::string& a : amounts)
        receipts.push_back(Rcpt("1993/02/01", "    77", "Shape", a));
    receipts.push_back(Rcpt("1993/02/30", "    77", "No day", "1.00"));
    MakeFile(Data, receipts);
    const std::string csv = Export(Data);
    ASSERT_EQ(Run({"export", Data, "--format", "json"}), 0) << Err;
    // The CSV is read back and the JSON expected is built from its fields, so the two formats are
    // held against each other and not against a written-out text.
    TCsvReader reader(csv);
    TCsvFields rec;
    std::vector<std::string> names;
    std::string expected = "[";
    while (reader.Next(rec) == TCsvReader::TResult::Record) {
        // The first record names the columns and gives the keys of the JSON objects. The names are
        // copied, because the next call of Next fills rec anew.
        if (names.empty()) {
            names.assign(rec.Fields.begin(), rec.Fields.end());
            continue;
        }
        // A length of 1 means that only the opening bracket is there, so the first object gets no
        // comma before it.
        expected += expected.size() == 1 ? "\n{" : ",\n{";
        for (std::size_t i = 0; i < rec.Fields.size(); ++i) {
            expected += (i == 0 ? "\"" : ",\"") + std::string(names[i]) + "\":";
            AppendJsonString(expected, rec.Fields[i]);
        }
        expected += "}";
    }
    EXPECT_EQ(Out, expected + "\n]\n");
    // There is one line for each receipt and one for each bracket: 8 shapes, 7 amounts and the bad
    // date make 16 receipts and 18 line breaks. A line break from within a text would raise the
    // count.
    EXPECT_EQ(static_cast<std::size_t>(std::count(Out.begin(), Out.end(), '\n')),
              receipts.size() + 2);
}

TEST_F(DataCommandTest, ExportRefusesAnotherFormatAndAJournalOfWhatDoesNotRead) {
    MakeFile(Data, {Rcpt("1992/07/01", "     1", "Fine", "1.00"),
                    Rcpt("1992/08/01", "     7", "Odd", "12.5x"),
                    Rcpt("1993/02/30", "     8", "No day", "1.00"),
                    Rcpt("1993/02/31", "     9", "Both \"bad\"", "")});
    const std::string out = (Dir / "out.journal").string();
    // The format is matched to the letter: "CSV" is refused although csv is a format.
    for (const std::string format : {"xml", "CSV", "", "text"}) {
        EXPECT_EQ(Run({"export", Data, "--format", format, "-o", out}), 2) << format;
        EXPECT_EQ(Err, "tillwrt: --format " + format + ": it is csv, journal or json\n");
    }
    EXPECT_EQ(Run({"export", Data, "--format", "journal", "-o", out}), 2);
    // One line stands for each refused receipt, numbered from 1 in the order of the export, and
    // all the faults of a receipt share its line, as with receipt 4. Receipt 1 is fine and is not
    // mentioned. Quotes in a name are shown with a backslash, and dates in the shape the export
    // writes, 1993-02-30.
    EXPECT_EQ(Err, Data + ": receipt 2 (\"Odd\"): the amount \"12.5x\" is no amount\n" + Data +
                       ": receipt 3 (\"No day\"): the date \"1993-02-30\" is no date\n" + Data +
                       ": receipt 4 (\"Both \\\"bad\\\"\"): the date \"1993-02-31\" is no date, "
                       "the amount \"\" is no amount\n"
                       "tillwrt: " +
                       Data + ": no journal was written; 3 receipts were refused\n");
    // The first receipt would make a good entry, yet nothing of it reaches the standard output:
    // the receipts are checked before the first byte is written.
    EXPECT_EQ(Run({"export", Data, "--format", "journal"}), 2);
    EXPECT_EQ(Out, "");
    EXPECT_FALSE(fs::exists(out));
    // The other formats keep what is stored.
    EXPECT_EQ(Run({"export", Data, "--format", "json", "-o", out}), 0) << Err;
    EXPECT_THAT(FileText(out), HasSubstr("\"amount\":\"12.5x\""));
}

// A tool's balance of each account, and its grand total, from the lines of
// "balance --flat".
struct TToolBalance {
    // Stays -1 when the tool did not end by itself, for instance when a signal stopped it, so that
    // it cannot pass for exit code 0.
    int Code = -1;
    std::string Errors;
    std::map<std::string, TMoney> Accounts;
    // Empty until a line after the rule of dashes is read. An output without a total therefore
    // differs from a total of zero, and the comparison in the test fails.
    std::optional<TMoney> Total;
};

// Runs the tool through the shell with the journal on its standard input, which "-f -" tells it to
// read, and sends its output and its errors to two files in dir named after the tool. The paths
// stand in single quotes, so blanks in them do no harm.
TToolBalance ToolBalance(const std::string& tool, const std::string& journal, const fs::path& dir) {
    const fs::path out = dir / (tool + ".out");
    const fs::path err = dir / (tool + ".err");
    TToolBalance b;
    const std::string command = tool + " -f - balance --flat < '" + journal + "' > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    b.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    b.Errors = FileText(err.string());
    std::istringstream lines(FileText(out.string()));
    bool total = false;
    for (std::string line; std::getline(lines, line);) {
        // The rule of dashes parts the accounts from the grand total. It is no amount itself and
        // only changes where the following lines go.
        if (line.starts_with("---")) {
            total = true;
            continue;
        }
        std::istringstream words(line);
        std::string amount, account;
        // The amount is the first word and the account is the whole rest of the line, since an
        // account may hold blanks, as Assets:Money Orders does. Without the dollar sign and the
        // commas, "$-1,234.50" becomes -1234.50, which ReadMoney takes.
        words >> amount;
        std::getline(words >> std::ws, account);
        std::erase(amount, '$');
        std::erase(amount, ',');
        const std::optional<TMoney> m = ReadMoney(amount);
        // A line without a readable amount fails the test and is shown, but the remaining lines
        // are still read, so one odd line does not hide the other balances.
        if (!m) {
            ADD_FAILURE() << tool << ": " << line;
            continue;
        }
        if (total)
            b.Total = *m;
        else
            b.Accounts[account] = *m;
    }
    return b;
}

TEST_F(DataCommandTest, LedgerAndHledgerReadTheJournalAndBalanceItByPayment) {
    // A year of receipts of every shape, each payment with receipts of its own.
    std::vector<TDataRec> receipts = ExportShapes();
    receipts.pop_back(); // the damaged choices: no payment's total
    // Names that begin or break off like parts of the journal's syntax: a code in brackets, the
    // marks * and !, a comment after a semicolon. A name that got through unguarded would upset
    // the tool's reading of its entry.
    const char* const names[] = {"(Open) Door",  "*Best*",    "!Now",        "Semi;colon",
                                 "\x8E\x99\x9A", "Plain Co.", "Back\\slash", "\"Quoted\""};
    for (int i = 0; i < 120; ++i) {
        const std::string acct = std::to_string(100 + i % 37);
        char date[16];
        // Months 8 to 12 and days 1 to 28 give dates that exist in each of these months and lie in
        // the fiscal year from July 1992.
        std::snprintf(date, sizeof date, "1992/%02d/%02d", 8 + i % 5, 1 + i % 28);
        // The 1000 added gives the number at least four digits, so that its last two can be cut
        // off as cents. For i = 1 it is 1977, and the amount becomes 13.77.
        const std::string cents = std::to_string(1000 + i * 977 % 99000);
        const std::string amount =
            std::to_string(i * 13 % 5000) + "." + cents.substr(cents.size() - 2);
        // Category and payment go round by 7 and by 4, which share no factor, so after 28 receipts
        // each category has met each payment, and 120 receipts cover the pairs at least four
        // times.
        receipts.push_back(Rcpt(date, std::string(6 - acct.size(), ' ') + acct, names[i % 8],
                                amount, static_cast<std::uint16_t>(i % 7),
                                static_cast<std::uint16_t>(i % 4), i % 3 ? "" : "Side St"));
    }
    MakeFile(Data, receipts);
    std::map<std::string, TMoney> byPayment;
    TMoney all;
    const std::string paymentAccount[] = {"Assets:Checks", "Assets:Cash", "Assets:Money Orders",
                                          "Assets:Credit Cards"};
    // The sums are taken from the receipts themselves and not from the journal. The payment number
    // is the index into paymentAccount, so it must be 0 to 3, and each amount must read; this is
    // why the damaged receipt was taken off above.
    for (const TDataRec& r : receipts) {
        const TMoney m = *ReadAmount(FieldText(r.RcptAmnt));
        byPayment[paymentAccount[r.GetPaidBy()]] += m;
        all += m;
    }
    const std::string journal = (Dir / "year.journal").string();
    ASSERT_EQ(Run({"export", Data, "--format", "journal", "-o", journal}), 0) << Err;

    std::string missing;
    for (const std::string tool : {"hledger", "ledger"}) {
        // A tool that is not installed is noted and passed over, so the other one is still tested.
        // The test is marked as skipped only at the end.
        if (std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) != 0) {
            missing += (missing.empty() ? "" : " and ") + tool;
            continue;
        }
        SCOPED_TRACE(tool);
        const TToolBalance b = ToolBalance(tool, journal, Dir);
        EXPECT_EQ(b.Code, 0);
        EXPECT_EQ(b.Errors, "");
        // The two postings of a receipt cancel out, so the grand total must be zero.
        EXPECT_EQ(b.Total, TMoney());
        // Assets takes in the payment accounts and Assets:Receivable as well. A paid receivable is
        // posted there as a minus: the receipt of 1,234.50 adds that much to Assets:Checks and
        // takes it from Assets:Receivable. The sum of the assets is thus the sum of the receipts
        // less what was paid of receivables.
        TMoney assets, payments;
        for (const auto& [account, m] : b.Accounts)
            if (account.starts_with("Assets:"))
                assets += m;
        for (const auto& [account, m] : byPayment) {
            // at throws when the tool lists no such account, so a payment missing from its output
            // cannot pass as a zero.
            EXPECT_EQ(b.Accounts.at(account), m) << account;
            payments += b.Accounts.at(account);
        }
        EXPECT_EQ(payments, all);
        // Accounts receivable paid are assets no longer owed.
        EXPECT_EQ(assets, all + b.Accounts.at("Assets:Receivable"));
    }
    if (!missing.empty())
        GTEST_SKIP() << missing << " not installed (scripts/install-deps installs them)";
}

TEST_F(DataCommandTest, AnImportOfAnExportIntoANewFileExportsTheSameBytes) {
    // The accounts abc, ABC and abc on one day count as one key. MakeFile adds them one at a time,
    // each before its equals, so the export lists Third, Second, First.
    MakeFile(Data, {Rcpt("1992/07/15", "    42", "Jane \"JD\" Doe", "1,234.50", AcctRec, Check,
                         "12 \"Main\" St, Springfield"),
                    // Equal keys (letter case aside) keep their order: inserted
                    // one by one, each before the others.
                    Rcpt("1992/07/15", "   abc", "First", "0.10", UD3, CreditCard),
                    Rcpt("1992/07/15", "   ABC", "Second", "0.20", UD1, Cash),
                    Rcpt("1992/07/15", "   abc", "Third", "0.30", UD2, Cash),
                    Rcpt("1993/01/04", "42 ", " Blank ends ", "0.00", Deposit, MoneyOrder),
                    Rcpt("1993/06/30", "      ", "\x8E\x99\x9A \xE1", "99,999.99")});
    const std::string first = Export(Data);
    WriteCsv(first);
    const std::string copy = (Dir / "copy" / "AT199207.RCT").string();
    // The copy needs a directory of its own, as both files have the same name. It has to exist
    // before MakeFile, which runs new inside it.
    fs::create_directory(Dir / "copy");
    MakeFile(copy, {});
    ASSERT_EQ(Run({"import", copy, Csv}), 0) << Err;
    EXPECT_EQ(Out, "6 receipts added to " + copy + "\n");
    EXPECT_EQ(Err, "");
    // The import meets the equal keys as Third, Second, First and has to keep them so. Adding them
    // one at a time, as MakeFile does, would turn them round, and the bytes would differ.
    EXPECT_EQ(Export(copy), first);
    // find gives the largest number for a text that is missing. If First were missing, the last
    // comparison below would still hold, so its presence is checked on its own.
    EXPECT_THAT(first, HasSubstr("First,0.10"));
    EXPECT_LT(first.find("Third"), first.find("Second"));
    EXPECT_LT(first.find("Second"), first.find("First"));
}

TEST_F(DataCommandTest, RowsAreCheckedAsTheFormChecksThemAndAnyRefusalWritesNothing) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    const std::string before = FileText(Data);
    struct Case {
        std::string Csv;
        std::vector<std::string> Errors; // after "in.csv:"
    };
    const std::string ok = "1992-07-15,42,Jane,10.00,,Cash Sales,Cash\n";
    const Case cases[] = {
        // Every refused row, each with its own line; a quoted line break
        // moves the lines that follow.
        {"date,account,name,amount,address,category,payment\n" + ok +
             "1993-07-01,42,Jane,10.00,,1,1\n" + ok + "07/15/1992,1234567,\"A\nB\",10,,1,1\n" +
             "7/15/92,42,Jane,\"100,000.00\",,1,1\n",
         {"3: date \"1993-07-01\": is no date of the file's fiscal year 1992-07-01 to "
          "1993-06-30 (write it as 1992-07-15 or 07/15/1992)",
          "5: account \"1234567\": is longer than 6 characters; name \"A\\nB\": holds a control "
          "character, which a data file cannot keep",
          "7: amount \"100,000.00\": Number must be from 0.00 to 99999.99."}},
        {"date,account,name,amount,address,category,payment\n"
         "1992-07-15,42," +
             std::string(36, 'n') + ",12.345,\xE2\x82\xAC,7,Cheque\n",
         {"2: name \"" + std::string(36, 'n') +
          "\": is longer than 35 characters; amount \"12.345\": Amounts have at most two "
          "decimals.; address \"\xE2\x82\xAC\": holds \xE2\x82\xAC, which a data "
          "file cannot keep; category \"7\": is none of Accounts Receivable, Cash Sales, Sales "
          "Tax Collected, Deposits Received, Fees & Services, Refunds or Other (or their "
          "numbers, 0 to 6); payment \"Cheque\": is none of Check, Cash, Money Order or Credit "
          "Card (or their numbers, 0 to 3)"}},
        // Dates read as the form reads them: 3/7/92 is 1992/03/07, before
        // this fiscal year; text past the field is refused, not cut.
        {"date,account,name,amount,address,category,payment\n3/7/92,42,Jane,1,,1,1\n"
         "1992-08-15xyz,42,Jane,1,,1,1\n",
         {"2: date \"3/7/92\": is no date of the file's fiscal year 1992-07-01 to 1993-06-30 "
          "(write it as 1992-07-15 or 07/15/1992)",
          "3: date \"1992-08-15xyz\": is no date of the file's fiscal year 1992-07-01 to "
          "1993-06-30 (write it as 1992-07-15 or 07/15/1992)"}},
        {"date,account,name,amount,address,category,payment\n"
         "1992-07-15,42,Jane,\"1.234,50\",,1,1\n1992-07-15,42,Jane,12,50,,1,1\n"
         "1992-07-15,42,Jane,1\n1992-07-15,42,Jane,1\x80,,1,1\n",
         {"2: amount \"1.234,50\": is no amount (write it as 1234.50 or 1,234.50)",
          "3: 8 fields where the first line names 7", "4: 4 fields where the first line names 7",
          "5: amount \"1\\x80\": holds a byte that starts no UTF-8 character"}},
        {"date,account,name,amount,address,category,payment\n1992-07-15,4\"2,J,1,,1,1\n" + ok +
             "1992-07-15,\"42\"x,J,1,,1,1\n",
         {"2: a quote inside an unquoted field", "4: text after a closing quote"}},
        {"date,account,name,amount,address,category,payment\n" + ok + "1992-07-15,\"42,J\n",
         {"3: a quoted field that is never closed"}},
        // The first line must name the columns.
        {ok,
         {"1: the first line names no column \"1992-07-15\" (the columns are "
          "date,account,name,amount,address,category,payment)"}},
        {"date,account,name,amount,address,category\n" + ok,
         {"1: the first line does not name the column payment (the columns are "
          "date,account,name,amount,address,category,payment)"}},
        {"date,account,name,amount,address,category,payment,Date\n",
         {"1: the first line names the column date twice (the columns are "
          "date,account,name,amount,address,category,payment)"}},
    };
    // The data file is made once for all the cases. That works only because a refusal leaves it
    // alone, which the comparison of its bytes checks each time; that no .BAK appears shows that
    // no save was begun.
    for (const Case& c : cases) {
        WriteCsv(c.Csv);
        EXPECT_EQ(Run({"import", Data, Csv}), 2) << c.Csv;
        std::string expected;
        for (const std::string& e : c.Errors)
            expected += Csv + ":" + e + "\n";
        expected += "tillwrt: " + Data + ": nothing was added; " + std::to_string(c.Errors.size()) +
                    (c.Errors.size() == 1 ? " line was" : " lines were") + " refused\n";
        EXPECT_EQ(Err, expected);
        EXPECT_EQ(Out, "");
        EXPECT_EQ(FileText(Data), before);
        EXPECT_FALSE(fs::exists(Dir / "AT199207.BAK"));
    }
    // An empty file has no line to point at, so the message carries no line number, yet the
    // summary counts one refused line.
    WriteCsv("");
    EXPECT_EQ(Run({"import", Data, Csv}), 2);
    EXPECT_EQ(Err, Csv +
                       ": is empty; its first line must name the columns "
                       "date,account,name,amount,address,category,payment\n"
                       "tillwrt: " +
                       Data + ": nothing was added; 1 line was refused\n");
}

TEST_F(DataCommandTest, RowsTakeTheShapesTheFormTakesAndGoInKeyOrder) {
    MakeFile(Data, {Rcpt("1992/07/15", "    42", "Held", "5.00")});
    // A byte order mark, CR LF and LF, blank lines, columns in another order
    // and letter case, dates and choices in every shape the form takes.
    WriteCsv("\xEF\xBB\xBFPayment, Name ,DATE,account,amount,address,category\r\n"
             "money order,Later,8/1/92,7,\"1,234.5\",,fees & services\r\n"
             "\r\n"
             "2,Before held,07/15/1992,42,12,,Refunds\n"
             "Check,Earliest,1992-07-01,,0,,0\n"
             "cash,Same key,1992.07.15,  42,.5,\"Main St\",6\n"
             "1,Short,1993-3-5,9,-0,,1\n"
             "1,Two digits,10/27/92,9,1,,1\n"
             "\n");
    ASSERT_EQ(Run({"import", Data, Csv}), 0) << Err;
    EXPECT_EQ(Out, "6 receipts added to " + Data + "\n");
    // The rows come out by date and then by account. Of the three with the key 1992-07-15 and 42,
    // the two imported ones keep the order of the CSV and go before Held, which was there already.
    // "  42" counts as 42, the amount .5 becomes 0.50 and -0 becomes 0.00, and the numbers 2 and 6
    // are read as Money Order and Other.
    EXPECT_EQ(Export(Data), Header + "1992-07-01,,Earliest,0.00,,Accounts Receivable,Check\r\n"
                                     "1992-07-15,42,Before held,12.00,,Refunds,Money Order\r\n"
                                     "1992-07-15,42,Same key,0.50,Main St,Other,Cash\r\n"
                                     "1992-07-15,42,Held,5.00,,Cash Sales,Cash\r\n"
                                     "1992-08-01,7,Later,1234.50,,Fees & Services,Money Order\r\n"
                                     "1992-10-27,9,Two digits,1.00,,Cash Sales,Cash\r\n"
                                     "1993-03-05,9,Short,0.00,,Cash Sales,Cash\r\n");
    // The file before the import is the backup, as after F2.
    EXPECT_EQ(Receipts((Dir / "AT199207.BAK").string()), std::vector<std::string>{"Held"});

    // A header alone adds nothing and leaves the file alone.
    const std::string before = FileText(Data);
    WriteCsv(Header);
    // No rows are still a success with exit code 0. The count of 0 is reported, and the file keeps
    // its bytes.
    ASSERT_EQ(Run({"import", Data, Csv}), 0) << Err;
    EXPECT_EQ(Out, "0 receipts added to " + Data + "\n");
    EXPECT_EQ(FileText(Data), before);
}

// Rows into an empty file go in as they are when they are in key order
// already, and are sorted otherwise: either way rows of equal keys keep the
// order they are given in.
TEST_F(DataCommandTest, RowsIntoAnEmptyFileInOrderOrNotGoInKeyOrder) {
    // Builds a row just as the export writes it, CR LF and category names included, so the same
    // helper gives both the input and the expected output.
    const auto row = [](const std::string& date, const std::string& account,
                        const std::string& name) {
        return date + "," + account + "," + name + ",1.00,,Cash Sales,Cash\r\n";
    };
    // In the third case B is given before A under the same key and has to stay before it. A sort
    // that did not keep equal keys in place, or that looked at the name as well, could turn them
    // round.
    const struct {
        const char* Name;
        std::string Rows;
        std::string Exported;
    } cases[] = {
        {"in order, equal keys as given",
         row("1992-07-15", "42", "A") + row("1992-07-15", "42", "B") + row("1992-07-16", "1", "C"),
         row("1992-07-15", "42", "A") + row("1992-07-15", "42", "B") + row("1992-07-16", "1", "C")},
        {"out of order past the start",
         row("1992-07-01", "", "First") + row("1992-07-15", "42", "A") +
             row("1992-07-15", "42", "B") + row("1992-07-02", "5", "Second"),
         row("1992-07-01", "", "First") + row("1992-07-02", "5", "Second") +
             row("1992-07-15", "42", "A") + row("1992-07-15", "42", "B")},
        {"out of order at the start, equal keys as given",
         row("1992-07-15", "42", "B") + row("1992-07-01", "", "First") +
             row("1992-07-15", "42", "A"),
         row("1992-07-01", "", "First") + row("1992-07-15", "42", "B") +
             row("1992-07-15", "42", "A")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeFile(Data, {});
        WriteCsv(Header + c.Rows);
        ASSERT_EQ(Run({"import", Data, Csv}), 0) << Err;
        EXPECT_EQ(Export(Data), Header + c.Exported);
        // The next round's MakeFile runs new, which refuses a fiscal year whose file is still
        // there.
        fs::remove(Data);
        fs::remove(fs::path(Data).replace_extension(".BAK"));
    }
}

TEST_F(DataCommandTest, AFileOpenInTheProgramOrFullOrMissingIsRefused) {
    MakeFile(Data, {});
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    {
        // The file counts as open in another program for as long as this object lives. The block
        // ends before the next import, which is then refused for the missing CSV and not for the
        // open file.
        std::unique_ptr<TResourceFile> open = OpenDataFile(Data, stOpen);
        ASSERT_TRUE(open);
        EXPECT_EQ(Run({"import", Data, Csv}), 2);
        EXPECT_EQ(Err, "tillwrt: " + Data +
                           ": the file is open in another program; close it there first\n");
    }
    EXPECT_EQ(Run({"import", Data, (Dir / "none.csv").string()}), 2);
    EXPECT_EQ(Err, "tillwrt: " + (Dir / "none.csv").string() + ": No such file or directory\n");
    EXPECT_EQ(Run({"import", Data}), 2);
    EXPECT_THAT(Err, HasSubstr("import takes a data file and a CSV file"));

    // A data file holds at most 16,380 receipts.
    std::string csv = Header;
    // 16381 is one receipt more than the limit, so the file is refused although it holds none yet.
    // The rows are good in themselves, so the count is the only reason left.
    for (int i = 0; i < 16381; ++i)
        csv += "1992-07-15," + std::to_string(i % 1000) + ",R,1.00,,1,1\r\n";
    WriteCsv(csv);
    const std::string before = FileText(Data);
    EXPECT_EQ(Run({"import", Data, Csv}), 2);
    EXPECT_EQ(Err, "tillwrt: " + Data +
                       ": holds 0 receipts, and 16381 more would pass the 16380 a data file can "
                       "hold; nothing was added\n");
    EXPECT_EQ(FileText(Data), before);
}

TEST_F(DataCommandTest, AnImportWhoseSaveFailsLeavesTheDataFileAsItWas) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    const std::string pristine = FileText(Data);
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    // Puts back the state before the import: the old bytes in the data file, and neither backup
    // nor temporary file. Without it a round would start from what the failed save before it had
    // left.
    auto restore = [&] {
        fs::remove(Dir / "AT199207.BAK");
        fs::remove(Dir / "AT199207.$$$");
        std::ofstream(Data, std::ios::binary) << pristine;
    };
    // The calls of a save that succeeds, each then made to fail in turn.
    TFaultFileSystem counter;
    {
        TFileSystemGuard guard(&counter);
        ASSERT_EQ(Run({"import", Data, Csv}), 0) << Err;
    }
    ASSERT_GT(counter.Calls, 5);
    // Failing once shows whether the save cleans up after itself. Failing from then on shows what
    // remains when the cleaning up fails too.
    for (auto mode : {TFaultFileSystem::FailOnce, TFaultFileSystem::FailFromThen}) {
        for (int target = 1; target <= counter.Calls; ++target) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " call " << target);
            restore();
            TFaultFileSystem faults;
            faults.Mode = mode;
            faults.Target = target;
            int code = 0;
            {
                TFileSystemGuard guard(&faults);
                code = Run({"import", Data, Csv});
            }
            const auto now = Receipts(Data);
            // Not each failing call spoils a save. When the command reports success, the new
            // receipt must be in the file, before Held, as July 15 comes before August 1.
            if (code == 0) {
                EXPECT_EQ(now, (std::vector<std::string>{"Jane", "Held"}));
                continue;
            }
            EXPECT_EQ(Out, "");
            EXPECT_THAT(Err, HasSubstr("tillwrt: " + Data + ": "));
            // Either the old file stands byte for byte, or the save went
            // through and only its confirmation failed.
            if (FileText(Data) != pristine) {
                EXPECT_EQ(now, (std::vector<std::string>{"Jane", "Held"}));
                EXPECT_THAT(Err, HasSubstr("The disk did not confirm the save."));
            }
        }
    }
}

// The program saves the file it holds, held at each step of the save: an
// import meanwhile is refused at every one and says only that, so nothing
// it prints is untrue; the program's receipts all arrive, and once it lets
// go the import goes in.
TEST_F(DataCommandTest, AnImportDuringASaveInTheProgramIsRefusedAtEveryStep) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    TListFile file{Data, OpenDataFile(Data, stOpen), nullptr, false};
    ASSERT_TRUE(file.FormDataFile);
    auto c = OwnedAs<TDataCollection>(file.FormDataFile->Get(FormDataKey));
    ASSERT_TRUE(c);
    file.DataCollection = c.get();
    const std::string refused =
        "tillwrt: " + Data + ": the file is open in another program; close it there first\n";
    int steps = 0;
    TFaultFileSystem held;
    // Before runs ahead of each file system call the save makes and tries a whole import at that
    // point. An instant at which the file was free between two steps would let an import in, and
    // its exit code would then not be 2.
    held.Before = [&](int call, const char* name) {
        SCOPED_TRACE(testing::Message() << "held at call " << call << " (" << name << ")");
        ++steps;
        EXPECT_EQ(Run({"import", Data, Csv}), 2);
        EXPECT_EQ(Out, "");
        EXPECT_EQ(Err, refused);
    };
    // The list is saved twice, so the refusal must also hold for the file that the first save left
    // behind. acct[5] is the digit at the end of the account, which gives the names Window8 and
    // Window9.
    for (const char* acct : {"     8", "     9"}) {
        Add(*c, Rcpt("1992/09/01", acct, std::string("Window") + acct[5], "1.00"));
        file.Modified = true;
        TFileSystemGuard guard(&held);
        ASSERT_EQ(SaveList(file, [](std::string_view m) { ADD_FAILURE() << m; }),
                  TSaveResult::Saved);
    }
    // Makes sure that the save really was stopped at many points; if the function were not called,
    // its checks would pass unseen.
    EXPECT_GT(steps, 20);
    EXPECT_EQ(Receipts(Data), (std::vector<std::string>{"Held", "Window8", "Window9"}));
    // Lets go of the file. The same import that was refused at each step now succeeds, so it was
    // the open file alone that stood in its way.
    file.FormDataFile.reset();
    EXPECT_EQ(Run({"import", Data, Csv}), 0) << Err;
    EXPECT_EQ(Receipts(Data), (std::vector<std::string>{"Jane", "Held", "Window8", "Window9"}));
}

// One call of the file system failing with a reason.
struct TFailingCall : TFileSystem {
    // Says which call fails: "create", "write", "sync file", "sync folder" or "lock". With any
    // other text, or none, the calls go through to the real file system. The chosen call fails
    // each time it is made, not just once.
    std::string Call;
    int Error = EIO;
    // Fails as a system call does, with the reason in errno and -1 as the result, so the program
    // takes its usual way through an error.
    int Fail() {
        errno = Error;
        return -1;
    }
    // Only opens that may create a file fail. The data file and the CSV can still be opened, so
    // the import gets as far as the save.
    int Open(const std::string& name, int flags, mode_t mode) override {
        return Call == "create" && (flags & O_CREAT) ? Fail()
                                                     : TFileSystem::Open(name, flags, mode);
    }
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        return Call == "write" ? Fail() : TFileSystem::Write(fd, buf, count);
    }
    int Fsync(int fd) override {
        // Both kinds of sync come through this one call, so the descriptor itself is asked whether
        // it is a folder. The status begins as zeros, so if fstat fails it counts as a file.
        struct stat st {};
        ::fstat(fd, &st);
        return Call == (S_ISDIR(st.st_mode) ? "sync folder" : "sync file") ? Fail()
                                                                           : TFileSystem::Fsync(fd);
    }
    int Lock(int fd, int operation) override {
        return Call == "lock" ? Fail() : TFileSystem::Lock(fd, operation);
    }
};

// The reason the system gives goes on a second line after the message.
TEST_F(DataCommandTest, AnImportWhoseSaveFailsSaysWhyOnASecondLine) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    const std::string pristine = FileText(Data);
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    // Failing to create, to write and to sync the file all give the same first line; only the
    // system's reason on the second line tells them apart. The old file is untouched after each,
    // so the cases need no restoring in between.
    const struct {
        const char* Call;
        int Error;
        std::string Message;
    } cases[] = {
        {"write", ENOSPC, "Cannot create file. Data not saved.\nNo space left on device"},
        {"create", EROFS, "Cannot create file. Data not saved.\nRead-only file system"},
        {"sync file", EIO, "Cannot create file. Data not saved.\nInput/output error"},
        {"write", EDQUOT, "Cannot create file. Data not saved.\nDisk quota exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        TFailingCall failing;
        failing.Call = c.Call;
        failing.Error = c.Error;
        {
            TFileSystemGuard guard(&failing);
            EXPECT_EQ(Run({"import", Data, Csv}), 1);
        }
        EXPECT_EQ(Out, "");
        EXPECT_EQ(Err, "tillwrt: " + Data + ": " + c.Message + "\n");
        EXPECT_EQ(FileText(Data), pristine);
    }
    // Saved, but its folder not confirmed: the disk may still lose it.
    TFailingCall failing;
    // At this point the new file already has its name, so the message asks for another save and
    // does not say that nothing was saved. The exit code is still 1, as success cannot be
    // promised.
    failing.Call = "sync folder";
    {
        TFileSystemGuard guard(&failing);
        EXPECT_EQ(Run({"import", Data, Csv}), 1);
    }
    EXPECT_EQ(Err, "tillwrt: " + Data +
                       ": The disk did not confirm the save. Please save again.\n"
                       "Input/output error\n");
}

// A file system that keeps no locks: the import says that other programs
// could not be kept out, and goes in.
TEST_F(DataCommandTest, AnImportWhereNoLockCanBeHadWarnsAndGoesIn) {
    MakeFile(Data, {});
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    TFailingCall noLocks;
    noLocks.Call = "lock";
    // ENOLCK says that the system has no lock to give, not that someone else holds one. So it is
    // only a warning with exit code 0, while a file open in another program is refused with 2.
    noLocks.Error = ENOLCK;
    {
        TFileSystemGuard guard(&noLocks);
        EXPECT_EQ(Run({"import", Data, Csv}), 0);
    }
    EXPECT_EQ(Err, "tillwrt: " + Data +
                       ": Other programs cannot be kept out of this file while it is open.\n"
                       "No locks available\n");
    EXPECT_EQ(Out, "1 receipt added to " + Data + "\n");
    EXPECT_EQ(Receipts(Data), std::vector<std::string>{"Jane"});
}

// The new file's name lasts through a crash only once its folder is synced
// after the file; a folder that cannot be synced leaves no file.
TEST_F(DataCommandTest, NewSyncsTheFileAndThenItsFolder) {
    TSyncWatch watch;
    const std::vector<std::string> words{"new",  "--business", "Acme Tools", "--year",
                                         "1992", "--month",    "7"};
    {
        TFileSystemGuard guard(&watch);
        EXPECT_EQ(Run(words, Dir), 0) << Err;
    }
    // The file is made under a temporary name ending in .$$$ and synced before the folder is. In
    // the other order the folder could keep a name whose contents had not reached the disk.
    EXPECT_EQ(watch.Events,
              (std::vector<std::string>{"create AT199207.RCT.$$$", "sync file", "sync folder"}));
    // With the first file still there, new would refuse the fiscal year with exit code 2 and not
    // reach the failing sync.
    fs::remove(Data);
    TFailingCall failing;
    failing.Call = "sync folder";
    {
        TFileSystemGuard guard(&failing);
        EXPECT_EQ(Run(words, Dir), 1);
    }
    EXPECT_EQ(Err, "tillwrt: cannot write AT199207.RCT: Input/output error\n");
    EXPECT_EQ(Out, "");
    EXPECT_FALSE(fs::exists(Data));
}

TEST_F(DataCommandTest, AnExportNeverWritesOverADataFile) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    const std::string other = (Dir / "copy" / "AT199207.RCT").string();
    fs::create_directory(Dir / "copy");
    MakeFile(other, {});
    // A hard link and a symbolic link lead to the same file under other names, so comparing the
    // paths as text would not find them out.
    fs::create_hard_link(Data, Dir / "hard.RCT");
    fs::create_symlink(Data, Dir / "soft.RCT");
    const std::string held = FileText(Data), otherHeld = FileText(other);
    const std::string reading = "the data file being read";
    struct Case {
        std::string Output, Fault;
    };
    // The output is the data file itself written in several ways, as a full path, through "." and
    // "..", through links and relative to Dir, and then a different data file. That one is refused
    // too, but in other words, as it is not the file being read.
    const Case cases[] = {
        {Data, reading},
        {(Dir / "." / "AT199207.RCT").string(), reading},
        {(Dir / "copy" / ".." / "AT199207.RCT").string(), reading},
        {(Dir / "hard.RCT").string(), reading},
        {(Dir / "soft.RCT").string(), reading},
        {"AT199207.RCT", reading},
        {other, "a data file"},
        {"copy/AT199207.RCT", "a data file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({"export", "AT199207.RCT", "-o", c.Output}, Dir), 2) << c.Output;
        EXPECT_EQ(Err, "tillwrt: -o " + c.Output + ": is " + c.Fault +
                           ", which the export would destroy\n");
        EXPECT_EQ(Out, "");
        // Both files are compared after each case, so an export that cut its output to nothing
        // before refusing would be noticed.
        EXPECT_EQ(FileText(Data), held);
        EXPECT_EQ(FileText(other), otherHeld);
    }
    // The link itself has to remain and not be replaced by an ordinary file of the same name.
    EXPECT_TRUE(fs::is_symlink(Dir / "soft.RCT"));
}

TEST_F(DataCommandTest, ADataFileThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    // A plain open of a FIFO for reading waits until someone writes to it, and here no one does.
    // The command has to learn what kind of file it is without such a wait. The link to /dev/null
    // is followed and reported as a device.
    const std::string fifo = (Dir / "FIFO.RCT").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", Dir / "NULL.RCT");
    fs::create_directory(Dir / "DIR.RCT");
    const TFifoWatch watch(fifo);
    struct Case {
        std::string Name, Kind;
    };
    const Case cases[] = {
        {fifo, "a FIFO"},
        {(Dir / "NULL.RCT").string(), "a device"},
        {(Dir / "DIR.RCT").string(), "a directory"},
    };
    for (const Case& c : cases) {
        // Both commands that read a data file are tried. The CSV given to import is a good one, so
        // the refusal can only be about the data file.
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"export", c.Name},
              std::vector<std::string>{"import", c.Name, Csv}}) {
            EXPECT_EQ(Run(words), 2) << words[0] << " " << c.Name;
            EXPECT_EQ(Err, "tillwrt: " + c.Name + ": is " + c.Kind + ", not a data file\n");
            EXPECT_EQ(Out, "");
        }
    }
}

TEST_F(DataCommandTest, AnExportThatCannotBeWrittenWholeLeavesNothingOfIt) {
    MakeFile(Data, {});
    {
        // The receipts come in through an import and not one by one through MakeFile. The backup
        // this leaves is removed, so that the listing of the directory below holds only known
        // names.
        std::string csv = Header;
        for (int i = 0; i < 2000; ++i)
            csv += "1992-07-15," + std::to_string(i) + ",A receipt of some length,1.00,,1,1\n";
        WriteCsv(csv);
        ASSERT_EQ(Run({"import", Data, Csv}), 0) << Err;
        fs::remove(Dir / "AT199207.BAK");
    }
    const std::string whole = Export(Data);
    // Some 2000 lines of about 63 bytes make roughly 127,000 bytes. The size is checked so that
    // half of it, where the disk fills up below, is a good way into the export.
    ASSERT_GT(whole.size(), 64u * 1024);
    const std::string out = (Dir / "out.csv").string();
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an older export" : "a new file");
        if (existing)
            std::ofstream(out) << "older";
        // There is room for half the export only. The older file keeps its text, so the new one
        // must not be written straight over it: it may take the name only once it is whole.
        TFullDisk disk(whole.size() / 2);
        {
            TFileSystemGuard guard(&disk);
            EXPECT_EQ(Run({"export", Data, "-o", out}), 1);
        }
        EXPECT_EQ(Err, "tillwrt: cannot write " + out + ": No space left on device\n");
        if (existing) {
            EXPECT_EQ(FileText(out), "older");
        } else {
            EXPECT_FALSE(fs::exists(out));
        }
        // The whole directory is listed, so a temporary file under any name would show. The
        // iterator promises no order, hence the sort.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (existing ? std::vector<std::string>{"AT199207.RCT", "in.csv", "out.csv"}
                                   : std::vector<std::string>{"AT199207.RCT", "in.csv"}));
    }
    // With room, the export takes the older one's place.
    ASSERT_EQ(Run({"export", Data, "-o", out}), 0) << Err;
    EXPECT_EQ(FileText(out), whole);
    // A FIFO is written as it stands, not replaced.
    const fs::path fifo = Dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader needs a thread of its own: opening a FIFO for writing waits for a reader, and a
    // pipe does not hold this much at once. It is joined before the text is compared, as received
    // belongs to the thread until then.
    std::thread reader([&] { received = FileText(fifo.string()); });
    EXPECT_EQ(Run({"export", Data, "-o", fifo.string()}), 0) << Err;
    reader.join();
    EXPECT_EQ(received, whole);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(DataCommandTest, AnImportReadsItsCsvAsItComesAndRefusesAnOverlongLine) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    const std::string before = FileText(Data);
    const std::string ok = "1992-07-15,42,Jane,10.00,,Cash Sales,Cash\n";
    // The limit counts the bytes of a record without its line end: 65536 are still read, 65537 are
    // not.
    const std::string tooLong =
        "a record longer than 65536 bytes; the rest of the text is not read";
    // A row of exactly n bytes before its line end, its name making it up.
    auto row = [](std::size_t n) {
        // The head has 14 bytes and the tail 7, so a row of 65536 bytes gets a name of 65515
        // letters. n must be at least 21.
        const std::string head = "1992-07-15,42,", tail = ",1,,1,1";
        return head + std::string(n - head.size() - tail.size(), 'n') + tail + "\n";
    };
    const std::string shownName = "name \"" + std::string(40, 'n') + "\"...";
    struct Case {
        std::string Name, Csv;
        std::vector<std::string> Errors; // after "NAME:"
    };
    const Case cases[] = {
        // The longest line is read, and its field quoted only in part.
        {Csv,
         Header + ok + row(65536) + ok,
         {"3: " + shownName + ": is longer than 35 characters"}},
        {Csv, Header + ok + row(65537) + row(70000), {"3: " + tooLong}},
        {Csv, Header + std::string(100000, 'x'), {"2: " + tooLong}},
        {"/dev/zero", "", {"1: " + tooLong}},
    };
    for (const Case& c : cases) {
        // The device is read as it stands; only the cases that use in.csv write their text first.
        if (c.Name == Csv)
            WriteCsv(c.Csv);
        EXPECT_EQ(Run({"import", Data, c.Name}), 2) << c.Errors[0];
        std::string expected;
        for (const std::string& e : c.Errors)
            expected += c.Name + ":" + e + "\n";
        expected += "tillwrt: " + Data + ": nothing was added; " + std::to_string(c.Errors.size()) +
                    (c.Errors.size() == 1 ? " line was" : " lines were") + " refused\n";
        EXPECT_EQ(Err, expected);
        EXPECT_EQ(Out, "");
        EXPECT_EQ(FileText(Data), before);
    }

    // A pipe is read as it comes.
    const fs::path fifo = Dir / "rows.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for writing waits until the import opens it for reading, so the writer has
    // to run beside the command. A pipe cannot be read twice or asked for its size, so the rows
    // must be taken in one pass.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << Header << ok; });
    EXPECT_EQ(Run({"import", Data, fifo.string()}), 0) << Err;
    writer.join();
    EXPECT_EQ(Out, "1 receipt added to " + Data + "\n");
}

TEST_F(DataCommandTest, RunningOutOfMemoryIsAnErrorNotAnAbort) {
    MakeFile(Data, {Rcpt("1992/08/01", "     7", "Held", "5.00")});
    WriteCsv(Header + "1992-07-15,42,Jane,10.00,,1,1\n");
    const std::string before = FileText(Data);
    // Stands in for the file system while each command runs, so that memory gives out in the
    // middle of the work. The command must turn that into a message with its own name and exit
    // code 1, and the test program has to live on to check it.
    TNoMemory noMemory;
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"export", Data, "-o", (Dir / "out.csv").string()},
          std::vector<std::string>{"import", Data, Csv}}) {
        int code = 0;
        {
            TFileSystemGuard guard(&noMemory);
            code = Run(words);
        }
        EXPECT_EQ(code, 1) << words[0];
        EXPECT_EQ(Err, "tillwrt: not enough memory for " + words[0] + "\n");
    }
    // Neither command may leave a trace: the data file keeps its bytes after the import, and the
    // export's output file is not there.
    EXPECT_EQ(FileText(Data), before);
    EXPECT_FALSE(fs::exists(Dir / "out.csv"));
}

} // namespace
