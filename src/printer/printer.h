#pragma once

#include "platform/printer_port.h"
#include "streams/buf_stream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TStreamRec;

inline constexpr int MaxHdrs = 6;
inline constexpr std::string_view FormFeed = "\x0C";
inline constexpr std::string_view LineFeed = "\n";
inline constexpr std::string_view CarriageReturn = "\r";

// The longest line a report prints; the rest of a longer one is dropped.
inline constexpr std::size_t MaxLine = 255;

class TPrinter;

// A line of a report built in place in its printer's buffer and printed
// with no copy: the printer keeps room for the longest line and its line
// end. Making one begins a page when one is due; nothing else is printed
// until it is. What would pass MaxLine is dropped, as printing it would
// drop it.
class TPrintLine {
public:
    explicit TPrintLine(TPrinter& printer);
    TPrintLine(const TPrintLine&) = delete;
    TPrintLine& operator=(const TPrintLine&) = delete;

    std::size_t size() const { return Size; }

    void Append(std::string_view s) {
        const std::size_t n = std::min(s.size(), MaxLine - Size);
        std::memcpy(Text + Size, s.data(), n);
        Size += n;
    }
    void Append(std::size_t count, char c) {
        const std::size_t n = std::min(count, MaxLine - Size);
        std::memset(Text + Size, c, n);
        Size += n;
    }
    // Blanks up to column, counted from 0; none when the line is that long.
    void PadTo(std::size_t column) {
        if (Size < column)
            Append(column - Size, ' ');
    }
    // A line of fixed columns: the blanks of a whole line first, then each
    // column's text put in place over them. What would pass the line's end
    // is dropped.
    void Blanks(std::size_t width) {
        Size = std::min(width, MaxLine);
        std::memset(Text, ' ', Size);
    }
    void Place(std::size_t column, std::string_view s) {
        if (column < Size)
            CopyShort(Text + column, s.data(), std::min(s.size(), Size - column));
    }

private:
    friend class TPrinter;

    // The texts of a line are a few bytes each: moves of 16, 8 or 4 bytes,
    // the last ones overlapping, rather than a string instruction that
    // counts them out.
    static void CopyShort(char* to, const char* from, std::size_t n) {
        for (; n > 16; n -= 16, to += 16, from += 16)
            std::memcpy(to, from, 16);
        if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                to[i] = from[i];
        }
    }

    char* Text; // room for MaxLine characters and the line end
    std::size_t Size = 0;
};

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
    std::int16_t PrntLineCount = 0;
    std::int16_t PrntPageLength = 66;
    std::int16_t PrntBottomMargin = 6;

    // Begins a new page: a form feed unless it is the first, then the headers.
    void Heading();
    // An empty line; on a full page, or at the top of one, the page break only.
    void BlankLine();
    // S as one line, after a page break when one is due.
    void Print(std::string_view s);
    // The same for a line built in place; its line end is put after it.
    void Print(TPrintLine& line);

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
    // The writer keeps the buffer, so that a line can be built in it: the
    // stream below it is unbuffered and takes whole blocks.
    void DoWrite(const void* buf, std::size_t count) override;
    void DoFlush() override;
    std::int64_t DoGetPos() override;

private:
    class TWatch;
    friend class TPrintLine;

    TPrinter(TPrinterPort* port, std::string_view fileName);
    TPrinter(TPrinterPort* port, int handle);

    bool PageFull() const;
    void Put(std::string_view text);
    // Where a line is built: after the page break, at the end of the buffer.
    char* BeginLine();
    // Takes count bytes written at the end of the buffer.
    void Take(std::size_t count);
    void WriteBlock(std::size_t count);
    // Close without the hangup, as the destructor needs it.
    bool Finish();

    // Bytes wait here until a block is full, which is written whole when
    // more bytes come; past it, room for one line built in place.
    std::vector<char> Block;
    std::size_t BlockEnd = 0;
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

inline TPrintLine::TPrintLine(TPrinter& printer) : Text(printer.BeginLine()) {}
