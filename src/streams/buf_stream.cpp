/*
 * Puts one buffer between a stream's callers and its file, used either for read-ahead or for bytes
 * waiting to be written, never both at once. The stream's position is BufPos + BufPtr, while
 * HandlePos tracks where the file itself stands; the two may differ, and SeekHandle brings the
 * file into place just before a transfer. FlushBuffer is the switch between the two uses, so
 * reads, writes, distant seeks and truncation go through it.
 */
#include "streams/buf_stream.h"

#include <algorithm>
#include <cstring>

TBufStream::TBufStream(const std::string& name, std::uint16_t mode, std::size_t bufSize)
    : TDosStream(name, mode), Buffer(std::make_unique_for_overwrite<std::uint8_t[]>(bufSize)),
      BufSize(bufSize) {
    if (Status == stOk)
        HandlePos = 0;
}

TBufStream::TBufStream(int handle, std::size_t bufSize)
    : TDosStream(handle), Buffer(std::make_unique_for_overwrite<std::uint8_t[]>(bufSize)),
      BufSize(bufSize) {
    // Positions count from where the descriptor stands, so a stream that is
    // only written never seeks: a pipe or a terminal cannot.
    if (Status == stOk)
        HandlePos = 0;
}

// The pending bytes must go out here, while the buffer and the base stream still exist; after an
// error they are dropped.
TBufStream::~TBufStream() {
    if (Status == stOk)
        FlushBuffer();
}

void TBufStream::SeekHandle(std::int64_t pos) {
    if (pos == HandlePos)
        return;
    TDosStream::DoSeek(pos);
    // After a failure the place is unknown, and -1 makes the next call seek afresh.
    HandlePos = Status == stOk ? pos : -1;
}

void TBufStream::FlushBuffer() {
    if (Dirty) {
        SeekHandle(BufPos);
        if (Status == stOk)
            TDosStream::DoWrite(Buffer.get(), BufEnd);
        HandlePos = Status == stOk ? BufPos + static_cast<std::int64_t>(BufEnd) : -1;
        Dirty = false;
    }
    // For written bytes this moves past them all; for read-ahead it moves only past what was
    // consumed. With BufPos 1000, BufPtr 24 and BufEnd 512 it becomes 1024 while the file stands
    // at 1512, so the next transfer seeks back.
    BufPos += static_cast<std::int64_t>(BufPtr);
    BufPtr = BufEnd = 0;
}

void TBufStream::DoRead(void* buf, std::size_t count) {
    if (Dirty)
        FlushBuffer();
    auto* out = static_cast<std::uint8_t*>(buf);
    while (count > 0 && Status == stOk) {
        const std::size_t avail = BufEnd - BufPtr;
        if (avail > 0) {
            const std::size_t n = std::min(avail, count);
            std::memcpy(out, Buffer.get() + BufPtr, n);
            BufPtr += n;
            out += n;
            count -= n;
            continue;
        }
        FlushBuffer(); // empties the read-ahead, keeping the position
        SeekHandle(BufPos);
        if (Status != stOk)
            return;
        // A buffer size of 0 always takes this branch, so the buffered path below never runs with
        // an empty buffer.
        if (count >= BufSize) {
            TDosStream::DoRead(out, count);
            HandlePos = Status == stOk ? BufPos + static_cast<std::int64_t>(count) : -1;
            BufPos += static_cast<std::int64_t>(count);
            return;
        }
        BufEnd = ReadUpTo(Buffer.get(), BufSize);
        HandlePos = Status == stOk ? BufPos + static_cast<std::int64_t>(BufEnd) : -1;
        // Bytes are still wanted here, so reading none means the end of the file and must end the
        // loop as an error.
        if (BufEnd == 0 && Status == stOk)
            Error(stReadError, 0);
    }
}

void TBufStream::DoWrite(const void* buf, std::size_t count) {
    if (!Dirty)
        FlushBuffer(); // drops the read-ahead, keeping the position
    const auto* in = static_cast<const std::uint8_t*>(buf);
    while (count > 0 && Status == stOk) {
        if (count >= BufSize) {
            // A run as long as the buffer goes straight to the file, after what the
            // buffer holds, rather than through it.
            if (BufEnd > 0) {
                FlushBuffer();
                continue;
            }
            SeekHandle(BufPos);
            if (Status == stOk)
                TDosStream::DoWrite(in, count);
            HandlePos = Status == stOk ? BufPos + static_cast<std::int64_t>(count) : -1;
            BufPos += static_cast<std::int64_t>(count);
            return;
        }
        const std::size_t room = BufSize - BufEnd;
        if (room == 0) {
            FlushBuffer();
            continue;
        }
        // With 500 of 512 bytes in use, a write of 100 copies 12, flushes on the next round and
        // leaves 88 waiting.
        const std::size_t n = std::min(room, count);
        std::memcpy(Buffer.get() + BufEnd, in, n);
        BufEnd += n;
        BufPtr = BufEnd;
        Dirty = true;
        in += n;
        count -= n;
    }
}

std::int64_t TBufStream::DoGetPos() { return BufPos + static_cast<std::int64_t>(BufPtr); }

std::int64_t TBufStream::DoGetSize() {
    const std::int64_t fileSize = TDosStream::DoGetSize();
    if (!Dirty || fileSize < 0)
        return fileSize;
    // Waiting bytes may reach past the file's end: a file of 1000 with BufPos 900 and BufEnd 300
    // counts as 1200.
    return std::max(fileSize, BufPos + static_cast<std::int64_t>(BufEnd));
}

void TBufStream::DoSeek(std::int64_t pos) {
    // A seek inside the read-ahead keeps it.
    if (!Dirty && pos >= BufPos && pos <= BufPos + static_cast<std::int64_t>(BufEnd)) {
        BufPtr = static_cast<std::size_t>(pos - BufPos);
        return;
    }
    FlushBuffer();
    // Set after the flush, which itself advances BufPos. The file is not moved until the next
    // transfer.
    BufPos = pos;
}

void TBufStream::DoTruncate() {
    FlushBuffer();
    // Read-ahead may have left the file beyond the stream's position, so it is moved back before
    // the cut.
    SeekHandle(BufPos);
    if (Status == stOk)
        TDosStream::DoTruncate();
}

void TBufStream::DoFlush() { FlushBuffer(); }
