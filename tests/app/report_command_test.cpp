/*
 * Calls ReportCommand in process, as the command line would, and checks its exit code, its
 * standard error and the report it writes. The fixture stores a small data file before each test;
 * Run builds the arguments and keeps the messages in Err, while Journal prints the same data
 * directly through WriteJournal to give the expected bytes. Across the tests, 0 means a report was
 * written, 2 that the input or the output's target was refused, and 1 that producing or writing
 * the report failed. Tests that redirect standard output put it back before they check anything
 * about the run.
 */
#include "app/report_command.h"

#include "app/command_faults.h"
#include "app/rcpt_app.h"
#include "database/data_file.h"
#include "reports/journal.h"
#include "reports/report_fixture.h"
#include "streams/resource_file.h"
#include "support/guards.h"
#include "util/date_util.h"
#include "util/report_pages.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

class ReportCommandTest : public ReportTest {
protected:
    // The base class comes first because it provides Dir. The types must be registered before the
    // collection is stored, since the stream writes and reads objects by their registered type.
    void SetUp() override {
        ReportTest::SetUp();
        RegisterProgramTypes();
        InitDates();
        Data = (Dir / "AT199207.RCT").string();
        Out = (Dir / "out.txt").string();
        // The three dates fall in one fiscal year, July 1992 to June 1993, which the default range
        // of the tests below covers. Receipt numbers are six characters wide, so 42 is stored with
        // four blanks in front.
        const auto c =
            Collection({Rcpt("1992/07/15", "    42", "Jane Doe", "10.00", 1, 1, "Main St"),
                        Rcpt("1992/08/01", "     7", "Zed Hardware", "1,234.50"),
                        Rcpt("1993/01/04", "ABCDEF", "Letters Inc", "5.00")});
        // A local owner, so the file is closed when SetUp returns and before a test opens Data
        // again.
        std::unique_ptr<TResourceFile> file = OpenDataFile(Data, stCreate);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Put(c.get(), FormDataKey));
    }

    // Runs the command line (after "tillwrt") with the output to Out; the
    // exit code, and the standard error in Err.
    int Run(std::vector<std::string> words, bool toFile = true) {
        // ReportCommand expects the program's name in argv[0], as main would receive it.
        words.insert(words.begin(), "tillwrt");
        // Tests that pass their own -o, or that print to the standard output, turn this off.
        if (toFile) {
            words.push_back("-o");
            words.push_back(Out);
        }
        // The pointers lead into words, so they are collected after the last push_back: growing
        // the vector later would leave them dangling.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        ::testing::internal::CaptureStderr();
        const int code = ReportCommand(static_cast<int>(argv.size()), argv.data());
        // Replaces the text of the run before, so Err must be checked before Run is called again.
        Err = ::testing::internal::GetCapturedStderr();
        return code;
    }

    // The journal the dialog would print with these options.
    std::string Journal(std::string_view begin, std::string_view end, std::uint16_t bits) {
        // Reads the collection back from Data at each call, so the expected text follows what the
        // file holds at that moment.
        std::unique_ptr<TResourceFile> file = OpenDataFile(Data, stOpenRead);
        std::unique_ptr<TObject> obj(file->Get(FormDataKey));
        // The cast to a reference throws std::bad_cast if the stored object is of another type,
        // which fails the test at once.
        const auto& c = dynamic_cast<const TDataCollection&>(*obj);
        // Begins with the dialog's own defaults and replaces the two dates and the check boxes;
        // whatever else the options hold stays at its default.
        TJournalOptions o = JournalDefaults(c);
        SetFieldText(o.BeginDate, begin);
        SetFieldText(o.EndDate, end);
        o.ReportOptions.Set(bits);
        return Printed([&](TPrinter& p) { WriteJournal(p, c, o); });
    }

    std::string Data, Out, Err;
};

