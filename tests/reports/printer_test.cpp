#include "printer/printer.h"

#include "platform/files.h"
#include "printer/wait.h"
#include "reports/report_fixture.h"
#include "reports/report_screen.h"
#include "support/fault_file_system.h"
#include "ui/core/driver.h"
#include "ui/core/keys.h"
#include "ui/program/program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <sys/wait.h>

namespace {

using PrinterTest = ReportTest;

// Five header lines, as the journal has them.
void FiveHeaders(TPrinter& p) {
    for (int i = 0; i < 5; ++i)
        p.Header[static_cast<std::size_t>(i)] = "H" + std::to_string(i + 1);
}

std::string Headers() { return Lines({"H1", "H2", "H3", "H4", "H5"}); }

std::string Body(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i)
        out += "L" + std::to_string(i) + "\r\n";
    return out;
}

TEST_F(PrinterTest, PagesHoldSixtyOneLinesHeadersIncluded) {
    struct Case {
        const char* Name;
        int BodyLines;
        std::string Expected;
    };
    const Case cases[] = {
        {"one page", 3, Headers() + Body(1, 3) + ClosingLine},
        {"55 lines and the closing line fit page 1", 55, Headers() + Body(1, 55) + ClosingLine},
        // A full page takes not even the closing line: it opens page 2.
        {"56 lines fill page 1", 56, Headers() + Body(1, 56) + "\x0C" + Headers() + ClosingLine},
        // The 57th line starts page 2; the closing line fits below it.
        {"57th line starts page 2", 57,
         Headers() + Body(1, 56) + "\x0C" + Headers() + Body(57, 57) + ClosingLine},
    };
    for (const Case& c : cases) {
        const std::string out = Printed([&](TPrinter& p) {
            FiveHeaders(p);
            for (int i = 1; i <= c.BodyLines; ++i)
                p.Print("L" + std::to_string(i));
        });
        EXPECT_EQ(out, c.Expected) << c.Name;
    }
}

TEST_F(PrinterTest, BlankLineAtTheTopOrOnAFullPageIsThePageBreakOnly) {
    const std::string out = Printed([](TPrinter& p) {
        FiveHeaders(p);
        p.BlankLine(); // the top of page 1: the headers only
        for (int i = 1; i <= 56; ++i)
            p.Print("L" + std::to_string(i));
        p.BlankLine(); // 61 lines: the break, no empty line after it
        p.Print("L57");
        p.BlankLine();
    });
    EXPECT_EQ(out,
              Headers() + Body(1, 56) + "\x0C" + Headers() + Body(57, 57) + "\r\n" + ClosingLine);
}

TEST_F(PrinterTest, WithoutHeadersTheFirstLineOpensPageOne) {
    const std::string out = Printed([](TPrinter& p) {
        p.Print("first");
        p.BlankLine();
        p.Print(std::string(300, 'x')); // cut with its line end at 255
    });
    EXPECT_EQ(out, "first\r\n\r\n" + std::string(255, 'x') + ClosingLine);
}

TEST_F(PrinterTest, ALineOf254CharactersKeepsOnlyItsCarriageReturn) {
    const std::string out = Printed([](TPrinter& p) { p.Print(std::string(254, 'y')); });
    EXPECT_EQ(out, std::string(254, 'y') + "\r" + ClosingLine);
}

TEST_F(PrinterTest, ADestinationThatCannotBeOpenedWritesNothingAndSaysWhy) {
    const std::string dir = Dir.string(); // a directory is no file to print into
    TPrinter p(dir);
    EXPECT_NE(p.Status, 0);
    FiveHeaders(p);
    p.BlankLine();
    p.Print("line");
    p.Heading();
    EXPECT_EQ(p.PrntLineCount, 0);
    EXPECT_FALSE(p.Close());
    EXPECT_EQ(p.Destination(), dir);
    EXPECT_EQ(p.Failure(), std::strerror(EISDIR));
}

// A file system whose writes fail once the file holds Limit bytes.
struct TFullDisk : TFileSystem {
    std::size_t Limit = 0;
    std::size_t Written = 0;
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        if (Written + count > Limit) {
            errno = ENOSPC;
            return -1;
        }
        Written += count;
        return TFileSystem::Write(fd, buf, count);
    }
};

