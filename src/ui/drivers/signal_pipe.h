#pragma once

// Turns the signals that end or resize the program into bytes on a pipe, so
// that one poll waits for them and for the terminal together (the self-pipe
// trick). The handlers are installed for the life of the object and the
// previous ones put back afterwards; one object may exist at a time.
class TSignalPipe {
public:
    struct TCaught {
        bool Interrupt = false; // SIGINT
        bool Hangup = false;    // SIGTERM or SIGHUP
        int HangupSignal = 0;   // which of the two came last
        bool Resize = false;    // SIGWINCH
        bool Suspend = false;   // SIGTSTP: the user stops the program
        bool Continue = false;  // SIGCONT: it runs again
    };

    TSignalPipe();
    ~TSignalPipe();
    TSignalPipe(const TSignalPipe&) = delete;
    TSignalPipe& operator=(const TSignalPipe&) = delete;

    // The end to poll for reading.
    int Fd() const { return ReadFd; }
    // Whether SIGTSTP is caught: not when the program started with it
    // ignored, as under a shell without job control.
    bool CatchesSuspend() const { return SuspendCaught; }
    // Empties the pipe and says which signals it held.
    TCaught Take();

private:
    int ReadFd = -1;
    bool SuspendCaught = false;
};