TEST_F(ReportCommandTest, OptionsAreTheDialogsFields) {
    struct Case {
        std::vector<std::string> Words;
        std::string Begin, End;
        std::uint16_t Bits;
    };
    // Both ways of giving a value occur: as the next word, and after an equals sign. The second
    // row's range, 1992/08/01 to 1992/12/31, takes in just the Zed Hardware receipt, so a date
    // option that was ignored would show in the output.
    const Case cases[] = {
        {{}, "1992/07/01", "1993/06/30", joDetail}, // the dialog's defaults
        {{"--from", "08/01/1992", "--to=12/31/1992"}, "1992/08/01", "1992/12/31", joDetail},
        // Any check box given: exactly those.
        {{"--address"}, "1992/07/01", "1993/06/30", joAddress},
        {{"--by-month", "--detail", "--by-category"},
         "1992/07/01",
         "1993/06/30",
         joByMonth | joDetail | joByCategory},
        {{"--from", "1-4-93"}, "1993/01/04", "1993/06/30", joDetail},
        // The date is used as it was checked, in full.
        {{"--from", "1992/8/01"}, "1992/08/01", "1993/06/30", joDetail},
        {{"--from", "8/1/92", "--to", "1993-1-4"}, "1992/08/01", "1993/01/04", joDetail},
    };
    // The row with "1-4-93", for example, runs "tillwrt journal DATA --from 1-4-93 -o OUT" and
    // must give the same bytes as Journal("1993/01/04", "1993/06/30", joDetail).
    for (const Case& c : cases) {
        std::vector<std::string> words{"journal", Data};
        words.insert(words.end(), c.Words.begin(), c.Words.end());
        EXPECT_EQ(Run(words), 0) << Err;
        // A successful run says nothing, not even a warning.
        EXPECT_EQ(Err, "");
        EXPECT_EQ(FileText(Out), Journal(c.Begin, c.End, c.Bits)) << words.size();
    }
}

TEST_F(ReportCommandTest, ARefusedValueWritesNothingAndExits2) {
    struct Case {
        std::vector<std::string> Words;
        std::string Message;
        // Off for two rows. After a closing --from, the added -o would be taken as its value; and
        // in the last row Out is itself the input.
        bool ToFile = true; // with -o Out after the words
    };
    // Several values lie just past a limit: 100.01 against 100.00, 31 characters against 30, and 7
    // against 6. A Message without a line end is compared as the beginning of the line, which
    // leaves room for wording that varies, such as the default date.
    const Case cases[] = {
        {{"journal", Data, "--from", "07/01/1993"},
         "tillwrt: --from 07/01/1993: is no date of the file's fiscal year (type it month "
         "first, as 03/07/1993)\n"},
        {{"cash", Data, "--date", "7/15/92", "--pennies", "100.01"},
         "tillwrt: --pennies 100.01: Number must be from 0.00 to 100.00.\n"},
        // What the field would drop as it is typed is refused, not dropped.
        {{"cash", Data, "--date", "7/15/92", "--ones", "12,50"},
         "tillwrt: --ones 12,50: is no amount (write it as 1234.50 or 1,234.50)\n"},
        {{"cash", Data, "--date", "7/15/92", "--cash-fund", "10,000"},
         "tillwrt: --cash-fund 10,000: Number must be from 0.00 to 9999.99.\n"},
        // Read as the receipt form reads dates: the typed year digits that
        // put a date outside the fiscal year, and text past the field, are
        // refused, never taken for another date.
        {{"cash", Data, "--date", "3/7/92"}, "tillwrt: --date 3/7/92: is no date"},
        {{"journal", Data, "--from", "8/1/19"}, "tillwrt: --from 8/1/19: is no date"},
        {{"journal", Data, "--to", "08/15/1992junk"}, "tillwrt: --to 08/15/1992junk: is no date"},
        {{"cash", Data, "--date", "08/15/19922"}, "tillwrt: --date 08/15/19922: is no date"},
        {{"cash", Data, "--date", "7/15/92", "--dimes", "1.234"},
         "tillwrt: --dimes 1.234: Amounts have at most two decimals.\n"},
        // Today lies outside the file's fiscal year, so the dialog's default
        // date would be refused at OK as well.
        {{"cash", Data}, "tillwrt: --date (the default) "},
        {{"cash", Data, "--date", "7/15/92", "--clerk", std::string(31, 'x')},
         "tillwrt: --clerk " + std::string(31, 'x') + ": is longer than 30 characters\n"},
        {{"cash", Data, "--date", "7/15/92", "--clerk", "\xE2\x82\xAC"},
         "tillwrt: --clerk \xE2\x82\xAC: holds \xE2\x82\xAC, which a data file cannot keep\n"},
        // A stray byte that starts no UTF-8 character is refused, not dropped.
        {{"cash", Data, "--date", "7/15/92", "--clerk", "Pat\x80"},
         "tillwrt: --clerk Pat\x80: holds a byte that starts no UTF-8 character\n"},
        {{"accounts", Data, "--first-account", "1234567"},
         "tillwrt: --first-account 1234567: is longer than 6 characters\n"},
        {{"journal", Data, "--bogus"},
         "tillwrt: unknown option '--bogus'\nTry 'tillwrt journal --help'.\n"},
        {{"journal", Data, "--format", "pdf"}, "tillwrt: --format pdf: it is printer or text\n"},
        {{"journal", Data, "--detail=yes"},
         "tillwrt: option '--detail' takes no value\nTry 'tillwrt journal --help'.\n"},
        {{"journal", Data, "--from"},
         "tillwrt: option '--from' needs a value\nTry 'tillwrt journal --help'.\n",
         false},
        {{"journal"},
         "tillwrt: journal needs a data file (FILE.RCT)\nTry 'tillwrt journal --help'.\n"},
        {{"journal", Data, Data},
         "tillwrt: unexpected argument '" + Data +
             "': journal takes one data file\nTry 'tillwrt journal --help'.\n"},
        {{"journal", (Dir / "NONE.RCT").string()},
         "tillwrt: " + (Dir / "NONE.RCT").string() + ": No such file or directory\n"},
        {{"journal", Out}, "tillwrt: " + Out + ": is no data file, or it is damaged\n", false},
    };
    for (const Case& c : cases) {
        // A report left by an earlier run would otherwise look like output of this one.
        std::filesystem::remove(Out);
        // Recognizes the row that names Out as its data file; the file has to be written after the
        // removal above.
        const bool badFile = c.Words.size() == 2 && c.Words[1] == Out;
        if (badFile)
            std::ofstream(Out) << "not a data file";
        EXPECT_EQ(Run(c.Words, c.ToFile), 2) << c.Message;
        EXPECT_EQ(Err.substr(0, c.Message.size()), c.Message);
        // One line, or with the line that names the help, two.
        EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'),
                  std::max<std::ptrdiff_t>(1, std::count(c.Message.begin(), c.Message.end(), '\n')))
            << Err;
        // In the damaged file row Out exists because the test wrote it, so its absence cannot be
        // asked for.
        if (!badFile) {
            EXPECT_FALSE(std::filesystem::exists(Out)) << c.Message;
        }
    }
}

