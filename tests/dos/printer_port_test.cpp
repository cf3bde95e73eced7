/*
 * Follows a printer name to the file or command it stands for, and a report through to its end
 * there. PrinterDestination resolves the name against the port's environment variable, and a
 * setting that begins with a bar is split by CommandWords and run without a shell. The calls have
 * an order: Open gives a descriptor, the caller writes to it and closes it, and Finish then tells
 * whether the report got through. The environment, the current directory, the SIGPIPE action and
 * the file system in place belong to the whole process, so the tests put back what they change.
 */
#include "dos/files.h"
#include "dos/printer_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const PortVariables[] = {"TILLWRT_LPT1", "TILLWRT_LPT2", "TILLWRT_LPT3"};

// Reads in binary so that carriage returns and form feeds compare byte for byte. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test runs in a scratch directory of its own with the port settings
// unset; both are put back afterwards.
class PrinterPortTest : public ::testing::Test {
protected:
    // Taken when the fixture is constructed, before SetUp moves to the scratch directory.
    fs::path Old = fs::current_path();
    fs::path Dir;
    // Runs parallel to PortVariables. An empty optional means the variable was not set at all,
    // which TearDown keeps apart from one set to an empty string.
    std::optional<std::string> Saved[3];

    void SetUp() override {
        // mkdtemp writes the final name over the X's in place, so the string must be modifiable
        // and Dir is taken from it only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tillwrt-lpt-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        Dir = tmpl;
        fs::current_path(Dir);
        for (int i = 0; i < 3; ++i) {
            // The value is copied before unsetenv, after which the pointer from getenv may no
            // longer be valid.
            if (const char* v = std::getenv(PortVariables[i]))
                Saved[i] = v;
            ::unsetenv(PortVariables[i]);
        }
    }
    void TearDown() override {
        SetFileSystem(nullptr);
        for (int i = 0; i < 3; ++i) {
            if (Saved[i])
                ::setenv(PortVariables[i], Saved[i]->c_str(), 1);
            else
                ::unsetenv(PortVariables[i]);
        }
        // Leaves the scratch directory before it is removed, so the process is not left in a
        // directory that is gone.
        fs::current_path(Old);
        fs::remove_all(Dir);
    }

