#include "ui/drivers/ncurses_driver.h"

#include "ui/core/event.h"
#include "ui/core/keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the driver gets the slave side, the test plays the
// terminal on the master side.
class TPty {
public:
    TPty(int cols = 80, int rows = 25) {
        Master = posix_openpt(O_RDWR | O_NOCTTY);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        Slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
        if (Slave < 0)
            throw std::runtime_error("no pseudo-terminal slave");
        SetSize(cols, rows);
    }
    ~TPty() {
        CloseMaster();
        close(Slave);
    }
    void SetSize(int cols, int rows) const {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(Master, TIOCSWINSZ, &ws);
    }
    void Type(const std::string& bytes) const {
        ASSERT_EQ(write(Master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Everything the driver wrote since the last call.
    std::string Screen() {
        std::string out;
        char buf[4096];
        pollfd p{Master, POLLIN, 0};
        while (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(Master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    termios Modes() const {
        termios t{};
        tcgetattr(Slave, &t);
        return t;
    }
    void CloseMaster() {
        if (Master >= 0)
            close(Master);
        Master = -1;
    }

    int Master = -1;
    int Slave = -1;
};

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag;
}

// The terminal's screen set-up was undone after it was done: mouse
// reporting, the alternate screen and the keypad mode, and the cursor shows.
void ExpectUndone(const std::string& out) {
    const std::pair<const char*, const char*> modes[] = {
        {"\x1b[?1000h", "\x1b[?1000l"}, {"\x1b[?1002h", "\x1b[?1002l"},
        {"\x1b[?1006h", "\x1b[?1006l"}, {"\x1b[?1049h", "\x1b[?1049l"},
        {"\x1b[?1h", "\x1b[?1l"},       {"\x1b[?2004h", "\x1b[?2004l"},
    };
    for (const auto& [on, off] : modes) {
        SCOPED_TRACE(off + 1);
        const auto set = out.find(on);
        const auto reset = out.rfind(off);
        ASSERT_NE(set, std::string::npos);
        EXPECT_TRUE(reset != std::string::npos && reset > set);
    }
    EXPECT_NE(out.find("\x1b[?25h", out.rfind("\x1b[?25l")), std::string::npos);
}

constexpr const char* Term = "xterm-256color";

// An exception that nothing catches, as the program would meet one: out of
// a function that may not throw.
void (*volatile Thrower)() = [] { throw std::runtime_error("uncaught"); };
void ThrowUncaught() noexcept { Thrower(); }

class NcursesDriverTest : public testing::Test {
protected:
    void SetUp() override {
        Driver = std::make_unique<TNcursesDriver>(Pty.Slave, Pty.Slave, Term);
        Pty.Screen();
    }
    TDriverInput Wait(int timeoutMs = 2000) {
        TDriverInput in;
        EXPECT_TRUE(Driver->WaitInput(in, timeoutMs));
        return in;
    }
    TPty Pty;
    std::unique_ptr<TNcursesDriver> Driver;
};

TEST_F(NcursesDriverTest, DrawsCodePage437AsUnicodeInColour) {
    const TCell frame[] = {{0xC9, 0x1F}, {0xCD, 0x1F}, {'A', 0x1F}, {0xFB, 0x1F}};
    Driver->WriteRun(0, 0, frame, 4);
    const TCell brightBack[] = {{'x', 0xC0}};
    Driver->WriteRun(10, 1, brightBack, 1);
    // Cut at the left edge; the bottom right corner is a cell like any other.
    const TCell clipped[] = {{0x01, 0x07}, {0x02, 0x07}, {0x03, 0x07}, {0x04, 0x07}};
    Driver->WriteRun(-2, 3, clipped, 4);
    const TCell corner[] = {{0x05, 0x07}, {0x06, 0x07}};
    Driver->WriteRun(79, 24, corner, 2);
    Driver->Flush();
    const std::string out = Pty.Screen();

    // ╔═A√
    EXPECT_NE(out.find("\xe2\x95\x94\xe2\x95\x90"
                       "A"
                       "\xe2\x88\x9a"),
              std::string::npos);
    EXPECT_NE(out.find("\x1b[97m"), std::string::npos);                 // white
    EXPECT_NE(out.find("\x1b[44m"), std::string::npos);                 // on blue
    EXPECT_NE(out.find("\x1b[101m"), std::string::npos);                // bright red background
    EXPECT_NE(out.find("\xe2\x99\xa5\xe2\x99\xa6"), std::string::npos); // ♥♦
    EXPECT_EQ(out.find("\xe2\x98\xba"), std::string::npos);             // ☺ lies off screen
    EXPECT_NE(out.find("\xe2\x99\xa3"), std::string::npos);             // ♣ in the corner
    EXPECT_EQ(out.find("\xe2\x99\xa0"), std::string::npos);             // ♠ beyond it
}

TEST_F(NcursesDriverTest, ShowsAndHidesTheCursor) {
    Driver->SetCursor(5, 3, true, false);
    Driver->Flush();
    EXPECT_NE(Pty.Screen().find("\x1b[?25h"), std::string::npos);
    Driver->SetCursor(5, 3, true, true);
    Driver->Flush();
    EXPECT_NE(Pty.Screen().find("\x1b[?12;25h"), std::string::npos); // very visible
    Driver->SetCursor(5, 3, false, false);
    Driver->Flush();
    EXPECT_NE(Pty.Screen().find("\x1b[?25l"), std::string::npos);
}

TEST_F(NcursesDriverTest, ReadsKeysAndMouseFromTheTerminal) {
    Pty.Type("a\x1b[1;2P\x1b[<0;10;5M\x03");
    TDriverInput in = Wait();
    EXPECT_EQ(in.Kind, TDriverInput::Key);
    EXPECT_EQ(in.KeyCode, 'a');
    EXPECT_EQ(Wait().KeyCode, kbShiftF1);
    in = Wait();
    EXPECT_EQ(in.Kind, TDriverInput::Mouse);
    EXPECT_EQ(in.Where, (TPoint{9, 4}));
    EXPECT_EQ(in.Buttons, mbLeftButton);
    EXPECT_EQ(Wait().Kind, TDriverInput::Interrupt);
}

TEST_F(NcursesDriverTest, LoneEscArrivesAfterTheDelay) {
    Pty.Type("\x1b");
    const TDriverInput in = Wait();
    EXPECT_EQ(in.Kind, TDriverInput::Key);
    EXPECT_EQ(in.KeyCode, kbEsc);
}

TEST_F(NcursesDriverTest, TimesOutWhenNothingArrives) {
    TDriverInput in;
    EXPECT_FALSE(Driver->WaitInput(in, 10));
    EXPECT_EQ(in.Kind, TDriverInput::None);
}

TEST_F(NcursesDriverTest, SignalsBecomeInput) {
    Pty.SetSize(100, 30);
    std::raise(SIGWINCH);
    TDriverInput in = Wait();
    EXPECT_EQ(in.Kind, TDriverInput::Resize);
    EXPECT_EQ(in.Where, (TPoint{100, 30}));
    EXPECT_EQ(Driver->ScreenSize(), (TPoint{100, 30}));

    std::raise(SIGINT);
    EXPECT_EQ(Wait().Kind, TDriverInput::Interrupt);
    std::raise(SIGTERM);
    EXPECT_EQ(Wait().Kind, TDriverInput::Hangup);
    // The end is final: keys still to be read do not delay it.
    Pty.Type("a");
    EXPECT_EQ(Wait().Kind, TDriverInput::Hangup);
}

TEST_F(NcursesDriverTest, TerminalGoneIsHangup) {
    Pty.CloseMaster();
    EXPECT_EQ(Wait().Kind, TDriverInput::Hangup);
}

TEST(NcursesDriver, ReportsTheTerminalsColours) {
    struct {
        const char* Term;
        int Colors;
    } const cases[] = {{"xterm-256color", 256}, {"xterm", 8}, {"vt100", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        TPty pty;
        TNcursesDriver d(pty.Slave, pty.Slave, c.Term);
        EXPECT_EQ(d.ColorCount(), c.Colors);
        EXPECT_EQ(d.HasColors(), c.Colors > 0);
    }
}

// A terminal the program cannot run on is refused with a line that says
// which and why.
TEST(NcursesDriver, UnusableTerminalsAreRefused) {
    struct {
        const char* Term;
        const char* Says;
    } const cases[] = {
        {"no-such-terminal", "unknown terminal type \"no-such-terminal\""},
        {"", "TERM is not set"},
        {"dumb", "\"dumb\" cannot place the cursor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        TPty pty;
        try {
            TNcursesDriver d(pty.Slave, pty.Slave, c.Term);
            ADD_FAILURE() << "accepted";
        } catch (const TTerminalError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.Says));
        }
    }
}

// Continued after a stop it did not see (SIGSTOP), the driver sets the
// terminal up again and has everything repainted.
TEST_F(NcursesDriverTest, ContinueTakesTheTerminalBack) {
    Pty.Screen();
    std::raise(SIGCONT);
    TDriverInput in = Wait();
    EXPECT_EQ(in.Kind, TDriverInput::Resize);
    const std::string out = Pty.Screen();
    for (const char* mode : {"\x1b[?1h", "\x1b[?1000h", "\x1b[?1006h", "\x1b[?2004h"})
        EXPECT_NE(out.find(mode), std::string::npos) << mode + 1;
    EXPECT_FALSE(Pty.Modes().c_lflag & ICANON);
}

// SIGTSTP stops the program with the terminal as the shell had it, and it
// takes the terminal back once continued. Runs in a child of its own process
// group, which the system lets stop.
TEST(NcursesDriver, SuspendLeavesTheTerminalAndResumeTakesItBack) {
    TPty pty;
    const termios before = pty.Modes();
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setpgid(0, 0);
        signal(SIGTSTP, SIG_DFL);
        TNcursesDriver d(pty.Slave, pty.Slave, Term);
        d.Flush();
        kill(getpid(), SIGTSTP);
        TDriverInput in;
        // The stop, then the resize that asks for a repaint.
        _exit(d.WaitInput(in, 5000) && in.Kind == TDriverInput::Resize ? 0 : 1);
    }
    std::string out;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG | WUNTRACED) == 0)
        out += pty.Screen();
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    out += pty.Screen();
    ExpectUndone(out);
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    kill(pid, SIGCONT);
    out.clear();
    while (waitpid(pid, &status, WNOHANG) == 0)
        out += pty.Screen();
    out += pty.Screen();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    for (const char* mode : {"\x1b[?1049h", "\x1b[?1h", "\x1b[?1000h", "\x1b[?2004h"})
        EXPECT_NE(out.find(mode), std::string::npos) << mode + 1;
}

TEST(NcursesDriver, DestructionRestoresTheTerminal) {
    TPty pty;
    const termios before = pty.Modes();
    std::string out;
    {
        TNcursesDriver d(pty.Slave, pty.Slave, Term);
        EXPECT_FALSE(pty.Modes().c_lflag & ICANON);
        EXPECT_FALSE(pty.Modes().c_lflag & ISIG); // Ctrl-C and Ctrl-Z arrive as bytes
        EXPECT_FALSE(pty.Modes().c_iflag & IXON); // and Ctrl-S and Ctrl-Q
        out = pty.Screen();
    }
    out += pty.Screen();
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    ExpectUndone(out);
}

// However the program dies while the screen is set up, the terminal comes
// back as it was. Each case runs in a child process.
TEST(NcursesDriver, AbnormalEndsRestoreTheTerminal) {
    struct {
        const char* Name;
        std::function<void()> Die;
        std::function<bool(int)> StatusOk;
    } const cases[] = {
        {"abort", [] { std::abort(); },
         [](int st) { return WIFSIGNALED(st) && WTERMSIG(st) == SIGABRT; }},
        // Under a sanitizer its own report ends the process instead.
        {"segmentation fault", [] { std::raise(SIGSEGV); },
         [](int st) { return !(WIFEXITED(st) && WEXITSTATUS(st) == 0); }},
        {"uncaught exception", [] { ThrowUncaught(); },
         [](int st) { return WIFSIGNALED(st) && WTERMSIG(st) == SIGABRT; }},
        {"exit without destruction", [] { std::exit(3); },
         [](int st) { return WIFEXITED(st) && WEXITSTATUS(st) == 3; }},
    };
    // And every other signal that ends a process by default, which then
    // ends it just the same.
    std::vector<std::pair<std::string, int>> signals = {
        {"SIGQUIT", SIGQUIT},     {"SIGPIPE", SIGPIPE},   {"SIGUSR1", SIGUSR1},
        {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM},   {"SIGTRAP", SIGTRAP},
        {"SIGSYS", SIGSYS},       {"SIGXCPU", SIGXCPU},   {"SIGXFSZ", SIGXFSZ},
        {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},   {"SIGPOLL", SIGPOLL},
        {"SIGRTMIN", SIGRTMIN},   {"SIGRTMAX", SIGRTMAX},
    };
    std::vector<std::tuple<std::string, std::function<void()>, std::function<bool(int)>>> all;
    for (const auto& c : cases)
        all.emplace_back(c.Name, c.Die, c.StatusOk);
    for (const auto& [name, sig] : signals)
        all.emplace_back(
            name, [sig = sig] { kill(getpid(), sig); },
            [sig = sig](int st) { return WIFSIGNALED(st) && WTERMSIG(st) == sig; });
    for (const auto& [name, die, statusOk] : all) {
        const struct {
            const std::string& Name;
            const std::function<void()>& Die;
            const std::function<bool(int)>& StatusOk;
        } c{name, die, statusOk};
        SCOPED_TRACE(c.Name);
        TPty pty;
        const termios before = pty.Modes();
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child's last words would only clutter the test's output.
            dup2(open("/dev/null", O_WRONLY), 2);
            // Never destroyed, and still reachable when exit runs.
            static TNcursesDriver* d = new TNcursesDriver(pty.Slave, pty.Slave, Term);
            d->Flush();
            c.Die();
            _exit(0);
        }
        std::string out;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0)
            out += pty.Screen();
        out += pty.Screen();
        EXPECT_TRUE(c.StatusOk(status)) << "status " << status;
        EXPECT_TRUE(SameModes(pty.Modes(), before));
        ExpectUndone(out);
    }
}

