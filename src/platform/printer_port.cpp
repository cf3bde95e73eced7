#include "platform/printer_port.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Without O_NONBLOCK a named pipe that nobody reads holds the open for ever.
constexpr int OpenFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK;
// The most of the command's standard error that a reason quotes.
constexpr std::size_t MaxQuoted = 200;
// How often a wait for a command's end looks where the system gives no
// descriptor of the process.
constexpr int ExitLookMs = 20;
// How long a command told to end gets before it is killed.
constexpr int EndGraceMs = 1000;

int StallLimitMs = TPrinterPort::DefaultStallLimitMs;

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// "30 seconds", or "250 ms" for the limits tests use.
std::string Duration(int ms) {
    if (ms % 1000 != 0)
        return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

enum class TAwait { Ready, TimedOut, Stopped, Failed };

// What the user is told of a wait that lasts: once it has lasted
// NoticeMs since Since, the watch hears what it waits for.
struct TNotice {
    Clock::time_point Since;
    const std::string& Awaited;
    bool& Given;
};

// Waits with poll until fd (unless -1) has one of events, limitMs passes
// (never when negative) or the watch stops the wait, with its reason in
// stopped. Failed leaves errno set.
TAwait Await(int fd, short events, int limitMs, TPrinterWatch* watch, const TNotice& notice,
             std::string& stopped) {
    const Clock::time_point start = Clock::now();
    std::vector<pollfd> fds;
    if (fd >= 0)
        fds.push_back({fd, events, 0});
    const std::size_t first = fds.size();
    if (watch)
        for (const int w : watch->WakeFds())
            fds.push_back({w, POLLIN, 0});
    const bool lookNowAndThen = watch && fds.size() == first;
    for (;;) {
        int timeout = -1;
        if (limitMs >= 0) {
            const int spent = MsSince(start);
            if (spent >= limitMs)
                return TAwait::TimedOut;
            timeout = limitMs - spent;
        }
        if (lookNowAndThen && (timeout < 0 || timeout > TPrinterWatch::CheckMs))
            timeout = TPrinterWatch::CheckMs;
        if (watch && !notice.Given) {
            const int due = TPrinterWatch::NoticeMs - MsSince(notice.Since);
            if (due <= 0) {
                notice.Given = true;
                watch->Waiting(notice.Awaited);
                continue;
            }
            if (timeout < 0 || timeout > due)
                timeout = due;
        }
        const int n = ::poll(fds.data(), fds.size(), timeout);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return TAwait::Failed;
        }
        bool woken = false;
        for (std::size_t i = first; i < fds.size(); ++i)
            woken = woken || fds[i].revents != 0;
        if (woken || (lookNowAndThen && n == 0)) {
            stopped = watch->Check(woken);
            if (!stopped.empty())
                return TAwait::Stopped;
        }
        if (first > 0 && fds[0].revents != 0)
            return TAwait::Ready;
    }
}

bool IsFifo(const std::string& name) {
    struct stat st {};
    return FileSystem().Stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

// 1 to 3 for a port name, letter case aside; 0 for any other name.
int PortNumber(std::string_view name) {
    if (name.size() != 4 || name[3] < '1' || name[3] > '3')
        return 0;
    for (std::size_t i = 0; i < 3; ++i)
        if ((name[i] | 0x20) != "lpt"[i])
            return 0;
    return name[3] - '0';
}

// The destination of name; command is set when it is a command line, which
// only the setting of a port can be: "-o |x" on the command line is a file.
std::string Resolve(std::string_view name, bool& command) {
    command = false;
    const int port = PortNumber(name);
    if (port == 0)
        return std::string(name);
    const std::string digit(1, static_cast<char>('0' + port));
    const char* setting = std::getenv(("TILLWRT_LPT" + digit).c_str());
    if (setting == nullptr || *setting == '\0')
        return "LPT" + digit + ".PRN";
    command = *setting == '|';
    return setting;
}

// The first line of what fd holds, control characters as blanks, blanks at
// either end dropped; empty when it holds nothing readable.
std::string FirstLine(int fd) {
    char buf[MaxQuoted];
    ssize_t n;
    do
        n = ::pread(fd, buf, sizeof buf, 0);
    while (n < 0 && errno == EINTR);
    std::string line;
    for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i) {
        const auto c = static_cast<unsigned char>(buf[i]);
        line += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    line.erase(0, line.find_first_not_of(' '));
    return line;
}

// A temporary file that has no name any more, for the command's standard
// error; -1 with errno set and dir naming where it was tried when none can
// be made.
int UnlinkedTempFile(std::string& dir) {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp && *tmp ? tmp : "/tmp";
    std::string name = dir + "/tillwrt-lpt-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    else if (tmp && *tmp)
        dir += " (TMPDIR)";
    return fd;
}

} // namespace

