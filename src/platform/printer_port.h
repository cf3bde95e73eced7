#pragma once

#include <signal.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Printer ports as this system has them. The ports LPT1, LPT2 and LPT3 (in
// any letter case) are destinations: the file LPTn.PRN in the current
// directory, unless the environment variable TILLWRT_LPTn names another one,
// either a file or device path or, after a '|', a command line that receives
// the report on its standard input. An empty variable counts as unset. Any
// other name is a path.

// The destination a port name stands for, as it is shown to the user in
// messages: "LPT1.PRN", "/dev/usb/lp0", "|lp -d office" (the setting as
// written).
std::string PrinterDestination(std::string_view name);

// The words of a command line. Blanks and tabs separate words; '...' or
// "..." holds blanks inside a word and the quotes are removed; no other
// character is special, so that a command line never means more than the
// words it shows. False with a reason when a quote is unbalanced or there is
// no word.
bool CommandWords(std::string_view line, std::vector<std::string>& words, std::string& reason);

// What a wait for a slow destination listens to besides it, given by the
// layer above: the descriptors that bring word from the user (the terminal,
// the signal pipe), and a check run whenever one of them is readable, or
// every CheckMs when there are none.
class TPrinterWatch {
public:
    static constexpr int CheckMs = 50;
    static constexpr int NoticeMs = 1000;
    virtual ~TPrinterWatch() = default;
    virtual std::vector<int> WakeFds() = 0;
    // Empty to wait on; otherwise why the wait stops, such as "stopped with
    // Esc". woken is false for the look taken now and then.
    virtual std::string Check(bool woken) = 0;
    // Once per destination, when a wait has lasted NoticeMs: what it waits
    // for ("lp to read the report"), for the user to be told.
    virtual void Waiting(const std::string& awaited) = 0;
};

// One destination opened for a report. A command runs directly, never
// through a shell, in a process group of its own: its standard input is a
// pipe from us, its standard output goes to /dev/null and its standard error
// to an unlinked temporary file, so that neither can block us or write over
// the screen. While a destination is open SIGPIPE is ignored, so that a
// command or a named pipe's reader that ends early makes our writes fail
// with EPIPE instead of ending the program.
//
// Nothing waits without a way out: the descriptor is non-blocking and a
// write waits for room with poll, a named pipe without a reader fails at
// once, and a command gets a bounded time to end. A destination that takes
// none of the report for the stall limit, or a command that does not end
// within it once its input is closed, is given up; so is any wait that the
// watch stops. A command given up is ended with its process group.
class TPrinterPort {
public:
    static constexpr int DefaultStallLimitMs = 30000;
    // Tests shorten the limit; a negative one waits for ever.
    static void SetStallLimit(int ms);
    static int StallLimit();

    TPrinterPort() = default;
    // Calls Finish when the caller did not. The caller should have closed
    // the descriptor first, or a command still reading from it is waited for
    // until the stall limit and then ended.
    ~TPrinterPort();
    TPrinterPort(const TPrinterPort&) = delete;
    TPrinterPort& operator=(const TPrinterPort&) = delete;

    // Opens the destination of name and returns the descriptor to write the
    // report into, which the caller owns and closes; -1 with errno set and
    // Reason filled when it cannot be opened or the command cannot be
    // started. A command of an earlier Open is finished first.
    int Open(std::string_view name);
    // Takes a descriptor opened elsewhere (the standard output, a file named
    // on the command line) as the destination, named label in messages. Its
    // writes wait as long as it takes, as a filter's do, and SIGPIPE keeps
    // its action; the caller owns the descriptor.
    void Adopt(std::string label);
    // Writes count bytes into fd, the destination's descriptor, waiting with
    // poll while it takes no more. False with errno set and Reason filled
    // when a write fails or the wait is given up.
    bool Write(int fd, const void* buf, std::size_t count);
    // After the caller closed the descriptor: waits for the command (nothing
    // to do for a file) and returns false with Reason filled when it did not
    // end with status 0, had to be ended, or a wait for the destination was
    // given up. Later calls repeat the answer.
    bool Finish();

    // The watch, which the caller keeps alive while the port is in use;
    // nullptr for none.
    void SetWatch(TPrinterWatch* watch) { Watch = watch; }

    const std::string& Destination() const { return DestinationText; }
    // The system's reason for the last failure: one line, no newline.
    const std::string& Reason() const { return ReasonText; }

private:
    int OpenCommand(std::string_view line);
    // What a write waits for, in reasons: "lp to read the report".
    std::string WriteAwaited() const;
    // Waits for fd to have events within limitMs; false with Reason and
    // errno set when the wait ended otherwise.
    bool WaitFor(int fd, short events, int limitMs, const std::string& awaited);
    // 1 when the command ended (status set), 0 when the wait for it was
    // given up, -1 when it cannot be waited for; Reason says why.
    int AwaitExit(int& status);
    // Ends the command and what it started, and collects its status.
    void EndCommand();
    void IgnorePipeSignal();
    void RestorePipeSignal();

    std::string DestinationText;
    std::string ReasonText;
    std::string CommandName; // the first word, which names the command in reasons
    TPrinterWatch* Watch = nullptr;
    pid_t Child = -1;
    int ChildFd = -1;     // a descriptor of the command's process, readable once it ends
    int ErrorFd = -1;     // the command's standard error
    bool Limited = false; // the stall limit applies
    bool GaveUp = false;  // a wait was given up: the command is ended, not waited for
    bool Noticed = false; // the watch heard of a wait that lasts
    bool Failed = false;
    bool PipeIgnored = false;
    struct sigaction OldPipeAction {};
};
