#include "ui/drivers/signal_pipe.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int SignalCount = sizeof(Signals) / sizeof(Signals[0]);

int WriteFd = -1;
struct sigaction Previous[SignalCount];

void OnSignal(int sig) {
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    // A full pipe already holds enough to wake the reader.
    [[maybe_unused]] const ssize_t n = write(WriteFd, &b, 1);
    errno = saved;
}

} // namespace

TSignalPipe::TSignalPipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    ReadFd = fds[0];
    WriteFd = fds[1];
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // Restarted calls keep unrelated reads and writes simple; the poll for
    // input wakes through the pipe in any case.
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < SignalCount; ++i) {
        sigaction(Signals[i], nullptr, &Previous[i]);
        // A stop signal ignored from the start stays ignored: nobody could
        // continue the program.
        if (Signals[i] == SIGTSTP && Previous[i].sa_handler == SIG_IGN)
            continue;
        sigaction(Signals[i], &sa, nullptr);
        if (Signals[i] == SIGTSTP)
            SuspendCaught = true;
    }
}

TSignalPipe::~TSignalPipe() {
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &Previous[i], nullptr);
    close(ReadFd);
    close(WriteFd);
    WriteFd = -1;
}

TSignalPipe::TCaught TSignalPipe::Take() {
    TCaught caught;
    unsigned char buf[64];
    ssize_t n;
    while ((n = read(ReadFd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == SIGINT)
                caught.Interrupt = true;
            else if (buf[i] == SIGWINCH)
                caught.Resize = true;
            else if (buf[i] == SIGTSTP)
                caught.Suspend = true;
            else if (buf[i] == SIGCONT)
                caught.Continue = true;
            else {
                caught.Hangup = true;
                caught.HangupSignal = buf[i];
            }
        }
    }
    return caught;
}
