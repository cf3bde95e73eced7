#pragma once

// A file system whose calls fail or stop where a test says.
#include "dos/files.h"

#include <cerrno>
#include <string>
#include <unistd.h>

// The real file system, with one of its calls made to fail, or the process
// stopped dead there as a machine that loses its power.
struct TFaultFileSystem : TFileSystem {
    enum TMode { Count, FailOnce, FailFromThen, StopDead };
    TMode Mode = Count;
    int Target = 0;   // the call, counted from 1, that fails or stops
    int Calls = 0;    // calls that may fail: all but Close
    int AllCalls = 0; // every call, for stopping dead

    bool Fault() {
        ++Calls;
        const bool hit =
            (Mode == FailOnce && Calls == Target) || (Mode == FailFromThen && Calls >= Target);
        if (hit)
            errno = EIO;
        return hit;
    }
    void MaybeStop() {
        if (Mode == StopDead && ++AllCalls == Target)
            _exit(0);
    }

    int Open(const std::string& name, int flags, mode_t mode) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Open(name, flags, mode);
    }
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Write(fd, buf, count);
    }
    int Truncate(int fd, off_t length) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Truncate(fd, length);
    }
    int Fsync(int fd) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Fsync(fd);
    }
    int Close(int fd) override {
        MaybeStop();
        return TFileSystem::Close(fd);
    }
    int Link(const std::string& from, const std::string& to) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Link(from, to);
    }
    int Rename(const std::string& from, const std::string& to) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Rename(from, to);
    }
    int Unlink(const std::string& name) override {
        MaybeStop();
        return Fault() ? -1 : TFileSystem::Unlink(name);
    }
};

struct TFileSystemGuard {
    explicit TFileSystemGuard(TFileSystem* fs) { SetFileSystem(fs); }
    ~TFileSystemGuard() { SetFileSystem(nullptr); }
};