TEST_F(PrinterTest, AFailedWriteStopsTheReportAndIsReported) {
    TFullDisk disk;
    disk.Limit = 100 * 1024; // the first buffer goes out, the second fails
    const std::string name = (Dir / "full.prn").string();
    bool closed;
    std::string failure;
    {
        const TFileSystemGuard seam(&disk);
        TPrinter p(name);
        while (p.Status == 0)
            p.Print(std::string(20, 'z'));
        // A failed writer writes, counts and pages nothing more.
        const int lines = p.PrntLineCount;
        const int pages = p.PrntPageCount;
        for (int i = 0; i < 100; ++i)
            p.Print("more");
        EXPECT_EQ(p.PrntLineCount, lines);
        EXPECT_EQ(p.PrntPageCount, pages);
        closed = p.Close();
        failure = p.Failure();
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(failure, std::strerror(ENOSPC));
    EXPECT_EQ(std::filesystem::file_size(name), disk.Written);
}

// Every call of a report to a file made to fail, once or from then on, with
// each error a disk gives: the report is there whole and said to be, or it is
// said to have failed with the system's reason; an interruption is no failure.
TEST_F(PrinterTest, AFailureAtAnyCallIsReportedWithItsReasonNeverAsPrinted) {
    const std::string name = (Dir / "sweep.prn").string();
    const auto print = [&](std::string& failure) {
        TPrinter p(name);
        for (int i = 0; i < 3000; ++i)
            p.Print("line " + std::to_string(i));
        const bool closed = p.Close();
        failure = p.Failure();
        return closed;
    };
    std::string failure;
    TFaultFileSystem counter;
    {
        const TFileSystemGuard seam(&counter);
        ASSERT_TRUE(print(failure)) << failure;
    }
    const std::string whole = FileText(name);
    ASSERT_GT(counter.Calls, 2);
    SweepFaults(counter.Calls, {ENOSPC, EIO, EROFS, EACCES, EDQUOT, EINTR},
                [&](TFaultFileSystem& faults) {
                    std::filesystem::remove(name);
                    const bool closed = [&] {
                        const TFileSystemGuard seam(&faults);
                        return print(failure);
                    }();
                    if (faults.Error == EINTR) {
                        EXPECT_TRUE(closed) << failure;
                    }
                    if (closed) {
                        EXPECT_EQ(FileText(name), whole);
                    } else {
                        EXPECT_EQ(failure, std::strerror(faults.Error));
                    }
                });
}

TEST_F(PrinterTest, PortsAreTheirFilesUnlessASettingNamesAnother) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
    ::unsetenv("TILLWRT_LPT2");
    ::setenv("TILLWRT_LPT3", (Dir / "other.txt").c_str(), 1);
    for (const char* port : {"LPT2", "LPT3"}) {
        TPrinter p(port);
        p.Print(port);
        EXPECT_TRUE(p.Close());
    }
    ::unsetenv("TILLWRT_LPT3");
    std::filesystem::current_path(cwd);
    auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(Dir / "LPT2.PRN"), "LPT2\r\n");
    EXPECT_EQ(bytes(Dir / "other.txt"), "LPT3\r\n");
}

TEST(WaitTest, WithoutADesktopShowsNothing) {
    TWindow* w = Wait("Printing ...");
    EXPECT_EQ(w, nullptr);
    CloseWait(w);
}

// A terminal that gives the writer the inputs queued, one at each look,
// and nothing more; it has no descriptors, so it is looked at now and then.
struct TQueuedInput : TDriver {
    std::deque<TDriverInput> Inputs;
    int Looks = 0;
    TPoint ScreenSize() const override { return {80, 25}; }
    int ColorCount() const override { return 16; }
    void WriteRun(int, int, const TCell*, int) override {}
    void SetCursor(int, int, bool, bool) override {}
    void Flush() override {}
    bool WaitInput(TDriverInput& in, int) override {
        ++Looks;
        if (Inputs.empty())
            return false;
        in = Inputs.front();
        Inputs.pop_front();
        return true;
    }
    std::uint64_t NowMs() const override { return 0; }

    void Key(std::uint16_t code) {
        TDriverInput in;
        in.Kind = TDriverInput::Key;
        in.KeyCode = code;
        Inputs.push_back(in);
    }
};