    // An executable shell script in the scratch directory.
    std::string Script(const char* name, const char* body) {
        const fs::path path = Dir / name;
        // The temporary stream closes at the end of this statement, so the whole script is written
        // before anyone runs it.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
};

TEST_F(PrinterPortTest, PortsAndNamesStandForTheirDestinations) {
    // An empty setting counts as none: LPT2 with "" still gives LPT2.PRN. Port names match in
    // either case, a port looks only at its own variable, and names such as LPT4 or LPT1.PRN are
    // plain files whatever is set.
    struct TCase {
        const char* Name;
        const char* Variable; // set for this case, or nullptr
        const char* Setting;
        const char* Destination;
    } const cases[] = {
        {"LPT1", nullptr, nullptr, "LPT1.PRN"},
        {"LPT2", "TILLWRT_LPT2", "", "LPT2.PRN"},
        {"lpt2", nullptr, nullptr, "LPT2.PRN"},
        {"Lpt3", "TILLWRT_LPT3", "/dev/usb/lp0", "/dev/usb/lp0"},
        {"LPT1", "TILLWRT_LPT1", "|lp -d office", "|lp -d office"},
        {"LPT1", "TILLWRT_LPT2", "/dev/usb/lp0", "LPT1.PRN"},
        {"REPORT.TXT", "TILLWRT_LPT1", "/dev/usb/lp0", "REPORT.TXT"},
        {"LPT4", nullptr, nullptr, "LPT4"},
        {"LPT1.PRN", "TILLWRT_LPT1", "|lp", "LPT1.PRN"},
        {"|lp", nullptr, nullptr, "|lp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Variable)
            ::setenv(c.Variable, c.Setting, 1);
        EXPECT_EQ(PrinterDestination(c.Name), c.Destination);
        if (c.Variable)
            ::unsetenv(c.Variable);
    }
}

TEST(CommandWordsTest, SplitsOnBlanksWithQuotesAndNothingElseSpecial) {
    struct TCase {
        const char* Line;
        std::vector<std::string> Words; // empty: the line is refused
    } const cases[] = {
        {"lp -d office", {"lp", "-d", "office"}},
        {" \tlp\t\t-d  office \t", {"lp", "-d", "office"}},
        {"lp -t \"two words\" 'it is'", {"lp", "-t", "two words", "it is"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
        {"lp \"\" x", {"lp", "", "x"}},
        {"a;b $(touch x) * >out \\n `id` &",
         {"a;b", "$(touch", "x)", "*", ">out", "\\n", "`id`", "&"}},
        {"lp \"office", {}},
        {"lp 'office\"", {}},
        {"", {}},
        {" \t ", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // Starts with an old word to show that the call clears the list, even when it refuses the
        // line.
        std::vector<std::string> words{"stale"};
        std::string reason;
        EXPECT_EQ(CommandWords(c.Line, words, reason), !c.Words.empty());
        EXPECT_EQ(words, c.Words);
        EXPECT_EQ(reason.empty(), !c.Words.empty()) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

TEST_F(PrinterPortTest, AFilePortIsCreatedOrReplaced) {
    // These 26 bytes are longer than the 7 written below, so a file opened without truncation
    // would keep 19 old bytes and fail the comparison.
    std::ofstream("LPT2.PRN") << "an older and longer report";
    for (const char* name : {"LPT1", "lpt2", "out.txt", "|touch pwned"}) {
        SCOPED_TRACE(name);
        TPrinterPort port;
        const int fd = port.Open(name);
        ASSERT_GE(fd, 0) << port.Reason();
        EXPECT_TRUE(WriteAll(fd, "page\r\n\f", 7));
        EXPECT_EQ(::close(fd), 0);
        EXPECT_TRUE(port.Finish());
        EXPECT_EQ(ReadAll(port.Destination()), "page\r\n\f");
    }
    EXPECT_TRUE(fs::exists("LPT1.PRN"));
    EXPECT_FALSE(fs::exists("pwned")) << "a name that is not a port is never a command";

    ::setenv("TILLWRT_LPT3", (Dir / "printer.dev").c_str(), 1);
    TPrinterPort port;
    const int fd = port.Open("LPT3");
    ASSERT_GE(fd, 0) << port.Reason();
    ::close(fd);
    EXPECT_TRUE(port.Finish());
    EXPECT_TRUE(fs::exists(Dir / "printer.dev"));
    EXPECT_FALSE(fs::exists("LPT3.PRN"));
}

// The report reaches the command byte for byte, more than a pipe holds at
// once, and its words reach it as written, with no shell in between.
TEST_F(PrinterPortTest, ACommandReceivesTheReportAndItsWordsAsWritten) {
    const std::string script = Script("record", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                                ">args.txt\ncat >input.bin\n");
    // The single quotes keep the script's path one word even if it holds blanks. The rest splits
    // into four words, since the blank inside $(touch pwned) separates like any other.
    const std::string setting = "|'" + script + "' a;b $(touch pwned) \"two words\"";
    ::setenv("TILLWRT_LPT2", setting.c_str(), 1);
    std::string report;
    // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once, zero and
    // line feed included.
    for (int i = 0; i < 300 * 1024; ++i)
        report += static_cast<char>(i * 7 % 256);
    struct sigaction before {};
    ::sigaction(SIGPIPE, nullptr, &before);

    TPrinterPort port;
    const int fd = port.Open("LPT2");
    ASSERT_GE(fd, 0) << port.Reason();
    EXPECT_EQ(port.Destination(), setting);
    // Without this flag another program started meanwhile could inherit the write end, and the
    // command would not see the end of its input.
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_TRUE(WriteAll(fd, report.data(), report.size()));
    // The script's cat ends only when the write end is closed, so this must come before Finish,
    // which waits for the command.
    ASSERT_EQ(::close(fd), 0);
    EXPECT_TRUE(port.Finish()) << port.Reason();

    EXPECT_EQ(ReadAll("input.bin"), report);
    EXPECT_EQ(ReadAll("args.txt"), "a;b\n$(touch\npwned)\ntwo words\n");
    EXPECT_FALSE(fs::exists("pwned"));
    struct sigaction after {};
    ::sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(PrinterPortTest, DestinationsThatCannotBeOpened) {
    // The last two rows give the same reason by different ways: blanks alone yield no word, while
    // "" yields a first word that is empty and so names no command.
    struct TCase {
        std::string Setting;
        int Errno;
        std::string Reason;
    } const cases[] = {
        {Dir.string(), EISDIR, std::strerror(EISDIR)},
        {(Dir / "missing" / "LPT1.PRN").string(), ENOENT, std::strerror(ENOENT)},
        {"|tillwrt-no-such-command -d office", ENOENT,
         std::string("cannot run tillwrt-no-such-command: ") + std::strerror(ENOENT)},
        {"|lp -t 'office", EINVAL, "the command line has an unbalanced ' quote"},
        {"| \t", EINVAL, "the command line is empty"},
        {"|\"\" x", EINVAL, "the command line is empty"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        ::setenv("TILLWRT_LPT1", c.Setting.c_str(), 1);
        TPrinterPort port;
        errno = 0;
        EXPECT_EQ(port.Open("LPT1"), -1);
        EXPECT_EQ(errno, c.Errno);
        EXPECT_EQ(port.Reason(), c.Reason);
        EXPECT_EQ(port.Destination(), c.Setting);
    }
    // With WNOHANG a running child would give 0 and an ended one its process number; -1 means
    // there is no child at all.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no command was left behind";
}

// A command that fails says why on its standard error, however much it
// writes there and to its output, without ever blocking us.
TEST_F(PrinterPortTest, ACommandThatFailsGivesItsReason) {
    // The reason takes only the first line of the error output, with blanks trimmed at its ends
    // and control characters turned into blanks: "\tout of\rpaper\n" becomes "out of paper".
    // Without error output the exit status stands alone.
    struct TCase {
        const char* Setting;
        const char* Reason;
    } const cases[] = {
        {"|sh -c \"echo 'bad printer  ' >&2; echo more >&2; exit 3\"",
         "sh ended with exit status 3: bad printer"},
        {"|sh -c 'exit 1'", "sh ended with exit status 1"},
        {"|sh -c 'printf \"\\tout of\\rpaper\\n\" >&2; exit 2'",
         "sh ended with exit status 2: out of paper"},
        {"|sh -c 'yes noise | head -c 1000000; yes chatter | head -c 1000000 >&2; exit 4'",
         "sh ended with exit status 4: chatter"},
        {"|sh -c 'kill -9 $$'", "sh was ended by signal 9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        ::setenv("TILLWRT_LPT1", c.Setting, 1);
        TPrinterPort port;
        const int fd = port.Open("LPT1");
        ASSERT_GE(fd, 0) << port.Reason();
        ::close(fd);
        EXPECT_FALSE(port.Finish());
        EXPECT_EQ(port.Reason(), c.Reason);
        EXPECT_FALSE(port.Finish()) << "a second call repeats the answer";
    }
}

// A command that ends without reading leaves our writes failing with EPIPE;
// the process lives on, and a port left unfinished waits for its command.
TEST_F(PrinterPortTest, ACommandThatStopsReadingBreaksThePipe) {
    ::setenv("TILLWRT_LPT1", "|true", 1);
    // Must be more than a pipe holds: a short report could fit in the buffer and be written
    // without error though nobody reads it.
    const std::string report(1024 * 1024, 'x');
    {
        // Finish is not called here, so the end of this scope has to wait for the command and put
        // the signal action back.
        TPrinterPort port;
        const int fd = port.Open("LPT1");
        ASSERT_GE(fd, 0) << port.Reason();
        struct sigaction during {};
        ::sigaction(SIGPIPE, nullptr, &during);
        // The default action of SIGPIPE would end the test program at the write below; ignored, it
        // lets the write fail with EPIPE.
        EXPECT_EQ(during.sa_handler, SIG_IGN);
        EXPECT_FALSE(WriteAll(fd, report.data(), report.size()));
        EXPECT_EQ(errno, EPIPE);
        ::close(fd);
    }
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the command was waited for";
    EXPECT_EQ(errno, ECHILD);
    struct sigaction after {};
    ::sigaction(SIGPIPE, nullptr, &after);
    // Holds only if the test program was not itself started with SIGPIPE ignored.
    EXPECT_NE(after.sa_handler, SIG_IGN);
}

// Every destination is opened through the file system in place.
TEST_F(PrinterPortTest, AnOpenFailureFromTheFileSystemIsReported) {
    // Notes each name and refuses it without calling the base class, so nothing reaches the disk.
    struct TRefusingFileSystem : TFileSystem {
        std::vector<std::string> Names;
        int Open(const std::string& name, int flags, mode_t mode) override {
            Names.push_back(name);
            EXPECT_EQ(flags, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
            EXPECT_EQ(mode, 0666u);
            errno = EACCES;
            return -1;
        }
    } refusing;
    SetFileSystem(&refusing);
    ::setenv("TILLWRT_LPT2", "/dev/usb/lp0", 1);
    for (const char* name : {"LPT1", "LPT2", "out.txt"}) {
        SCOPED_TRACE(name);
        TPrinterPort port;
        errno = 0;
        EXPECT_EQ(port.Open(name), -1);
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(port.Reason(), "Permission denied");
    }
    SetFileSystem(nullptr);
    // The names arrive already resolved: LPT1 as its default file, LPT2 as its setting.
    EXPECT_EQ(refusing.Names, (std::vector<std::string>{"LPT1.PRN", "/dev/usb/lp0", "out.txt"}));
    EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

} // namespace
