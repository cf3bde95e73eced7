#pragma once

#include "streams/dos_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A file stream with a buffer of bufSize bytes: small reads are served from a block
// read ahead, small writes gather until the buffer is full, a seek elsewhere or a
// read, or until Flush or destruction. A request of at least bufSize bytes goes to the
// file directly; bufSize 0 makes the stream unbuffered.
class TBufStream : public TDosStream {
public:
    TBufStream(const std::string& name, std::uint16_t mode, std::size_t bufSize);
    // A stream on an open descriptor it takes over (see TDosStream), its
    // position 0 being where the descriptor stands.
    TBufStream(int handle, std::size_t bufSize);
    // Writes what is still buffered; see TStream about failures reported here.
    ~TBufStream() override;

protected:
    void DoRead(void* buf, std::size_t count) override;
    void DoWrite(const void* buf, std::size_t count) override;
    std::int64_t DoGetPos() override;
    std::int64_t DoGetSize() override;
    void DoSeek(std::int64_t pos) override;
    void DoTruncate() override;
    void DoFlush() override;

private:
    // Writes pending bytes and empties the buffer; the position stays where it was.
    void FlushBuffer();
    // Moves the file's own position to pos unless it is known to be there.
    void SeekHandle(std::int64_t pos);

    // Written before it is read, so never cleared.
    std::unique_ptr<std::uint8_t[]> Buffer;
    std::size_t BufSize = 0;
    std::int64_t BufPos = 0;     // file offset of Buffer[0]
    std::size_t BufPtr = 0;      // the stream's position, relative to BufPos
    std::size_t BufEnd = 0;      // bytes of Buffer in use
    bool Dirty = false;          // Buffer[0, BufEnd) waits to be written; BufPtr == BufEnd
    std::int64_t HandlePos = -1; // the file's own position, -1 when unknown
};
