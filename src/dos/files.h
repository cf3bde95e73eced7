#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// The calls through which the program changes files. Everything that
// creates, writes, syncs, links, renames or removes a file goes through the
// file system in place, so that a test can make any one of those calls fail,
// or stop there as a machine that loses its power would. Each call answers as
// its system call does: -1 with errno set on failure.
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
};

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

// A copy of the ordinary file from as the new file to, written and synced;
// false, with to removed again, when any step fails. An existing to is an
// error.
bool CopyFile(const std::string& from, const std::string& to);

// True when name is a file whose owner may not write it: a read-only file,
// as a file manager marks it. The test is on the file's mode, not on the
// caller's rights, so it holds for the system administrator too.
bool IsReadOnlyFile(const std::string& name);
