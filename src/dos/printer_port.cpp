#include "dos/printer_port.h"

#include "dos/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int OpenFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
// The most of the command's standard error that a reason quotes.
constexpr std::size_t MaxQuoted = 200;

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
// error; -1 with errno set when none can be made.
int UnlinkedTempFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/tillwrt-lpt-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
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

TPrinterPort::~TPrinterPort() {
    if (Child >= 0)
        Finish();
}

int TPrinterPort::Open(std::string_view name) {
    if (Child >= 0)
        Finish();
    ReasonText.clear();
    CommandName.clear();
    Failed = false;
    bool command;
    DestinationText = Resolve(name, command);
    if (command)
        return OpenCommand(std::string_view(DestinationText).substr(1));
    const int fd = FileSystem().Open(DestinationText, OpenFlags, 0666);
    if (fd < 0) {
        const int err = errno;
        ReasonText = std::strerror(err);
        errno = err;
    }
    return fd;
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
    int pipeFds[2] = {-1, -1};
    const int errFd = UnlinkedTempFile();
    int err = errFd < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0 ? errno : 0;

    pid_t pid = -1;
    if (err == 0) {
        // The pipe's read end becomes the command's input; the duplicates
        // lose O_CLOEXEC, so the command keeps exactly fds 0, 1 and 2.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
        // The command gets SIGPIPE back, which we ignore, and no blocked signals.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t set;
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attr, &set);
        sigaddset(&set, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &set);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        err = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[0]);
    }
    if (err != 0) {
        if (pipeFds[1] >= 0)
            ::close(pipeFds[1]);
        if (errFd >= 0)
            ::close(errFd);
        ReasonText = "cannot run " + CommandName + ": " + std::strerror(err);
        errno = err;
        return -1;
    }
    Child = pid;
    ErrorFd = errFd;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &OldPipeAction);
    return pipeFds[1];
}

bool TPrinterPort::Finish() {
    if (Child < 0)
        return !Failed;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(Child, &status, 0);
    while (done < 0 && errno == EINTR);
    const int err = errno;
    Child = -1;
    ::sigaction(SIGPIPE, &OldPipeAction, nullptr);
    const std::string said = FirstLine(ErrorFd);
    ::close(ErrorFd);
    ErrorFd = -1;

    if (done < 0)
        ReasonText = "cannot wait for " + CommandName + ": " + std::strerror(err);
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        ReasonText = CommandName + " ended with exit status " +
                     std::to_string(WEXITSTATUS(status)) + (said.empty() ? "" : ": " + said);
    else if (WIFSIGNALED(status))
        ReasonText = CommandName + " was ended by signal " + std::to_string(WTERMSIG(status));
    else
        return true;
    Failed = true;
    return false;
}