// The printer's bytes to a file unless text is asked for, which merges the
// underlines and leaves no CR or form feed.
TEST_F(ReportCommandTest, FormatGivesThePrinterBytesOrText) {
    // The expected bytes are printed once and serve three comparisons: no format given, "printer"
    // given, and the merged text.
    const std::string bytes = Journal("1992/07/01", "1993/06/30", joDetail);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"journal", Data},
          std::vector<std::string>{"journal", Data, "--format", "printer"}}) {
        ASSERT_EQ(Run(words), 0) << Err;
        EXPECT_EQ(FileText(Out), bytes);
    }
    ASSERT_EQ(Run({"journal", Data, "--format=text"}), 0) << Err;
    EXPECT_EQ(FileText(Out), ReportText(MergePrinterBytes(bytes)));

    ASSERT_EQ(Run({"cash", Data, "--date", "08/01/1992", "--halves", "2.50", "--format", "text"}),
              0)
        << Err;
    const std::string text = FileText(Out);
    // The amount is filled on the left with underscores to twelve places: eight of them and the
    // four characters of 2.50.
    EXPECT_NE(text.find("\n" + Blanks(16) + "$.50 ________2.50\n"), std::string::npos) << text;
    EXPECT_EQ(text.find_first_of("\r\f"), std::string::npos);
}

