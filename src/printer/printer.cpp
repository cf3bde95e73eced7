#include "printer/printer.h"

#include "printer/wait.h"
#include "streams/registry.h"
#include "ui/core/driver.h"
#include "ui/core/keys.h"
#include "ui/program/program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Not the bytes but the system calls depend on it: a year's journal is a
// megabyte or two, which a small buffer would write in thousands of calls.
constexpr std::size_t PrinterBufSize = 64 * 1024;
constexpr std::uint16_t otPrinter = 9001;
// Long enough for the driver to tell a lone Esc from the start of a key.
constexpr int EscWaitMs = 60;

TObject* BuildNothing(TStream&) { return nullptr; }

// A line of MaxLine characters or nearly as many loses its line end, or
// part of it, as the line is cut at MaxLine whole.
constexpr std::size_t LineEndAfter(std::size_t length) {
    return std::min<std::size_t>(2, MaxLine - length);
}

} // namespace

// Hears the user while the report waits for its destination, through the
// driver's own input and signal pipe: what it does not act on is dropped,
// as keys typed at a busy program are.
class TPrinter::TWatch final : public TPrinterWatch {
public:
    bool HungUp = false;
    int Signal = 0; // as TProgramHangup has it

    std::vector<int> WakeFds() override {
        TDriver* d = GetDriver();
        return d ? d->WakeFds() : std::vector<int>{};
    }

    std::string Check(bool woken) override {
        TDriver* d = GetDriver();
        if (!d)
            return {};
        TDriverInput in;
        int timeoutMs = woken ? EscWaitMs : 0;
        while (d->WaitInput(in, timeoutMs)) {
            timeoutMs = 0;
            switch (in.Kind) {
            case TDriverInput::Key:
                if (in.KeyCode == kbEsc)
                    return "stopped with Esc";
                break;
            case TDriverInput::Interrupt:
                return "stopped with Ctrl-C";
            case TDriverInput::Hangup:
                HungUp = true;
                Signal = in.Signal;
                return "the program was told to end";
            case TDriverInput::Resize:
                if (Application) {
                    Application->Resized();
                    Application->Flush();
                }
                break;
            default:
                break;
            }
        }
        return {};
    }

    // The way out comes first: a long command name may not fit.
    void Waiting(const std::string& awaited) override {
        WaitNote("Esc stops printing.\r\x03Waiting for " + awaited + ".");
    }
};

const TStreamRec RPrinter{otPrinter, BuildNothing, "TPrinter"};

bool RegisterPrinter() { return RegisterTypeOnce(RPrinter); }

TPrinter::TPrinter(std::string_view fileName) : TPrinter(new TPrinterPort, fileName) {}

// The port is opened before the stream, which takes over its descriptor.
TPrinter::TPrinter(TPrinterPort* port, std::string_view fileName)
    : TPrinter(port, port->Open(fileName)) {
    if (Status != stOk)
        Reason = Port->Reason();
    else if (GetDriver()) {
        Watch = std::make_unique<TWatch>();
        Port->SetWatch(Watch.get());
    }
}

TPrinter::TPrinter(TPrinterPort* port, int handle)
    : TBufStream(handle, 0), Block(PrinterBufSize + MaxLine + 2), Port(port),
      Label(Port->Destination()), Opened(Status == stOk) {}

TPrinter::TPrinter(int handle, std::string label)
    : TBufStream(handle, 0), Block(PrinterBufSize + MaxLine + 2),
      Port(std::make_unique<TPrinterPort>()), Label(std::move(label)), Opened(Status == stOk) {
    if (Status != stOk)
        Reason = std::strerror(ErrorInfo);
    Port->Adopt(Label);
}

TPrinter::~TPrinter() { Finish(); }

void TPrinter::WriteHandle(const void* buf, std::size_t count) {
    if (Port->Write(GetHandle(), buf, count))
        return;
    const int err = errno;
    Reason = Port->Reason();
    Error(stWriteError, err);
}

void TPrinter::WriteBlock(std::size_t count) {
    if (count > 0)
        TBufStream::DoWrite(Block.data(), count);
}

// As a buffered stream does it: a full block is written when more bytes
// come, so that a failure stops the same line as it would there.
void TPrinter::DoWrite(const void* buf, std::size_t count) {
    const auto* in = static_cast<const char*>(buf);
    while (count > 0 && Status == stOk) {
        if (BlockEnd == PrinterBufSize) {
            WriteBlock(PrinterBufSize);
            BlockEnd = 0;
            continue;
        }
        const std::size_t n = std::min(PrinterBufSize - BlockEnd, count);
        std::memcpy(Block.data() + BlockEnd, in, n);
        BlockEnd += n;
        in += n;
        count -= n;
    }
}

void TPrinter::DoFlush() {
    WriteBlock(BlockEnd);
    BlockEnd = 0;
    if (Status == stOk)
        TBufStream::DoFlush();
}

std::int64_t TPrinter::DoGetPos() {
    return TBufStream::DoGetPos() + static_cast<std::int64_t>(BlockEnd);
}

char* TPrinter::BeginLine() {
    if (PageFull())
        Heading();
    return Block.data() + BlockEnd;
}

void TPrinter::Take(std::size_t count) {
    if (Status != stOk)
        return;
    BlockEnd += count;
    if (BlockEnd <= PrinterBufSize)
        return;
    // A line past the block: the block goes out and the rest of the line
    // begins the next one.
    WriteBlock(PrinterBufSize);
    BlockEnd -= PrinterBufSize;
    std::memmove(Block.data(), Block.data() + PrinterBufSize, BlockEnd);
}

bool TPrinter::Close() {
    const bool closed = Finish();
    if (Watch && Watch->HungUp) {
        // Once: a later call only repeats the answer.
        Watch->HungUp = false;
        throw TProgramHangup{Watch->Signal};
    }
    return closed;
}

bool TPrinter::Finish() {
    if (Closed)
        return CloseResult;
    Closed = true;
    if (Status == stOk)
        Flush();
    if (Status != stOk && Reason.empty())
        Reason = std::strerror(ErrorInfo);
    // The command reads to the end of its input only once the pipe is closed.
    if (!CloseHandle() && Reason.empty())
        Reason = std::strerror(errno);
    // A command that failed says more than the broken pipe it left behind.
    if (Opened && !Port->Finish())
        Reason = Port->Reason();
    CloseResult = Reason.empty();
    return CloseResult;
}

bool TPrinter::PageFull() const {
    return PrntLineCount == 0 || PrntLineCount > PrntPageLength - PrntBottomMargin;
}

void TPrinter::Put(std::string_view text) {
    if (Status != stOk)
        return;
    // Most of what is put fits the block as it is: a line end, a header.
    if (text.size() <= PrinterBufSize - BlockEnd) {
        std::memcpy(Block.data() + BlockEnd, text.data(), text.size());
        BlockEnd += text.size();
        return;
    }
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
    TPrintLine line(*this);
    line.Append(s);
    Print(line);
}

void TPrinter::Print(TPrintLine& line) {
    line.Text[line.Size] = '\r';
    line.Text[line.Size + 1] = '\n';
    Take(line.Size + LineEndAfter(line.Size));
    if (Status == stOk)
        ++PrntLineCount;
}
