#pragma once

#include <string_view>

struct termios;

// Puts the terminal back as the shell had it however the program ends: a
// signal whose default action ends the process (SIGSEGV, SIGABRT, SIGQUIT,
// SIGPIPE, SIGUSR1, SIGALRM, the real-time signals and the rest),
// std::terminate or exit while the screen is still set up. It writes the sequences that undo
// the screen set-up and restores the saved terminal modes, using only calls
// that are safe in a signal handler, then lets the signal or the terminate
// handler that was there before carry on. An orderly shutdown destroys the
// object, which takes the handlers away again. One may exist at a time.
class TTerminalRestore {
public:
    // modes may be null when the input is no terminal.
    TTerminalRestore(int ttyFd, int outFd, const termios* modes, std::string_view resetSequence);
    ~TTerminalRestore();
    TTerminalRestore(const TTerminalRestore&) = delete;
    TTerminalRestore& operator=(const TTerminalRestore&) = delete;

    // Restores the terminal now, once; later calls and calls after the
    // object is gone do nothing. Safe in a signal handler.
    static void Restore();
};
