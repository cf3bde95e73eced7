#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The calls through which the program reaches its files. Everything that
// opens, reads, locks, creates, writes, syncs, links, renames or removes a
// file goes through the file system in place, so that a test can make any
// one of those calls fail, or stop there as a machine that loses its power
// would. Each call answers as its system call does: -1 with errno set on
// failure (Lock is flock, Stat follows links).
class TFileSystem {
public:
    virtual ~TFileSystem() = default;

    virtual int Open(const std::string& name, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* buf, std::size_t count);
    virtual int Truncate(int fd, off_t length);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Link(const std::string& from, const std::string& to);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& name);
    virtual ssize_t Read(int fd, void* buf, std::size_t count);
    virtual off_t Seek(int fd, off_t offset, int whence);
    virtual int Stat(const std::string& name, struct stat* st);
    virtual int Fstat(int fd, struct stat* st);
    virtual int Lock(int fd, int operation);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Dup(int fd);
    virtual int Mkdir(const std::string& name, mode_t mode);
};

// Repeats a call of the file system that a signal cut short.
template <class F> auto Uninterrupted(F call) {
    for (;;) {
        const auto rc = call();
        if (!(rc < 0 && errno == EINTR))
            return rc;
    }
}

// Whether two answers of stat name the same file.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a lock failed because the file system keeps no locks at all,
// rather than because another program holds one.
inline bool LocksUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// The file system in place: the real one unless a test put another there.
TFileSystem& FileSystem();
// Puts fs in place (nullptr: the real one again) and returns the one it
// replaces, or nullptr when that was the real one.
TFileSystem* SetFileSystem(TFileSystem* fs);

// Writes all count bytes through the file system in place, going on after
// short writes and interruptions; false with errno set (0 when the file took
// no more bytes) when it cannot.
bool WriteAll(int fd, const void* buf, std::size_t count);

// Makes the entries of a directory (a rename or a new link in it) last
// through a crash. The directory "" is the current one.
bool SyncDir(const std::string& dir);

// A copy of the open file from, read from its start, as the new file to of
// the given mode, written and synced; false, with to removed again, when any
// step fails. An existing to (a link included) is an error.
bool CopyFile(int from, const std::string& to, mode_t mode);

// True when name is a file whose owner may not write it: a read-only file,
// as a file manager marks it. The test is on the file's mode, not on the
// caller's rights, so it holds for the system administrator too. A link is
// not followed: removing it leaves its target alone.
bool IsReadOnlyFile(const std::string& name);

// What a file of this mode is, as a message names it: "a directory", "a
// FIFO", "a device", "a socket" or "a file".
std::string FileKind(mode_t mode);

// A file that lives in memory only and has no name: a descriptor that
// writes it and one of its own that reads it back, either closed without
// the other; false with errno set when none can be made.
bool MemoryFile(int& writer, int& reader);

// Everything fd holds, read from its start into out; false with errno set
// when it cannot be read.
bool ReadFromStart(int fd, std::string& out);

// The directory dir and any of its parents that are missing, each made with
// mode; true when dir is a directory then. False with errno set (ENOTDIR
// when a part of it is no directory) when one cannot be made.
bool MakeDirs(const std::string& dir, mode_t mode);

// The whole of the regular file name, of at most limit bytes, into out.
// False with errno set when it cannot be opened or read, EFBIG when it is
// longer, and EINVAL when it is no regular file, so that a FIFO or a device
// never blocks the caller.
bool ReadSmallFile(const std::string& name, std::size_t limit, std::string& out);