std::string PrinterDestination(std::string_view name) {
    bool command;
    return Resolve(name, command);
}

bool CommandWords(std::string_view line, std::vector<std::string>& words, std::string& reason) {
    words.clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            const char c = line[i++];
            if (c != '\'' && c != '"') {
                word += c;
                continue;
            }
            const std::size_t close = line.find(c, i);
            if (close == std::string_view::npos) {
                words.clear();
                reason = std::string("the command line has an unbalanced ") + c + " quote";
                return false;
            }
            word.append(line.substr(i, close - i));
            i = close + 1;
        }
        words.push_back(std::move(word));
    }
    if (words.empty()) {
        reason = "the command line is empty";
        return false;
    }
    return true;
}

void TPrinterPort::SetStallLimit(int ms) { StallLimitMs = ms; }

int TPrinterPort::StallLimit() { return StallLimitMs; }

TPrinterPort::~TPrinterPort() {
    if (Child >= 0 || PipeIgnored)
        Finish();
}

int TPrinterPort::Open(std::string_view name) {
    Finish();
    ReasonText.clear();
    CommandName.clear();
    Failed = GaveUp = Noticed = false;
    Limited = true;
    bool command;
    DestinationText = Resolve(name, command);
    if (command)
        return OpenCommand(std::string_view(DestinationText).substr(1));
    const int fd =
        Uninterrupted([&] { return FileSystem().Open(DestinationText, OpenFlags, 0666); });
    if (fd < 0) {
        const int err = errno;
        ReasonText = err == ENXIO && IsFifo(DestinationText)
                         ? "no program reads from this named pipe"
                         : std::strerror(err);
        errno = err;
        return -1;
    }
    IgnorePipeSignal();
    return fd;
}

void TPrinterPort::Adopt(std::string label) {
    Finish();
    DestinationText = std::move(label);
    ReasonText.clear();
    CommandName.clear();
    Failed = GaveUp = Limited = false;
}

int TPrinterPort::OpenCommand(std::string_view line) {
    std::vector<std::string> words;
    if (!CommandWords(line, words, ReasonText) || words[0].empty()) {
        if (ReasonText.empty())
            ReasonText = "the command line is empty";
        errno = EINVAL;
        return -1;
    }
    CommandName = words[0];
    std::string tempDir;
    const int errFd = UnlinkedTempFile(tempDir);
    if (errFd < 0) {
        // The command never ran: naming it as the failure would mislead.
        const int err = errno;
        ReasonText = "cannot make a temporary file in " + tempDir + ": " + std::strerror(err);
        errno = err;
        return -1;
    }
    int pipeFds[2] = {-1, -1};
    int err = ::pipe2(pipeFds, O_CLOEXEC) != 0 ? errno : 0;
    // Only our end waits with poll; the command reads as it always does.
    if (err == 0 && ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK) != 0)
        err = errno;

    pid_t pid = -1;
    if (err == 0) {
        // The pipe's read end becomes the command's input; the duplicates
        // lose O_CLOEXEC, so the command keeps exactly fds 0, 1 and 2.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
        // The command gets SIGPIPE back, which we ignore, and no blocked
        // signals; its own process group lets a command given up be ended
        // with whatever it started.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attr, &set);
        sigaddset(&set, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &set);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETPGROUP);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        err = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    if (pipeFds[0] >= 0)
        ::close(pipeFds[0]);
    if (err != 0) {
        if (pipeFds[1] >= 0)
            ::close(pipeFds[1]);
        ::close(errFd);
        ReasonText = "cannot run " + CommandName + ": " + std::strerror(err);
        errno = err;
        return -1;
    }
    Child = pid;
    // Where the system has no such descriptor the wait for the end looks
    // now and then instead.
    ChildFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ErrorFd = errFd;
    IgnorePipeSignal();
    return pipeFds[1];
}

std::string TPrinterPort::WriteAwaited() const {
    return (CommandName.empty() ? std::string("the destination to take")
                                : CommandName + " to read") +
           " the report";
}

