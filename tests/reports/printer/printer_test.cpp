/*
 * Pins down how the printer writer lays out pages, cuts long lines, reports failures and finds the
 * file behind a port name. The layout tests print numbered lines through the fixture and compare
 * the whole output, form feeds and line ends included. The failure tests use a writer of their
 * own, because they look at its status, its counts and the answer of Close as well as the file.
 */
#include "reports/printer/printer.h"

#include "dos/files.h"
#include "reports/printer/wait.h"
#include "reports/report_fixture.h"

#include <cerrno>
#include <cstdlib>

namespace {

using PrinterTest = ReportTest;

// Five header lines, as the journal has them.
void FiveHeaders(TPrinter& p) {
    for (int i = 0; i < 5; ++i)
        p.Header[static_cast<std::size_t>(i)] = "H" + std::to_string(i + 1);
}

std::string Headers() { return Lines({"H1", "H2", "H3", "H4", "H5"}); }

// Both ends are included, and a range that runs backwards gives an empty string.
std::string Body(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i)
        out += "L" + std::to_string(i) + "\r\n";
    return out;
}

// The cases sit on either side of the limit: 5 headers + 55 lines + the closing line make exactly
// 61, while a 56th line pushes the closing line to a new page with headers of its own.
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

// A blank line separates only what is already on the page. At the top of a page, or when it has to
// open one, it brings out the headers and adds nothing; after L57 it is an ordinary empty line.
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
        // The limit of 255 counts the line end too: 300 characters and CR LF make 302, so both end
        // characters are lost and the closing line follows directly.
        p.Print(std::string(300, 'x')); // cut with its line end at 255
    });
    EXPECT_EQ(out, "first\r\n\r\n" + std::string(255, 'x') + ClosingLine);
}

// One character below the limit: 254 + CR makes 255, and the LF is dropped.
TEST_F(PrinterTest, ALineOf254CharactersKeepsOnlyItsCarriageReturn) {
    const std::string out = Printed([](TPrinter& p) { p.Print(std::string(254, 'y')); });
    EXPECT_EQ(out, std::string(254, 'y') + "\r" + ClosingLine);
}

TEST_F(PrinterTest, ADestinationThatCannotBeOpenedWritesNothingAndSaysWhy) {
    const std::string dir = Dir.string(); // a directory is no file to print into
    // Opening happens in the constructor, so the failure already shows in Status, and the calls
    // that follow leave the line count at 0.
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
    // A write that would cross the limit is refused as a whole, with errno and -1 as the system
    // call would give them. Nothing of it reaches the file, and Written stays as it was.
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
    // Takes effect for writers created from here on and points to a local object, so it has to be
    // reset before disk goes out of scope.
    SetFileSystem(&disk);
    const std::string name = (Dir / "full.prn").string();
    bool closed;
    std::string failure;
    {
        TPrinter p(name);
        // Ends only when a write fails. At 22 bytes a line, line end included, it takes more than
        // 4,600 lines to pass the 102,400 bytes allowed.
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
    SetFileSystem(nullptr);
    EXPECT_FALSE(closed);
    EXPECT_EQ(failure, std::strerror(ENOSPC));
    // The file holds just the bytes that were accepted, and no part of the refused buffer.
    EXPECT_EQ(std::filesystem::file_size(name), disk.Written);
}

TEST_F(PrinterTest, PortsAreTheirFilesUnlessASettingNamesAnother) {
    const auto cwd = std::filesystem::current_path();
    // A port without a setting writes to a file named after it in the working directory, here
    // LPT2.PRN, so the test moves to the scratch directory first.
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
    // Read in binary mode, so that the CR LF pairs arrive unchanged on any platform.
    auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(Dir / "LPT2.PRN"), "LPT2\r\n");
    EXPECT_EQ(bytes(Dir / "other.txt"), "LPT3\r\n");
}

// Callers need no check of their own: without a desktop there is no window, and CloseWait accepts
// the null pointer that Wait returned.
TEST(WaitTest, WithoutADesktopShowsNothing) {
    TWindow* w = Wait("Printing ...");
    EXPECT_EQ(w, nullptr);
    CloseWait(w);
}

} // namespace
