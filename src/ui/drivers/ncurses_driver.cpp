#include "ui/drivers/ncurses_driver.h"

#include "platform/cp437.h"
#include "ui/core/keys.h"
#include "ui/drivers/signal_pipe.h"
#include "ui/drivers/terminal_restore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace {

// xterm mouse reporting: clicks (1000), motion while a button is held
// (1002), in the SGR encoding where the terminal knows it (1006), which has
// no limit on the coordinates and says which button was released.
constexpr const char* MouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* MouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Bracketed paste: pasted text comes between two marks, not as typed keys.
constexpr const char* PasteOn = "\x1b[?2004h";
constexpr const char* PasteOff = "\x1b[?2004l";

// Curses colour numbers of the PC colours 0 to 7.
constexpr short CursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A terminfo string without its padding marks, or the fallback when the
// terminal has no such capability.
std::string Capability(const char* name, const char* fallback) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1))
        return fallback;
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

bool HasCapability(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s;
}

bool IsUtf8Locale() {
    const std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8";
}

int DupOrThrow(int fd) {
    const int d = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (d < 0)
        throw TTerminalError(std::string("cannot open the terminal: ") + std::strerror(errno));
    return d;
}

// Refuses a terminal the program cannot run on, with a line that names it.
void CheckTerminal(const char* termName, int outFd) {
    const char* term = termName ? termName : std::getenv("TERM");
    if (!term || !*term)
        throw TTerminalError("TERM is not set: it must name the type of this terminal");
    int err = 0;
    if (setupterm(term, outFd, &err) != OK)
        throw TTerminalError(std::string("unknown terminal type \"") + term +
                             "\" (TERM); try TERM=xterm");
    // A terminal that cannot move its cursor cannot show windows.
    const bool canPlace = HasCapability("cup");
    del_curterm(cur_term);
    cur_term = nullptr;
    if (!canPlace)
        throw TTerminalError(std::string("the terminal type \"") + term +
                             "\" cannot place the cursor; a full-screen terminal is needed");
}

} // namespace

TNcursesDriver::TNcursesDriver(int inFd, int outFd, const char* termName)
    : InFd(inFd), OutFd(outFd) {
    // The locale decides how ncurses writes the Unicode of the screen. In a
    // locale without UTF-8 (often simply no locale at all) it would drop
    // every frame and accented letter, while the terminal almost certainly
    // takes UTF-8; the character type then comes from a UTF-8 locale.
    std::setlocale(LC_ALL, "");
    if (!IsUtf8Locale())
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (std::setlocale(LC_CTYPE, name) && IsUtf8Locale())
                break;

    termios shellModes{};
    const bool haveModes = isatty(InFd) && tcgetattr(InFd, &shellModes) == 0;

    // Installed before ncurses starts, which then leaves these signals to us.
    Signals = std::make_unique<TSignalPipe>();

    // newterm would leak when the terminal is unknown; ask first.
    CheckTerminal(termName, OutFd);

    // ncurses gets descriptors of its own, so that closing its streams
    // leaves the caller's open.
    const int inCopy = DupOrThrow(InFd);
    int outCopy;
    try {
        outCopy = DupOrThrow(OutFd);
    } catch (...) {
        close(inCopy);
        throw;
    }
    InFile = fdopen(inCopy, "r");
    OutFile = fdopen(outCopy, "w");
    if (InFile && OutFile)
        Screen = newterm(termName, OutFile, InFile);
    if (!Screen) {
        if (InFile)
            std::fclose(InFile);
        else
            close(inCopy);
        if (OutFile)
            std::fclose(OutFile);
        else
            close(outCopy);
        throw TTerminalError("cannot open the terminal");
    }
    set_term(Screen);
    raw();
    noecho();
    nonl();
    // ncurses never reads input; the decoder reads the bytes itself and
    // knows both keypad modes. keypad only puts the terminal in application
    // mode, where tmux sends keypad Enter as Esc O M instead of a line feed,
    // which would be Ctrl-J.
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    if (has_colors() && start_color() == OK)
        Colors = COLORS;
    Size = {getmaxx(stdscr), getmaxy(stdscr)};

    Mouse = HasCapability("kmous");
    LeaveModes = std::string(Mouse ? MouseOff : "") + PasteOff + Capability("rmkx", "");
    EnterModes = Capability("smkx", "") + PasteOn + (Mouse ? MouseOn : "");
    std::string reset = LeaveModes;
    reset += Capability("sgr0", "\x1b[m");
    reset += Capability("cnorm", "\x1b[?25h");
    reset += Capability("rmcup", "");
    Restore =
        std::make_unique<TTerminalRestore>(InFd, OutFd, haveModes ? &shellModes : nullptr, reset);

    curs_set(0);
    CursorMode = 0;
    erase();
    refresh();
    WriteTerminal(EnterModes);
}

