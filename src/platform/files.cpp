/*
 * Puts the system's file calls behind a TFileSystem object that SetFileSystem can replace, and
 * builds larger steps on it: whole writes, directory syncs, copies, nested directories and bounded
 * reads. Most helpers reach the system through FileSystem(), but the lstat, memfd_create, fcntl
 * and pread calls in them go to it directly. Failure is reported by the return value with the
 * reason in errno, so cleanup calls are wrapped in saving and restoring errno.
 */
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int TFileSystem::Open(const std::string& name, int flags, mode_t mode) {
    int fd;
    // A signal can interrupt an open that waits; it is then simply tried again.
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

int TFileSystem::Close(int fd) { return ::close(fd); }

int TFileSystem::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int TFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int TFileSystem::Unlink(const std::string& name) { return ::unlink(name.c_str()); }

ssize_t TFileSystem::Read(int fd, void* buf, std::size_t count) { return ::read(fd, buf, count); }

off_t TFileSystem::Seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

int TFileSystem::Stat(const std::string& name, struct stat* st) { return ::stat(name.c_str(), st); }

int TFileSystem::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }

int TFileSystem::Lock(int fd, int operation) { return ::flock(fd, operation); }

int TFileSystem::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int TFileSystem::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

// Unlike plain dup, this sets close-on-exec on the copy, so a program started later doesn't
// inherit it.
int TFileSystem::Dup(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

int TFileSystem::Mkdir(const std::string& name, mode_t mode) { return ::mkdir(name.c_str(), mode); }

namespace {

TFileSystem RealFileSystem;
TFileSystem* Current = &RealFileSystem;

} // namespace

TFileSystem& FileSystem() { return *Current; }

// Returns null when the real file system was in force, and null passed in selects it, so handing
// the result back restores the earlier state. Only the pointer is kept: fs must live as long as it
// is set.
TFileSystem* SetFileSystem(TFileSystem* fs) {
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
            // A write of nothing sets no errno; clearing it keeps an old error from being reported
            // as the cause.
            if (n == 0)
                errno = 0;
            return false;
        }
        // The system may take fewer bytes than asked, so the next round goes on from there.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// On POSIX systems a new or renamed entry is sure to survive a crash only once its directory is
// synced too. An empty dir means the current one.
bool SyncDir(const std::string& dir) {
    TFileSystem& fs = FileSystem();
    const int fd = Uninterrupted(
        [&] { return fs.Open(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    if (fd < 0)
        return false;
    const bool ok = Uninterrupted([&] { return fs.Fsync(fd); }) == 0;
    const int error = errno;
    fs.Close(fd);
    errno = error;
    return ok;
}

bool CopyFile(int from, const std::string& to, mode_t mode) {
    TFileSystem& fs = FileSystem();
    // The copy starts at the beginning wherever from stood, and leaves its position moved.
    if (fs.Seek(from, 0, SEEK_SET) != 0)
        return false;
    // Made private first: the copy takes the file's own mode once it exists.
    const int out = Uninterrupted(
        [&] { return fs.Open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); });
    if (out < 0)
        return false;
    // Set-user-ID, set-group-ID and sticky bits aren't carried over. A refusal with EPERM is
    // accepted, and the copy then stays at 0600.
    bool ok = Uninterrupted([&] { return fs.Fchmod(out, mode & 0777); }) == 0 || errno == EPERM;
    std::vector<char> buf(64 * 1024);
    while (ok) {
        const ssize_t n = Uninterrupted([&] { return fs.Read(from, buf.data(), buf.size()); });
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(out, buf.data(), static_cast<std::size_t>(n));
    }
    ok = ok && Uninterrupted([&] { return fs.Fsync(out); }) == 0;
    int error = errno;
    // The data is on the disk once synced; what close says of it then adds nothing.
    if (fs.Close(out) != 0 && ok && errno != EINTR) {
        ok = false;
        error = errno;
    }
    // O_EXCL made sure that this call created the file, so removing a partial copy can't delete
    // one that was there before.
    if (!ok)
        fs.Unlink(to);
    errno = error;
    return ok;
}

bool IsReadOnlyFile(const std::string& name) {
    struct stat st {};
    // Looks at the name itself without following it, so a symbolic link is never read-only here,
    // and neither is a missing file.
    return ::lstat(name.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a file";
}

bool MemoryFile(int& writer, int& reader) {
    writer = ::memfd_create("tillwrt-report", MFD_CLOEXEC);
    // Both descriptors share one file position, so after writing, a plain read would start at the
    // end; ReadFromStart gives its own offsets instead.
    reader = writer < 0 ? -1 : ::fcntl(writer, F_DUPFD_CLOEXEC, 0);
    if (reader >= 0)
        return true;
    const int err = errno;
    if (writer >= 0)
        FileSystem().Close(writer);
    writer = -1;
    errno = err;
    return false;
}

bool ReadFromStart(int fd, std::string& out) {
    out.clear();
    struct stat st {};
    // The size only saves reallocations; the loop below reads until the end, whatever it says.
    if (FileSystem().Fstat(fd, &st) == 0 && st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = Uninterrupted([&] { return ::pread(fd, buf, sizeof buf, at); });
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

bool MakeDirs(const std::string& dir, mode_t mode) {
    std::string path = dir;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return true;
    TFileSystem& fs = FileSystem();
    struct stat st {};
    if (fs.Stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT)
        return false;
    // Only the missing parts are made, from the top down: what exists is
    // never touched, so its mode stays as its owner set it.
    const std::size_t slash = path.rfind('/');
    // For a/b/c with only a present, the inner call finds a and makes a/b, then this one makes
    // a/b/c. The test for slash > 0 ends the recursion below the root.
    if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash), mode))
        return false;
    if (fs.Mkdir(path, mode) == 0)
        return true;
    // Another program may have made it at the same moment.
    if (errno == EEXIST && fs.Stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
    }
    return false;
}

bool ReadSmallFile(const std::string& name, std::size_t limit, std::string& out) {
    out.clear();
    TFileSystem& fs = FileSystem();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type check below then
    // refuses it.
    const int fd = fs.Open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = fs.Fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ok = false;
    }
    char buf[4096];
    while (ok) {
        const ssize_t n = Uninterrupted([&] { return fs.Read(fd, buf, sizeof buf); });
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
        // A file of exactly limit bytes passes; one byte more fails with EFBIG, and out is
        // emptied.
        if (out.size() > limit) {
            errno = EFBIG;
            ok = false;
        }
    }
    const int error = errno;
    fs.Close(fd);
    if (!ok)
        out.clear();
    errno = error;
    return ok;
}