// A person at a terminal reads text without asking for it.
TEST_F(ReportCommandTest, ATerminalGetsTextUnasked) {
    // A pseudo-terminal stands in for the person's screen: what is written to the slave side can
    // be read from the master.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Raw, so that the terminal hands on the line ends as they were written.
    termios modes{};
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    ::cfmakeraw(&modes);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &modes), 0);
    // Text still buffered from earlier output must leave before descriptor 1 is switched, or it
    // would end up in the terminal and in the comparison.
    std::fflush(stdout);
    // Keeps the real standard output, which is put back before the first check after the run, so
    // that a failure message does not go to the terminal.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    // Nothing reads the master until this returns, so the report must be short enough to fit in
    // the terminal's buffer; a longer one would block the write.
    const int code = Run({"journal", Data}, false);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(slave);
    EXPECT_EQ(code, 0) << Err;
    std::string shown;
    char buf[4096];
    // Reading ends with 0 or an error once the slave side has no open descriptor left. That is why
    // both copies of it are closed first; with one still open, read would wait for more.
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
        shown.append(buf, static_cast<std::size_t>(n));
    ::close(master);
    EXPECT_EQ(shown, ReportText(MergePrinterBytes(Journal("1992/07/01", "1993/06/30", joDetail))));
}

TEST_F(ReportCommandTest, TypedCashAmountsPrintWithOneCommaPerThreeDigits) {
    // The amounts come with and without commas and must print alike: 123456.78 becomes 123,456.78,
    // and 999,999.99 keeps its one comma. --halves 1000 is an amount of money, not a count of
    // coins, and prints as 1,000.00.
    ASSERT_EQ(Run({"cash", Data, "--date", "08/01/1992", "--ones", "100000", "--checks",
                   "123456.78", "--money-orders", "999,999.99", "--halves", "1000"}),
              0)
        << Err;
    const std::string out = FileText(Out);
    for (const char* amount : {"100,000.00", "123,456.78", "999,999.99", "1,000.00"})
        EXPECT_NE(out.find(amount), std::string::npos) << amount;
    // These two patterns are what wrong grouping would leave, as in 1,00,000.00 or 1,23,456.78.
    EXPECT_EQ(out.find(",00,"), std::string::npos);
    EXPECT_EQ(out.find("1,23,"), std::string::npos);
}

TEST_F(ReportCommandTest, ADateStoredShortIsReadAsItsDate) {
    // The middle date lacks the zero of its month. Compared as plain text, "1993/3/15" would sort
    // after "1993/03/31", because '3' is greater than '0', and the receipt would drop out of the
    // March range asked for below.
    const auto c = Collection({Rcpt("1992/08/01", "     7", "August", "1.00"),
                               Rcpt("1993/3/15", "     7", "Short March", "2.00"),
                               Rcpt("1993/06/30", "     7", "June", "3.00")});
    // Replaces the data file that SetUp made.
    std::unique_ptr<TResourceFile> file = OpenDataFile(Data, stCreate);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Put(c.get(), FormDataKey));
    // Closes the file before the command opens it by name.
    file.reset();
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"journal", Data, "--from", "03/01/1993", "--to", "03/31/1993"},
          std::vector<std::string>{"accounts", Data, "--detail"}}) {
        ASSERT_EQ(Run(words), 0) << Err;
        EXPECT_NE(FileText(Out).find("03/15/1993"), std::string::npos) << words[0] << FileText(Out);
    }
}

TEST_F(ReportCommandTest, AnOutputThatFailsIsReportedAndExits1) {
    const std::string dir = Dir.string();
    // Run adds no -o here, because the words already hold one. A directory cannot be opened for
    // writing, which counts as a failed output and not as a refused option: 1, not 2.
    EXPECT_EQ(Run({"journal", Data, "-o", dir}, false), 1);
    EXPECT_EQ(Err, "tillwrt: cannot print to " + dir + ": Is a directory\n");

    // The standard output on a full device.
    const int saved = ::dup(STDOUT_FILENO);
    // Linux offers this device for such tests: opening it works, and writing to it fails with "No
    // space left on device".
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ::dup2(full, STDOUT_FILENO);
    // The failure has to be noticed before ReportCommand returns. Output left in a buffer would
    // fail only later, after the exit code had been given.
    const int code = Run({"journal", Data}, false);
    ::dup2(saved, STDOUT_FILENO);
    ::close(full);
    ::close(saved);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Err, "tillwrt: cannot print to the standard output: No space left on device\n");
}

