#include "reports/printer/printer.h"

#include "tv/objects/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Not the bytes but the system calls depend on it: a year's journal is a
// megabyte or two, which a small buffer would write in thousands of calls.
constexpr std::size_t PrinterBufSize = 64 * 1024;
constexpr std::size_t MaxLine = 255;
constexpr std::uint16_t otPrinter = 9001;

TObject* BuildNothing(TStream&) { return nullptr; }

} // namespace

const TStreamRec RPrinter{otPrinter, BuildNothing, "TPrinter"};

bool RegisterPrinter() { return RegisterTypeOnce(RPrinter); }

TPrinter::TPrinter(std::string_view fileName) : TPrinter(new TPrinterPort, fileName) {}

// The port is opened before the stream, which takes over its descriptor.
TPrinter::TPrinter(TPrinterPort* port, std::string_view fileName)
    : TBufStream(port->Open(fileName), PrinterBufSize), Port(port), Label(Port->Destination()) {
    if (Status != stOk)
        Reason = Port->Reason();
}

TPrinter::TPrinter(int handle, std::string label)
    : TBufStream(handle, PrinterBufSize), Label(std::move(label)) {
    if (Status != stOk)
        Reason = std::strerror(ErrorInfo);
}

TPrinter::~TPrinter() { Close(); }

bool TPrinter::Close() {
    if (Closed)
        return CloseResult;
    Closed = true;
    const bool opened = Reason.empty();
    if (Status == stOk)
        Flush();
    if (Status != stOk && opened)
        Reason = std::strerror(ErrorInfo);
    // The command reads to the end of its input only once the pipe is closed.
    if (!CloseHandle() && Reason.empty())
        Reason = std::strerror(errno);
    // A command that failed says more than the broken pipe it left behind.
    if (Port && opened && !Port->Finish())
        Reason = Port->Reason();
    CloseResult = Reason.empty();
    return CloseResult;
}

bool TPrinter::PageFull() const {
    return PrntLineCount == 0 || PrntLineCount > PrntPageLength - PrntBottomMargin;
}

void TPrinter::Put(std::string_view text) {
    if (Status == stOk)
        Write(text.data(), text.size());
}

void TPrinter::Heading() {
    if (Status != stOk)
        return;
    if (PrntPageCount > 0) {
        Put(FormFeed);
        if (Status != stOk)
            return;
    }
    ++PrntPageCount;
    PrntLineCount = 0;
    for (const std::string& h : Header) {
        if (h.empty())
            continue;
        Put(h);
        Put("\r\n");
        if (Status != stOk)
            return;
        ++PrntLineCount;
    }
}

void TPrinter::BlankLine() {
    if (Status != stOk)
        return;
    if (PageFull()) {
        Heading();
        return;
    }
    Put("\r\n");
    if (Status == stOk)
        ++PrntLineCount;
}

void TPrinter::Print(std::string_view s) {
    if (PageFull())
        Heading();
    PrntLine.assign(s.substr(0, MaxLine));
    PrntLine.append("\r\n", std::min<std::size_t>(2, MaxLine - PrntLine.size()));
    Put(PrntLine);
    if (Status == stOk)
        ++PrntLineCount;
}
