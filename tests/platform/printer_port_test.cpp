#include "platform/files.h"
#include "platform/printer_port.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const PortVariables[] = {"TILLWRT_LPT1", "TILLWRT_LPT2", "TILLWRT_LPT3"};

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
    TScratchDir Scratch{"lpt"};
    fs::path Dir = Scratch.Path();
    std::optional<TCurrentDir> InDir;
    std::optional<std::string> Saved[3];

    void SetUp() override {
        InDir.emplace(Dir);
        for (int i = 0; i < 3; ++i) {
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
        InDir.reset();
    }

    // An executable shell script in the scratch directory.
    std::string Script(const char* name, const char* body) {
        const fs::path path = Dir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
};

TEST_F(PrinterPortTest, PortsAndNamesStandForTheirDestinations) {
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
        std::vector<std::string> words{"stale"};
        std::string reason;
        EXPECT_EQ(CommandWords(c.Line, words, reason), !c.Words.empty());
        EXPECT_EQ(words, c.Words);
        EXPECT_EQ(reason.empty(), !c.Words.empty()) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

TEST_F(PrinterPortTest, AFilePortIsCreatedOrReplaced) {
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
    const std::string setting = "|'" + script + "' a;b $(touch pwned) \"two words\"";
    ::setenv("TILLWRT_LPT2", setting.c_str(), 1);
    std::string report;
    for (int i = 0; i < 300 * 1024; ++i)
        report += static_cast<char>(i * 7 % 256);
    struct sigaction before {};
    ::sigaction(SIGPIPE, nullptr, &before);

    TPrinterPort port;
    const int fd = port.Open("LPT2");
    ASSERT_GE(fd, 0) << port.Reason();
    EXPECT_EQ(port.Destination(), setting);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_TRUE(port.Write(fd, report.data(), report.size())) << port.Reason();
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
        // Opened as it would be anywhere, it would wait for a reader for ever.
        {(Dir / "fifo").string(), ENXIO, "no program reads from this named pipe"},
    };
    ASSERT_EQ(::mkfifo((Dir / "fifo").c_str(), 0600), 0);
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
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no command was left behind";
}

// A command that fails says why on its standard error, however much it
// writes there and to its output, without ever blocking us.
TEST_F(PrinterPortTest, ACommandThatFailsGivesItsReason) {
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
    const std::string report(1024 * 1024, 'x');
    {
        TPrinterPort port;
        const int fd = port.Open("LPT1");
        ASSERT_GE(fd, 0) << port.Reason();
        struct sigaction during {};
        ::sigaction(SIGPIPE, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
        EXPECT_FALSE(port.Write(fd, report.data(), report.size()));
        EXPECT_EQ(errno, EPIPE);
        EXPECT_EQ(port.Reason(), std::strerror(EPIPE));
        ::close(fd);
    }
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the command was waited for";
    EXPECT_EQ(errno, ECHILD);
    struct sigaction after {};
    ::sigaction(SIGPIPE, nullptr, &after);
    EXPECT_NE(after.sa_handler, SIG_IGN);
}

// Every destination is opened through the file system in place.
TEST_F(PrinterPortTest, AnOpenFailureFromTheFileSystemIsReported) {
    struct TRefusingFileSystem : TFileSystem {
        std::vector<std::string> Names;
        int Open(const std::string& name, int flags, mode_t mode) override {
            Names.push_back(name);
            EXPECT_EQ(flags, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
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
    EXPECT_EQ(refusing.Names, (std::vector<std::string>{"LPT1.PRN", "/dev/usb/lp0", "out.txt"}));
    EXPECT_FALSE(fs::exists("LPT1.PRN"));
}

// The stall limit tests use, put back afterwards.
class TStallLimit {
public:
    explicit TStallLimit(int ms) { TPrinterPort::SetStallLimit(ms); }
    ~TStallLimit() { TPrinterPort::SetStallLimit(TPrinterPort::DefaultStallLimitMs); }
    TStallLimit(const TStallLimit&) = delete;
    TStallLimit& operator=(const TStallLimit&) = delete;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether the process is gone or only waits to be collected by whoever
// inherited it.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return !(stat >> pidText >> name >> state) || state == "Z";
}

// More than a pipe or a named pipe holds, so that a reader that does not read
// holds the writer up.
const std::string Report(1024 * 1024, 'r');

// The three ways a destination held a report up for ever: a command that
// never reads, one that reads but never ends, and a named pipe whose reader
// never reads. Each is given up after the stall limit, with a reason that
// says what it waited for, and no command is left behind.
TEST_F(PrinterPortTest, ADestinationThatHoldsTheReportUpIsGivenUp) {
    // Long enough for a loaded machine to start a command that reads.
    const TStallLimit limit(800);
    const std::string fifo = (Dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct TCase {
        std::string Setting;
        bool Written; // the whole report went out, and the wait for the end was given up
        std::string Reason;
    } const cases[] = {
        {"|sleep 100000", false, "gave up after 800 ms waiting for sleep to read the report"},
        {"|sh -c \"cat >/dev/null; sleep 100000\"", true,
         "gave up after 800 ms waiting for sh to end"},
        // What the command started ends with it.
        {"|sh -c 'cat >/dev/null; sleep 100000 & echo $! >sleeper; wait'", true,
         "gave up after 800 ms waiting for sh to end"},
        {fifo, false, "gave up after 800 ms waiting for the destination to take the report"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        ::setenv("TILLWRT_LPT1", c.Setting.c_str(), 1);
        const auto start = std::chrono::steady_clock::now();
        TPrinterPort port;
        const int fd = port.Open("LPT1");
        ASSERT_GE(fd, 0) << port.Reason();
        errno = 0;
        EXPECT_EQ(port.Write(fd, Report.data(), Report.size()), c.Written) << port.Reason();
        if (!c.Written) {
            EXPECT_EQ(errno, ETIMEDOUT);
            EXPECT_EQ(port.Reason(), c.Reason);
        }
        ::close(fd);
        EXPECT_FALSE(port.Finish());
        EXPECT_EQ(port.Reason(), c.Reason);
        EXPECT_LT(SecondsSince(start), 5);
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no command was left behind";
        if (fs::exists("sleeper")) {
            const pid_t sleeper = std::stoi(ReadAll("sleeper"));
            for (int i = 0; i < 100 && !Ended(sleeper); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(Ended(sleeper));
        }
    }
    ::close(reader);
}

// A watch that stops the waits of a port: at once when its descriptor is
// readable, or at its third look when it has none.
struct TTestWatch : TPrinterWatch {
    int Fds[2] = {-1, -1};
    int Looks = 0;
    bool WokenSeen = false;
    explicit TTestWatch(bool withFd) {
        if (withFd && ::pipe(Fds) == 0)
            (void)!::write(Fds[1], "x", 1);
    }
    ~TTestWatch() override {
        for (const int fd : Fds)
            if (fd >= 0)
                ::close(fd);
    }
    std::vector<int> WakeFds() override {
        return Fds[0] >= 0 ? std::vector<int>{Fds[0]} : std::vector<int>{};
    }
    std::string Check(bool woken) override {
        WokenSeen = WokenSeen || woken;
        return woken || ++Looks == 3 ? "stopped with Esc" : "";
    }
    void Waiting(const std::string& awaited) override { ADD_FAILURE() << "told of " << awaited; }
};

TEST_F(PrinterPortTest, AWatchStopsTheWaitsOfAPort) {
    // Only the watch can end these waits in time.
    const TStallLimit limit(60000);
    struct TCase {
        const char* Setting;
        bool WithFd;
        bool Written;
        const char* Reason;
    } const cases[] = {
        {"|sleep 100000", true, false,
         "stopped with Esc while waiting for sleep to read the report"},
        {"|sleep 100000", false, false,
         "stopped with Esc while waiting for sleep to read the report"},
        {"|sh -c 'cat >/dev/null; sleep 100000'", true, true,
         "stopped with Esc while waiting for sh to end"},
        {"|sh -c 'cat >/dev/null; sleep 100000'", false, true,
         "stopped with Esc while waiting for sh to end"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + (c.WithFd ? " woken" : " looked at"));
        ::setenv("TILLWRT_LPT1", c.Setting, 1);
        const auto start = std::chrono::steady_clock::now();
        TTestWatch watch(c.WithFd);
        TPrinterPort port;
        // A command that reads may hold the first writes up for a moment
        // too; its watch comes for the wait for its end.
        if (!c.Written)
            port.SetWatch(&watch);
        const int fd = port.Open("LPT1");
        ASSERT_GE(fd, 0) << port.Reason();
        errno = 0;
        EXPECT_EQ(port.Write(fd, Report.data(), Report.size()), c.Written);
        if (!c.Written) {
            EXPECT_EQ(errno, ECANCELED);
        }
        port.SetWatch(&watch);
        ::close(fd);
        EXPECT_FALSE(port.Finish());
        EXPECT_EQ(port.Reason(), c.Reason);
        EXPECT_EQ(watch.WokenSeen, c.WithFd);
        EXPECT_EQ(watch.Looks, c.WithFd ? 0 : 3);
        EXPECT_LT(SecondsSince(start), 5);
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no command was left behind";
    }
}

// The command never ran when its error output has nowhere to go; the
// reason names the directory, and TMPDIR when that chose it.
TEST_F(PrinterPortTest, ACommandNeedsATemporaryFileForItsErrorOutput) {
    std::optional<std::string> saved;
    if (const char* v = std::getenv("TMPDIR"))
        saved = v;
    std::ofstream(Dir / "plain") << "a file";
    ::setenv("TILLWRT_LPT1", "|cat", 1);
    for (const fs::path& tmp : {Dir / "missing", Dir / "plain"}) {
        SCOPED_TRACE(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        TPrinterPort port;
        errno = 0;
        EXPECT_EQ(port.Open("LPT1"), -1);
        const int err = fs::exists(tmp) ? ENOTDIR : ENOENT;
        EXPECT_EQ(errno, err);
        EXPECT_EQ(port.Reason(), "cannot make a temporary file in " + tmp.string() +
                                     " (TMPDIR): " + std::strerror(err));
    }
    if (saved)
        ::setenv("TMPDIR", saved->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "nothing was started";
}

// The standard output of a command-line report may be held up as any
// filter's is: its writes wait past the stall limit, asleep in poll even on
// a descriptor that does not block.
TEST_F(PrinterPortTest, AnAdoptedDescriptorWaitsWithoutALimitOrASpin) {
    const TStallLimit limit(100);
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            received.append(buf, static_cast<std::size_t>(n));
    });
    TPrinterPort port;
    port.Adopt("the standard output");
    timespec before{}, after{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    const bool written = port.Write(fds[1], Report.data(), Report.size());
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    EXPECT_TRUE(written) << port.Reason();
    EXPECT_TRUE(port.Finish());
    EXPECT_EQ(port.Destination(), "the standard output");
    EXPECT_EQ(received, Report);
    const double cpu = static_cast<double>(after.tv_sec - before.tv_sec) +
                       static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e9;
    EXPECT_LT(cpu, 0.2) << "the wait for room spun";
}

// A wait that lasts is told to the watch once, with what it waits for.
TEST_F(PrinterPortTest, AWaitThatLastsIsToldOnce) {
    const TStallLimit limit(1500);
    struct TPatientWatch : TPrinterWatch {
        std::vector<std::string> Told;
        std::vector<int> WakeFds() override { return {}; }
        std::string Check(bool) override { return {}; }
        void Waiting(const std::string& awaited) override { Told.push_back(awaited); }
    } watch;
    ::setenv("TILLWRT_LPT1", "|sleep 100000", 1);
    TPrinterPort port;
    port.SetWatch(&watch);
    const int fd = port.Open("LPT1");
    ASSERT_GE(fd, 0) << port.Reason();
    EXPECT_FALSE(port.Write(fd, Report.data(), Report.size()));
    ::close(fd);
    EXPECT_FALSE(port.Finish());
    EXPECT_EQ(port.Reason(), "gave up after 1500 ms waiting for sleep to read the report");
    EXPECT_EQ(watch.Told, std::vector<std::string>{"sleep to read the report"});
}

} // namespace