TEST(NcursesDriver, StyleOfAttributes) {
    using S = TNcursesDriver::TStyle;
    struct {
        std::uint8_t Attr;
        int Colors;
        S Expected;
    } const cases[] = {
        // PC colour order to curses numbers; bright colours as 8 to 15.
        {0x1F, 16, {.Fg = 15, .Bg = 4}},
        {0x4E, 256, {.Fg = 11, .Bg = 1}},
        {0x36, 16, {.Fg = 3, .Bg = 6}},
        {0x25, 16, {.Fg = 5, .Bg = 2}},
        {0xC0, 16, {.Fg = 0, .Bg = 9}}, // bit 7: bright background
        // Eight colours: bold for bright, no bright background.
        {0x1F, 8, {.Fg = 7, .Bg = 4, .Bold = true}},
        {0xC8, 8, {.Fg = 0, .Bg = 1, .Bold = true}},
        {0x07, 8, {.Fg = 7, .Bg = 0}},
        // No colour: the black-and-white and monochrome attributes.
        {0x07, 0, {}},
        {0x0F, 0, {.Bold = true}},
        {0x70, 0, {.Reverse = true}},
        {0x7F, 0, {.Bold = true, .Reverse = true}},
        {0x78, 0, {.Dim = true, .Reverse = true}},
        {0x01, 0, {.Underline = true}},
        {0x09, 0, {.Bold = true, .Underline = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << int(c.Attr) << " with " << std::dec << c.Colors);
        const S s = TNcursesDriver::StyleOf(c.Attr, c.Colors);
        EXPECT_EQ(s.Fg, c.Expected.Fg);
        EXPECT_EQ(s.Bg, c.Expected.Bg);
        EXPECT_EQ(s.Bold, c.Expected.Bold);
        EXPECT_EQ(s.Dim, c.Expected.Dim);
        EXPECT_EQ(s.Reverse, c.Expected.Reverse);
        EXPECT_EQ(s.Underline, c.Expected.Underline);
    }
}

} // namespace
