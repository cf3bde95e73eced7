/*
 * Carries out the stream operations as system calls on one descriptor, through FileSystem, and
 * turns failures into stream errors that carry errno. Handle is the only state kept here; the
 * position is the descriptor's own, so reads, writes and seeks all move it.
 */
#include "streams/dos_stream.h"

#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TDosStream::TDosStream(const std::string& name, std::uint16_t mode) {
    int flags = 0;
    switch (mode) {
    case stCreate:
        flags = O_RDWR | O_CREAT | O_TRUNC;
        break;
    case stOpenRead:
        flags = O_RDONLY;
        break;
    case stOpenWrite:
        flags = O_WRONLY;
        break;
    case stOpen:
        flags = O_RDWR;
        break;
    default:
        // Handle keeps its -1 on this path, so the destructor has nothing to close.
        TStream::Error(stInitError, EINVAL);
        return;
    }
    Handle = Uninterrupted([&] { return FileSystem().Open(name, flags | O_CLOEXEC, 0666); });
    if (Handle < 0)
        TStream::Error(stInitError, errno);
}

TDosStream::TDosStream(int handle) : Handle(handle) {
    // errno must still be that of the failed open, so no other call may come between the two.
    if (Handle < 0)
        TStream::Error(stInitError, errno);
}

TDosStream::~TDosStream() {
    if (Handle >= 0)
        FileSystem().Close(Handle);
}

bool TDosStream::CloseHandle() {
    if (Handle < 0)
        return true;
    const int rc = FileSystem().Close(Handle);
    // Cleared whatever the result, so that the destructor does not close the same number again,
    // which by then may belong to another file.
    Handle = -1;
    // An interrupted close has closed the descriptor all the same, and what
    // was written stays written: it must not be closed again, nor counted a
    // failure.
    return rc == 0 || errno == EINTR;
}

std::size_t TDosStream::ReadUpTo(void* buf, std::size_t count) {
    auto* bytes = static_cast<char*>(buf);
    std::size_t done = 0;
    // One read may give less than asked: for 100 bytes it may return 60, then 40. If 0 follows the
    // 60, the file has ended and the result is 60.
    while (done < count) {
        const ssize_t n = FileSystem().Read(Handle, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Error(stReadError, errno);
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void TDosStream::DoRead(void* buf, std::size_t count) {
    // A short count with no error means the end of the file. Testing Status keeps an errno
    // reported by ReadUpTo from being replaced by 0.
    if (ReadUpTo(buf, count) < count && Status == stOk)
        Error(stReadError, 0);
}

void TDosStream::DoWrite(const void* buf, std::size_t count) { WriteHandle(buf, count); }

void TDosStream::WriteHandle(const void* buf, std::size_t count) {
    if (!WriteAll(Handle, buf, count))
        Error(stWriteError, errno);
}

std::int64_t TDosStream::DoGetPos() {
    const off_t pos = FileSystem().Seek(Handle, 0, SEEK_CUR);
    if (pos < 0) {
        Error(stError, errno);
        return -1;
    }
    return pos;
}

std::int64_t TDosStream::DoGetSize() {
    struct stat st {};
    if (FileSystem().Fstat(Handle, &st) != 0) {
        Error(stError, errno);
        return -1;
    }
    return st.st_size;
}

void TDosStream::DoSeek(std::int64_t pos) {
    if (FileSystem().Seek(Handle, static_cast<off_t>(pos), SEEK_SET) < 0)
        Error(stError, errno);
}

void TDosStream::DoTruncate() {
    // Named with its class, so that a subclass overriding DoGetPos does not change where the file
    // is cut: at the descriptor's position. A result of -1 has already been reported.
    const std::int64_t pos = TDosStream::DoGetPos();
    if (pos >= 0 &&
        Uninterrupted([&] { return FileSystem().Truncate(Handle, static_cast<off_t>(pos)); }) != 0)
        Error(stWriteError, errno);
}

void TDosStream::DoSync() {
    if (Uninterrupted([&] { return FileSystem().Fsync(Handle); }) != 0)
        Error(stWriteError, errno);
}
