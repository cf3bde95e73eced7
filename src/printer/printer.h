#pragma once

#include "platform/printer_port.h"
#include "streams/buf_stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct TStreamRec;

inline constexpr int MaxHdrs = 6;
inline constexpr std::string_view FormFeed = "\x0C";
inline constexpr std::string_view LineFeed = "\n";
inline constexpr std::string_view CarriageReturn = "\r";

// The writer of a report: a buffered stream to a printer destination that
// ends every line with CR LF, counts the lines of the page and begins each
// page with the non-empty header lines, the pages after the first with a
// form feed. A page holds at most 61 lines, header lines included.
//
// A destination that cannot be opened, and a write that fails, leave Status
// non-zero; the writer then writes nothing more, and Close tells why.
//
// While the program's terminal is up, a destination that holds the report
// up is watched: Esc (or Ctrl-C) gives the report up, a resize lays the
// screen out again, and SIGTERM or SIGHUP gives it up and ends the program
// from Close.
class TPrinter : public TBufStream {
public:
    // Opens a port (LPT1 to LPT3) or a file; see TPrinterPort.
    explicit TPrinter(std::string_view fileName);
    // Writes into an open descriptor it takes over, such as the standard
    // output; label names it in messages.
    TPrinter(int handle, std::string label);
    // Closes the destination when Close did not.
    ~TPrinter() override;

    std::array<std::string, MaxHdrs> Header; // entries 1 to 6; an empty one is skipped
    std::int16_t PrntPageCount = 0;
    std::string PrntLine;
    std::int16_t PrntLineCount = 0;
    std::int16_t PrntPageLength = 66;
    std::int16_t PrntBottomMargin = 6;

    // Begins a new page: a form feed unless it is the first, then the headers.
    void Heading();
    // An empty line; on a full page, or at the top of one, the page break only.
    void BlankLine();
    // S as one line, after a page break when one is due.
    void Print(std::string_view s);

    // Writes what is buffered, closes the destination and waits for its
    // command. False when the open, a write or the command failed; Failure
    // then gives the system's reason. A second call only repeats the answer.
    // The first call throws TProgramHangup, once all is closed, when SIGTERM
    // or SIGHUP came or the terminal went away while the report waited.
    bool Close();
    const std::string& Destination() const { return Label; }
    const std::string& Failure() const { return Reason; }

protected:
    // Through the port, which waits on a destination that is slow to take it.
    void WriteHandle(const void* buf, std::size_t count) override;

private:
    class TWatch;

    TPrinter(TPrinterPort* port, std::string_view fileName);
    TPrinter(TPrinterPort* port, int handle);

    bool PageFull() const;
    void Put(std::string_view text);
    // Close without the hangup, as the destructor needs it.
    bool Finish();

    std::unique_ptr<TWatch> Watch; // outlives the port that points to it
    std::unique_ptr<TPrinterPort> Port;
    std::string Label;
    std::string Reason;
    bool Opened = false;
    bool Closed = false;
    bool CloseResult = true;
};

// Registers the writer's type number, which no stream ever holds.
bool RegisterPrinter();
extern const TStreamRec RPrinter;
