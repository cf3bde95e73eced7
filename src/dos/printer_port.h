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

// One destination opened for a report. A command runs directly, never
// through a shell: its standard input is a pipe from us, its standard output
// goes to /dev/null and its standard error to an unlinked temporary file, so
// that neither can block us or write over the screen. While a command is
// open SIGPIPE is ignored, so that a command that ends early makes our
// writes fail with EPIPE instead of ending the program.
class TPrinterPort {
public:
    TPrinterPort() = default;
    // Calls Finish when the caller did not. The caller must have closed the
    // descriptor first, or a command still reading from it never ends.
    ~TPrinterPort();
    TPrinterPort(const TPrinterPort&) = delete;
    TPrinterPort& operator=(const TPrinterPort&) = delete;

    // Opens the destination of name and returns the descriptor to write the
    // report into, which the caller owns and closes; -1 with errno set and
    // Reason filled when it cannot be opened or the command cannot be
    // started. A command of an earlier Open is finished first.
    int Open(std::string_view name);
    // After the caller closed the descriptor: waits for the command (nothing
    // to do for a file) and returns false with Reason filled when it did not
    // end with status 0. Later calls repeat the answer.
    bool Finish();

    const std::string& Destination() const { return DestinationText; }
    // The system's reason for the last failure: one line, no newline.
    const std::string& Reason() const { return ReasonText; }

private:
    int OpenCommand(std::string_view line);

    std::string DestinationText;
    std::string ReasonText;
    std::string CommandName; // the first word, which names the command in reasons
    pid_t Child = -1;
    int ErrorFd = -1; // the command's standard error
    bool Failed = false;
    struct sigaction OldPipeAction {};
};
