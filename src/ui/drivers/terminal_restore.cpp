#include "ui/drivers/terminal_restore.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <termios.h>
#include <unistd.h>

namespace {

// Every signal whose default action ends the process, but those the signal
// pipe turns into events (SIGINT, SIGTERM, SIGHUP). The real-time signals
// follow from SIGRTMIN, which the C library decides at run time.
constexpr int FixedSignals[] = {
    SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL,    SIGQUIT, SIGTRAP, SIGSYS,  SIGXCPU,
    SIGXFSZ,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr int FixedCount = sizeof(FixedSignals) / sizeof(FixedSignals[0]);
constexpr int FatalCount = FixedCount + 33; // room for SIGRTMIN to SIGRTMAX
int FatalSignals[FatalCount];
int FatalUsed = 0;

// Everything the handlers need, set up before they are installed so that
// they read only plain memory.
std::atomic<bool> Armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int TtyFd = -1;
int OutFd = -1;
bool HaveModes = false;
termios Modes;
char Reset[512];
std::size_t ResetLength = 0;
struct sigaction Previous[FatalCount];

// A signal ignored from the start (SIGPIPE under some shells) is left
// ignored, as the caller wanted.
bool Ours(int i) { return Previous[i].sa_handler != SIG_IGN; }
std::terminate_handler PreviousTerminate = nullptr;
bool ExitHookInstalled = false;

// A handler for a stack overflow needs a stack of its own.
alignas(16) char AltStack[64 * 1024];

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void OnFatal(int sig) {
    TTerminalRestore::Restore();
    // Put back what was there before (the default action, or a sanitizer's
    // report) and let it handle the signal once this handler returns.
    for (int i = 0; i < FatalUsed; ++i)
        if (FatalSignals[i] == sig)
            sigaction(sig, &Previous[i], nullptr);
    raise(sig);
}

void OnTerminate() {
    TTerminalRestore::Restore();
    if (PreviousTerminate)
        PreviousTerminate();
    std::abort();
}

void OnExit() { TTerminalRestore::Restore(); }

} // namespace

TTerminalRestore::TTerminalRestore(int ttyFd, int outFd, const termios* modes,
                                   std::string_view resetSequence) {
    TtyFd = ttyFd;
    OutFd = outFd;
    HaveModes = modes != nullptr;
    if (modes)
        Modes = *modes;
    ResetLength = resetSequence.size() < sizeof Reset ? resetSequence.size() : sizeof Reset;
    std::memcpy(Reset, resetSequence.data(), ResetLength);

    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = AltStack;
        ours.ss_size = sizeof AltStack;
        sigaltstack(&ours, nullptr);
    }
    FatalUsed = 0;
    for (const int sig : FixedSignals)
        FatalSignals[FatalUsed++] = sig;
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && FatalUsed < FatalCount; ++sig)
        FatalSignals[FatalUsed++] = sig;
    struct sigaction sa {};
    sa.sa_handler = OnFatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    for (int i = 0; i < FatalUsed; ++i) {
        sigaction(FatalSignals[i], nullptr, &Previous[i]);
        if (Ours(i))
            sigaction(FatalSignals[i], &sa, nullptr);
    }
    PreviousTerminate = std::set_terminate(OnTerminate);
    if (!ExitHookInstalled)
        ExitHookInstalled = std::atexit(OnExit) == 0;
    Armed = true;
}

TTerminalRestore::~TTerminalRestore() {
    Armed = false;
    std::set_terminate(PreviousTerminate);
    for (int i = 0; i < FatalUsed; ++i)
        if (Ours(i))
            sigaction(FatalSignals[i], &Previous[i], nullptr);
}

void TTerminalRestore::Restore() {
    if (!Armed.exchange(false))
        return;
    WriteAll(OutFd, Reset, ResetLength);
    if (HaveModes)
        tcsetattr(TtyFd, TCSADRAIN, &Modes);
}
