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
    };

    TSignalPipe();
    ~TSignalPipe();
    TSignalPipe(const TSignalPipe&) = delete;
    TSignalPipe& operator=(const TSignalPipe&) = delete;

    // The end to poll for reading.
    int Fd() const { return ReadFd; }
    // Empties the pipe and says which signals it held.
    TCaught Take();

private:
    int ReadFd = -1;
};
