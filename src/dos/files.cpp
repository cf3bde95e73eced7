/*
 * Thin wrappers pass each file-changing call to the system, and helpers build whole operations on
 * top of them. The wrappers are reached through one shared pointer, which starts at the real file
 * system and can be swapped. WriteAll, SyncDir and CopyFile fetch it at call time, so a
 * replacement affects them at once.
 */
#include "dos/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int TFileSystem::Open(const std::string& name, int flags, mode_t mode) {
    int fd;
    // A signal can interrupt the open before any descriptor exists, so trying again leaks nothing.
    do
        fd = ::open(name.c_str(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t TFileSystem::Write(int fd, const void* buf, std::size_t count) {
    return ::write(fd, buf, count);
}

int TFileSystem::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int TFileSystem::Fsync(int fd) { return ::fsync(fd); }

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit a
// newer file with the same number.
int TFileSystem::Close(int fd) { return ::close(fd); }

int TFileSystem::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int TFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int TFileSystem::Unlink(const std::string& name) { return ::unlink(name.c_str()); }

namespace {

TFileSystem RealFileSystem;
TFileSystem* Current = &RealFileSystem;

} // namespace

TFileSystem& FileSystem() { return *Current; }

TFileSystem* SetFileSystem(TFileSystem* fs) {
    // The real one is reported as nullptr, so handing the result back to SetFileSystem restores
    // the earlier state.
    TFileSystem* old = Current == &RealFileSystem ? nullptr : Current;
    Current = fs ? fs : &RealFileSystem;
    return old;
}

bool WriteAll(int fd, const void* buf, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buf);
    for (std::size_t done = 0; done < count;) {
        const ssize_t n = FileSystem().Write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so an old value is cleared here.
            if (n == 0)
                errno = 0;
            return false;
        }
        // With count 10 and a first write of 4, the next one starts at byte 4 and asks for 6.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncDir(const std::string& dir) {
    TFileSystem& fs = FileSystem();
    const int fd = fs.Open(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = fs.Fsync(fd) == 0;
    fs.Close(fd);
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
    TFileSystem& fs = FileSystem();
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // O_EXCL makes an existing target fail here, before the Unlink below could remove it.
    const int out = fs.Open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(out, buf.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // The call stands left of ok so that it runs even after a failed copy; the same holds for
    // Close, which must release the descriptor.
    ok = fs.Fsync(out) == 0 && ok;
    ok = fs.Close(out) == 0 && ok;
    if (!ok)
        fs.Unlink(to);
    return ok;
}

bool IsReadOnlyFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}