bool TPrinterPort::Write(int fd, const void* buf, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buf);
    for (std::size_t done = 0; done < count;) {
        const ssize_t n = FileSystem().Write(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        const int err = n < 0 ? errno : EIO;
        if (err == EINTR)
            continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            // The limit counts from the last progress.
            if (!WaitFor(fd, POLLOUT, Limited ? StallLimitMs : -1, WriteAwaited()))
                return false;
            continue;
        }
        ReasonText = std::strerror(err);
        errno = err;
        return false;
    }
    return true;
}

bool TPrinterPort::WaitFor(int fd, short events, int limitMs, const std::string& awaited) {
    std::string stopped;
    int err = 0;
    switch (Await(fd, events, limitMs, Watch, {Clock::now(), awaited, Noticed}, stopped)) {
    case TAwait::Ready:
        return true;
    case TAwait::TimedOut:
        err = ETIMEDOUT;
        ReasonText = "gave up after " + Duration(limitMs) + " waiting for " + awaited;
        break;
    case TAwait::Stopped:
        err = ECANCELED;
        ReasonText = stopped + " while waiting for " + awaited;
        break;
    case TAwait::Failed:
        err = errno;
        ReasonText = "cannot wait for " + awaited + ": " + std::strerror(err);
        break;
    }
    GaveUp = Failed = true;
    errno = err;
    return false;
}

int TPrinterPort::AwaitExit(int& status) {
    const std::string awaited = CommandName + " to end";
    const Clock::time_point start = Clock::now();
    for (;;) {
        const pid_t done = Uninterrupted([&] { return ::waitpid(Child, &status, WNOHANG); });
        if (done == Child)
            return 1;
        if (done < 0) {
            ReasonText = "cannot wait for " + CommandName + ": " + std::strerror(errno);
            return -1;
        }
        int limit = -1;
        if (Limited && StallLimitMs >= 0) {
            limit = StallLimitMs - MsSince(start);
            if (limit <= 0) {
                ReasonText = "gave up after " + Duration(StallLimitMs) + " waiting for " + awaited;
                return 0;
            }
        }
        if (ChildFd < 0 && (limit < 0 || limit > ExitLookMs))
            limit = ExitLookMs;
        std::string stopped;
        switch (Await(ChildFd, POLLIN, limit, Watch, {start, awaited, Noticed}, stopped)) {
        case TAwait::Stopped:
            ReasonText = stopped + " while waiting for " + awaited;
            return 0;
        case TAwait::Failed:
            ReasonText = "cannot wait for " + awaited + ": " + std::strerror(errno);
            return 0;
        default:
            break;
        }
    }
}

void TPrinterPort::EndCommand() {
    ::kill(-Child, SIGTERM);
    const Clock::time_point start = Clock::now();
    int status;
    for (;;) {
        const pid_t done = Uninterrupted([&] { return ::waitpid(Child, &status, WNOHANG); });
        if (done != 0)
            break;
        const int left = EndGraceMs - MsSince(start);
        if (left <= 0) {
            ::kill(-Child, SIGKILL);
            Uninterrupted([&] { return ::waitpid(Child, &status, 0); });
            break;
        }
        std::string unused;
        bool given = true;
        Await(ChildFd, POLLIN, ChildFd < 0 ? std::min(left, ExitLookMs) : left, nullptr,
              {start, unused, given}, unused);
    }
    // What it started may outlive it in the group.
    ::kill(-Child, SIGKILL);
}

void TPrinterPort::IgnorePipeSignal() {
    if (PipeIgnored)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    PipeIgnored = ::sigaction(SIGPIPE, &ignore, &OldPipeAction) == 0;
}

void TPrinterPort::RestorePipeSignal() {
    if (PipeIgnored)
        ::sigaction(SIGPIPE, &OldPipeAction, nullptr);
    PipeIgnored = false;
}

bool TPrinterPort::Finish() {
    if (Child < 0) {
        RestorePipeSignal();
        return !Failed;
    }
    int status = 0;
    const int exited = GaveUp ? 0 : AwaitExit(status);
    if (exited == 0)
        EndCommand();
    Child = -1;
    if (ChildFd >= 0)
        ::close(ChildFd);
    ChildFd = -1;
    RestorePipeSignal();
    const std::string said = FirstLine(ErrorFd);
    ::close(ErrorFd);
    ErrorFd = -1;

    // A command given up or lost keeps the reason already given.
    if (exited == 1) {
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            ReasonText = CommandName + " ended with exit status " +
                         std::to_string(WEXITSTATUS(status)) + (said.empty() ? "" : ": " + said);
        else if (WIFSIGNALED(status))
            ReasonText = CommandName + " was ended by signal " + std::to_string(WTERMSIG(status));
        else
            return true;
    }
    Failed = true;
    return false;
}