TNcursesDriver::~TNcursesDriver() {
    set_term(Screen);
    WriteTerminal(LeaveModes);
    curs_set(1);
    endwin();
    delscreen(Screen);
    std::fclose(OutFile);
    std::fclose(InFile);
    Restore.reset();
    Signals.reset();
}

void TNcursesDriver::WriteTerminal(const std::string& text) const {
    // ncurses may hold output of its own; it goes first.
    std::fflush(OutFile);
    const char* s = text.data();
    std::size_t n = text.size();
    while (n > 0) {
        const ssize_t w = write(OutFd, s, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

TNcursesDriver::TStyle TNcursesDriver::StyleOf(std::uint8_t attr, int colors) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    TStyle s;
    if (colors >= 16) {
        s.Fg = CursesColor[fg & 7] + (fg & 8);
        s.Bg = CursesColor[bg] + ((attr & 0x80) ? 8 : 0);
    } else if (colors >= 8) {
        s.Fg = CursesColor[fg & 7];
        s.Bg = CursesColor[bg];
        s.Bold = (fg & 8) != 0;
    } else {
        // Without colour: a light background is reverse video, a bright
        // foreground bold, dark grey dim, and blue on black the underline
        // of the monochrome adapter.
        s.Reverse = bg != 0;
        s.Bold = fg > 8;
        s.Dim = fg == 8;
        s.Underline = bg == 0 && (fg & 7) == 1;
    }
    return s;
}

int TNcursesDriver::PairOf(int fg, int bg) {
    const int key = fg * 16 + bg;
    if (Pairs[key] == 0) {
        const auto pair = static_cast<short>(NextPair);
        if (NextPair < COLOR_PAIRS &&
            init_pair(pair, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
            Pairs[key] = pair;
            ++NextPair;
        } else {
            // Out of pairs (an 8-colour terminal often has 63 for the 64
            // combinations): a pair with the same background keeps the
            // screen's areas right, which matters more than one text colour.
            Pairs[key] = -1;
            for (int f = 0; f < 16 && Pairs[key] < 0; ++f)
                if (Pairs[f * 16 + bg] > 0)
                    Pairs[key] = Pairs[f * 16 + bg];
        }
    }
    return Pairs[key] < 0 ? 0 : Pairs[key];
}

void TNcursesDriver::WriteRun(int x, int y, const TCell* cells, int count) {
    if (y < 0 || y >= Size.Y)
        return;
    if (x < 0) {
        cells -= x;
        count += x;
        x = 0;
    }
    count = std::min(count, Size.X - x);
    constexpr int Chunk = 128;
    cchar_t buf[Chunk];
    while (count > 0) {
        const int n = std::min(count, Chunk);
        for (int i = 0; i < n; ++i) {
            const TCell c = cells[i];
            if (!CellKnown[c.Attr]) {
                const TStyle s = StyleOf(c.Attr, Colors);
                attr_t a = A_NORMAL;
                if (s.Bold)
                    a |= A_BOLD;
                if (s.Dim)
                    a |= A_DIM;
                if (s.Reverse)
                    a |= A_REVERSE;
                if (s.Underline)
                    a |= A_UNDERLINE;
                CellAttrs[c.Attr] = a;
                CellPairs[c.Attr] = static_cast<short>(s.Fg >= 0 ? PairOf(s.Fg, s.Bg) : 0);
                CellKnown[c.Attr] = true;
            }
            const wchar_t w[2] = {static_cast<wchar_t>(c.Ch == 0 ? U' ' : Cp437ToUnicode(c.Ch)), 0};
            setcchar(&buf[i], w, static_cast<attr_t>(CellAttrs[c.Attr]), CellPairs[c.Attr],
                     nullptr);
        }
        // Unlike adding characters one by one, this neither wraps nor
        // scrolls, so the bottom right corner is written like any cell.
        mvadd_wchnstr(y, x, buf, n);
        cells += n;
        x += n;
        count -= n;
    }
}

void TNcursesDriver::SetCursor(int x, int y, bool visible, bool block) {
    Cursor = {x, y};
    CursorShown = visible && x >= 0 && y >= 0 && x < Size.X && y < Size.Y;
    CursorBlock = block;
}

void TNcursesDriver::Flush() {
    const int mode = CursorShown ? (CursorBlock ? 2 : 1) : 0;
    // A cursor that goes away is hidden before the screen is drawn, and one
    // that comes back is shown after, so that neither shows at a stale place.
    if (mode == 0 && CursorMode != 0)
        CursorMode = curs_set(0) == ERR ? CursorMode : 0;
    if (CursorShown)
        move(Cursor.Y, Cursor.X);
    refresh();
    if (mode != 0 && CursorMode != mode) {
        if (curs_set(mode) == ERR && mode == 2)
            curs_set(1);
        CursorMode = mode;
    }
}

std::uint64_t TNcursesDriver::NowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TNcursesDriver::ApplyResize() {
    winsize ws{};
    const bool known = ioctl(OutFd, TIOCGWINSZ, &ws) == 0 || ioctl(InFd, TIOCGWINSZ, &ws) == 0;
    if (known && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    Size = {getmaxx(stdscr), getmaxy(stdscr)};
    // The terminal may have rewrapped or cleared what it showed; the next
    // refresh repaints everything.
    clearok(curscr, TRUE);
}

void TNcursesDriver::Suspend() {
    // The shell gets its terminal back as it was: reports off, keypad mode
    // off, the normal screen, its own modes and a visible cursor (endwin).
    WriteTerminal(LeaveModes);
    endwin();
    std::fflush(OutFile);
    struct sigaction dfl {
    }, ours{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp, old;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &old);
    // The program stops here until it is continued. In an orphaned process
    // group the system drops the signal and this returns at once.
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    Resume();
    // The SIGCONT that woke the program is the resume just done.
    TakeSignals();
    ContinuePending = false;
}

void TNcursesDriver::Resume() {
    // After a SIGSTOP nothing was undone, but the shell may have set the
    // terminal up its own way since: everything is set up afresh.
    if (!isendwin()) {
        WriteTerminal(LeaveModes);
        endwin();
    }
    refresh();
    WriteTerminal(EnterModes);
    // The size may have changed while the program was stopped, and the
    // screen is repainted whole in any case.
    ResizePending = true;
    clearok(curscr, TRUE);
}

void TNcursesDriver::TakeSignals() {
    const TSignalPipe::TCaught caught = Signals->Take();
    HangupPending |= caught.Hangup;
    if (caught.HangupSignal)
        HangupSignal = caught.HangupSignal;
    InterruptPending |= caught.Interrupt;
    ResizePending |= caught.Resize;
    SuspendPending |= caught.Suspend;
    ContinuePending |= caught.Continue;
}

bool TNcursesDriver::TakeReady(TDriverInput& in) {
    in = TDriverInput{};
    if (SuspendPending) {
        SuspendPending = false;
        Suspend();
    } else if (ContinuePending) {
        ContinuePending = false;
        Resume();
    }
    if (HangupPending) {
        in.Kind = TDriverInput::Hangup;
        in.Signal = HangupSignal;
    } else if (!Decoder.Next(in)) {
        if (!InterruptPending && !ResizePending)
            return false;
        if (InterruptPending) {
            InterruptPending = false;
            in.Kind = TDriverInput::Interrupt;
        } else {
            ResizePending = false;
            ApplyResize();
            in.Kind = TDriverInput::Resize;
            in.Where = Size;
        }
    } else if (in.Kind == TDriverInput::Key && in.KeyCode == kbCtrlZ && Signals->CatchesSuspend()) {
        // Ctrl-Z in raw mode is a byte, not a signal; it stops the program
        // as the shell's job control would.
        Suspend();
        return TakeReady(in);
    }
    in.TimeMs = NowMs();
    return true;
}

std::vector<int> TNcursesDriver::WakeFds() const { return {InFd, Signals->Fd()}; }

bool TNcursesDriver::WaitInput(TDriverInput& in, int timeoutMs) {
    const std::uint64_t start = NowMs();
    for (;;) {
        if (TakeReady(in))
            return true;
        const std::uint64_t now = NowMs();
        if (Decoder.Incomplete() && now >= EscDeadline) {
            Decoder.Expire();
            continue;
        }
        const std::uint64_t elapsed = now - start;
        if (timeoutMs >= 0 && elapsed >= static_cast<std::uint64_t>(timeoutMs)) {
            in = TDriverInput{};
            in.TimeMs = now;
            return false;
        }
        int waitMs = -1;
        if (timeoutMs >= 0)
            waitMs = timeoutMs - static_cast<int>(elapsed);
        if (Decoder.Incomplete()) {
            const int esc = static_cast<int>(EscDeadline - now);
            waitMs = waitMs < 0 ? esc : std::min(waitMs, esc);
        }

        pollfd fds[2] = {{InFd, POLLIN, 0}, {Signals->Fd(), POLLIN, 0}};
        const int n = poll(fds, 2, waitMs);
        if (n < 0) {
            if (errno != EINTR)
                HangupPending = true;
            continue;
        }
        if (fds[1].revents & POLLIN)
            TakeSignals();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char buf[4096];
            const ssize_t r = read(InFd, buf, sizeof buf);
            if (r > 0) {
                Decoder.Feed(std::string_view(buf, static_cast<std::size_t>(r)));
                if (Decoder.Incomplete())
                    EscDeadline = NowMs() + (Decoder.Pasting() ? PasteDelayMs : EscDelayMs);
            } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal is gone.
                HangupPending = true;
            }
        }
    }
}