// A report to a printer that never reads, while the program's terminal is
// up: the keys typed at the waiting writer go unheeded but Esc, which gives
// the report up at once, the stall limit notwithstanding.
TEST_F(PrinterTest, EscGivesUpAReportHeldUpByItsPrinter) {
    TQueuedInput terminal;
    terminal.Key('a');
    terminal.Key(kbEnter);
    terminal.Key(kbEsc);
    ::setenv("TILLWRT_LPT1", "|sleep 100000", 1);
    const auto start = std::chrono::steady_clock::now();
    bool closed;
    std::string failure;
    {
        TDriverGuard driver(&terminal);
        TPrinter p("LPT1");
        for (int i = 0; i < 20000 && p.Status == 0; ++i)
            p.Print(std::string(70, 'w'));
        EXPECT_NE(p.Status, 0);
        closed = p.Close();
        failure = p.Failure();
        EXPECT_EQ(p.Destination(), "|sleep 100000");
    }
    ::unsetenv("TILLWRT_LPT1");
    EXPECT_FALSE(closed);
    EXPECT_EQ(failure, "stopped with Esc while waiting for sleep to read the report");
    EXPECT_TRUE(terminal.Inputs.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the command was ended";
}

// SIGTERM, SIGHUP or a terminal gone while a report waits: the report is
// given up and its command ended, and Close hands the hangup on to end the
// program as the event loop would.
TEST_F(PrinterTest, AHangupWhileAReportWaitsEndsTheProgramFromClose) {
    for (const int sig : {SIGTERM, SIGHUP, 0}) {
        SCOPED_TRACE(sig);
        TQueuedInput terminal;
        TDriverInput hangup;
        hangup.Kind = TDriverInput::Hangup;
        hangup.Signal = sig;
        terminal.Inputs.push_back(hangup);
        ::setenv("TILLWRT_LPT1", "|sh -c 'cat >/dev/null; sleep 100000'", 1);
        int caught = -1;
        {
            TDriverGuard driver(&terminal);
            TPrinter p("LPT1");
            p.Print("a short report, all read");
            try {
                p.Close();
            } catch (const TProgramHangup& h) {
                caught = h.Signal;
            }
            EXPECT_FALSE(p.Close()) << "a second call repeats the answer";
        }
        ::unsetenv("TILLWRT_LPT1");
        EXPECT_EQ(caught, sig);
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the command was ended";
    }
}

// A report that its destination takes in time never looks at the terminal.
TEST_F(PrinterTest, AReportThatGoesThroughLeavesTheInputAlone) {
    TQueuedInput terminal;
    terminal.Key(kbEsc);
    const std::string name = (Dir / "fast.prn").string();
    bool closed;
    {
        TDriverGuard driver(&terminal);
        TPrinter p(name);
        for (int i = 0; i < 20000; ++i)
            p.Print(std::string(70, 'f'));
        closed = p.Close();
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(terminal.Looks, 0);
    EXPECT_EQ(terminal.Inputs.size(), 1u);
}

using PrinterScreenTest = WithScreen<ReportTest>;

// The progress window tells of a wait that lasts, and of the way out.
TEST_F(PrinterScreenTest, TheProgressWindowTellsWhatALastingWaitWaitsFor) {
    TPrinterPort::SetStallLimit(1300);
    ::setenv("TILLWRT_LPT1", "|sleep 100000", 1);
    TWindow* wait = Wait("Printing ...");
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(Screen.Contains("Esc stops printing."));
    {
        TPrinter p("LPT1");
        for (int i = 0; i < 20000 && p.Status == 0; ++i)
            p.Print(std::string(70, 'n'));
        EXPECT_FALSE(p.Close());
        EXPECT_EQ(p.Failure(), "gave up after 1300 ms waiting for sleep to read the report");
    }
    TPrinterPort::SetStallLimit(TPrinterPort::DefaultStallLimitMs);
    ::unsetenv("TILLWRT_LPT1");
    EXPECT_TRUE(Screen.Contains("Printing ..."));
    EXPECT_TRUE(Screen.Contains("Esc stops printing."));
    EXPECT_TRUE(Screen.Contains("Waiting for sleep to read the report."));
    CloseWait(wait);
    // A window taken down hears of no more waits.
    WaitNote("stale");
    App->Flush();
    EXPECT_FALSE(Screen.Contains("stale"));
}

} // namespace