TEST_F(ReportCommandTest, ADataFileIsNeverWhereAReportGoes) {
    const std::string other = (Dir / "OTHER.RCT").string();
    // A copy is a different file with the same content, so it must be refused as a data file,
    // while the two links lead to the file being read. Comparing names would miss both links and
    // the path with "." in it.
    std::filesystem::copy_file(Data, other);
    std::filesystem::create_hard_link(Data, Dir / "hard.RCT");
    std::filesystem::create_symlink(Data, Dir / "soft.RCT");
    // Serves for both files, since the copy starts with the same bytes.
    const std::string held = FileText(Data);
    const std::string reading = "the data file being read";
    struct Case {
        std::vector<std::string> Words;
        std::string Fault;
    };
    const Case cases[] = {
        {{"journal", Data, "-o", Data}, reading},
        {{"journal", Data, "-o", (Dir / "." / "AT199207.RCT").string()}, reading},
        {{"accounts", Data, "-o", (Dir / "hard.RCT").string()}, reading},
        {{"cash", Data, "--date", "7/15/92", "-o", (Dir / "soft.RCT").string()}, reading},
        {{"journal", Data, "-o", other}, "a data file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.Words, false), 2) << c.Words.back();
        EXPECT_EQ(Err, "tillwrt: -o " + c.Words.back() + ": is " + c.Fault +
                           ", which the report would destroy\n");
        // Checked after each refusal, because opening the target for writing could already have
        // emptied it.
        EXPECT_EQ(FileText(Data), held);
        EXPECT_EQ(FileText(other), held);
    }
    // The standard output appending to one, as a shell's >> makes it.
    for (const std::string& name : {Data, other}) {
        const int saved = ::dup(STDOUT_FILENO);
        // Without O_TRUNC the content is still there when the command starts, so the refusal can
        // save it.
        const int appended = ::open(name.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(appended, 0);
        ::dup2(appended, STDOUT_FILENO);
        const int code = Run({"journal", Data}, false);
        ::dup2(saved, STDOUT_FILENO);
        ::close(appended);
        ::close(saved);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(Err, "tillwrt: the standard output is " +
                           (name == Data ? reading : std::string("a data file")) +
                           ", which the report would destroy\n");
        // Not a byte may have been appended.
        EXPECT_EQ(FileText(name), held);
    }
}

TEST_F(ReportCommandTest, ADataFileThatIsAFifoIsRefusedWithoutWaitingOnIt) {
    const std::string fifo = (Dir / "FIFO.RCT").string();
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a command
    // that simply opened its data file would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const TFifoWatch watch(fifo);
    // cash is given no --date, yet the message is about the FIFO: the file is refused before the
    // default date is looked at.
    for (const std::string command : {"journal", "accounts", "cash"}) {
        EXPECT_EQ(Run({command, fifo}), 2) << command;
        EXPECT_EQ(Err, "tillwrt: " + fifo + ": is a FIFO, not a data file\n");
        EXPECT_FALSE(std::filesystem::exists(Out));
    }
}

TEST_F(ReportCommandTest, AReportThatCannotBeWrittenWholeLeavesNothingOfIt) {
    // The second round starts with a report already in place, which must survive the failure
    // unchanged.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an older report" : "a new file");
        if (existing)
            std::ofstream(Out) << "older";
        TFullDisk disk(100);
        // The lambda limits the guard to the run, so the checks below work with the real file
        // system again.
        const int code = [&] {
            const TFileSystemGuard seam(&disk);
            return Run({"journal", Data});
        }();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Err, "tillwrt: cannot print to " + Out + ": No space left on device\n");
        if (existing) {
            EXPECT_EQ(FileText(Out), "older");
        } else {
            EXPECT_FALSE(std::filesystem::exists(Out));
        }
        // Counts what is left in Dir: the data file alone, or the data file and the older report.
        // A temporary file left behind would raise the number.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir),
                                std::filesystem::directory_iterator()),
                  existing ? 2 : 1);
    }
    // The same command with room on the disk: the report now replaces the "older" text from the
    // second round, whole.
    ASSERT_EQ(Run({"journal", Data}), 0) << Err;
    EXPECT_EQ(FileText(Out), Journal("1992/07/01", "1993/06/30", joDetail));

    // Running out of memory has a message of its own, which names no output, but shares exit code
    // 1 with the full disk.
    TNoMemory noMemory;
    const int code = [&] {
        const TFileSystemGuard seam(&noMemory);
        return Run({"journal", Data});
    }();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Err, "tillwrt: not enough memory for the report\n");
}

} // namespace
