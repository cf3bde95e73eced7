#pragma once

#include "streams/stream.h"

#include <cstdint>
#include <string>

// A stream on a file, unbuffered: every Read and Write is a system call.
// Modes: stCreate (a new, empty file; an existing one is emptied), stOpenRead,
// stOpenWrite, stOpen. A file that cannot be opened, or an unknown mode, leaves the
// stream with stInitError and the system's error number in ErrorInfo. Seeking past the
// end is allowed; a write there fills the gap with zeros.
class TDosStream : public TStream {
public:
    TDosStream(const std::string& name, std::uint16_t mode);
    // Takes over an open descriptor, closed with the stream; a negative one
    // (a destination that could not be opened) gives stInitError with errno
    // as ErrorInfo.
    explicit TDosStream(int handle);
    ~TDosStream() override;

    // The open descriptor, -1 when there is none; it stays the stream's.
    int GetHandle() const { return Handle; }

protected:
    void DoRead(void* buf, std::size_t count) override;
    void DoWrite(const void* buf, std::size_t count) override;
    // Puts count bytes into the descriptor, every one of them or an error:
    // each write of the stream, buffered or not, ends here, so a stream
    // whose descriptor must be written otherwise (one that waits on a
    // printer) changes only this.
    virtual void WriteHandle(const void* buf, std::size_t count);
    std::int64_t DoGetPos() override;
    std::int64_t DoGetSize() override;
    void DoSeek(std::int64_t pos) override;
    void DoTruncate() override;
    void DoSync() override;

    // Reads up to count bytes at the file's position and returns how many it got: less
    // than count only at the end of the file or after an error (reported as stReadError).
    std::size_t ReadUpTo(void* buf, std::size_t count);

    // Closes the file before the stream ends, so that whoever reads at its
    // other end sees the end of the data; false with errno set when the
    // close failed. Later writes fail as on a stream that never opened.
    bool CloseHandle();

private:
    int Handle = -1;
};
