#pragma once

// A file system whose calls fail or stop where a test says.
#include "platform/files.h"
#include "support/guards.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>

// The real file system, with one of its calls made to fail with Error, or
// the process stopped dead there as a machine that loses its power. A call
// that fails has not happened, except Close, which closes all the same. An
// interruption (EINTR) is given only by the calls that a signal can cut
// short; the others then go through.
struct TFaultFileSystem : TFileSystem {
    enum TMode { Count, FailOnce, FailFromThen, StopDead };
    TMode Mode = Count;
    int Target = 0;   // the call, counted from 1, that fails or stops
    int Error = EIO;  // what a failing call says
    int Calls = 0;    // calls that may fail: every call
    int AllCalls = 0; // every call, for stopping dead
    // Runs before each call (its name given), with the real file system in
    // place: a test acts there while the caller is held at that step.
    std::function<void(int call, const char* name)> Before;

    bool Fault(const char* name, bool interruptible) {
        ++Calls;
        if (Before) {
            TFileSystem* self = SetFileSystem(nullptr);
            Before(Calls, name);
            SetFileSystem(self);
        }
        const bool hit =
            (Mode == FailOnce && Calls == Target) || (Mode == FailFromThen && Calls >= Target);
        if (hit && (interruptible || Error != EINTR)) {
            errno = Error;
            return true;
        }
        return false;
    }
    void MaybeStop() {
        if (Mode == StopDead && ++AllCalls == Target)
            _exit(0);
    }

    int Open(const std::string& name, int flags, mode_t mode) override {
        MaybeStop();
        return Fault("open", true) ? -1 : TFileSystem::Open(name, flags, mode);
    }
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        MaybeStop();
        return Fault("write", true) ? -1 : TFileSystem::Write(fd, buf, count);
    }
    int Truncate(int fd, off_t length) override {
        MaybeStop();
        return Fault("truncate", true) ? -1 : TFileSystem::Truncate(fd, length);
    }
    int Fsync(int fd) override {
        MaybeStop();
        return Fault("fsync", true) ? -1 : TFileSystem::Fsync(fd);
    }
    int Close(int fd) override {
        MaybeStop();
        const bool fail = Fault("close", true);
        const int rc = TFileSystem::Close(fd);
        if (fail)
            errno = Error;
        return fail ? -1 : rc;
    }
    int Link(const std::string& from, const std::string& to) override {
        MaybeStop();
        return Fault("link", false) ? -1 : TFileSystem::Link(from, to);
    }
    int Rename(const std::string& from, const std::string& to) override {
        MaybeStop();
        return Fault("rename", false) ? -1 : TFileSystem::Rename(from, to);
    }
    int Unlink(const std::string& name) override {
        MaybeStop();
        return Fault("unlink", false) ? -1 : TFileSystem::Unlink(name);
    }
    ssize_t Read(int fd, void* buf, std::size_t count) override {
        MaybeStop();
        return Fault("read", true) ? -1 : TFileSystem::Read(fd, buf, count);
    }
    off_t Seek(int fd, off_t offset, int whence) override {
        MaybeStop();
        return Fault("seek", false) ? -1 : TFileSystem::Seek(fd, offset, whence);
    }
    int Stat(const std::string& name, struct stat* st) override {
        MaybeStop();
        return Fault("stat", false) ? -1 : TFileSystem::Stat(name, st);
    }
    int Fstat(int fd, struct stat* st) override {
        MaybeStop();
        return Fault("fstat", false) ? -1 : TFileSystem::Fstat(fd, st);
    }
    int Lock(int fd, int operation) override {
        MaybeStop();
        return Fault("lock", true) ? -1 : TFileSystem::Lock(fd, operation);
    }
    int Fchmod(int fd, mode_t mode) override {
        MaybeStop();
        return Fault("fchmod", false) ? -1 : TFileSystem::Fchmod(fd, mode);
    }
    int Fchown(int fd, uid_t owner, gid_t group) override {
        MaybeStop();
        return Fault("fchown", false) ? -1 : TFileSystem::Fchown(fd, owner, group);
    }
    int Dup(int fd) override {
        MaybeStop();
        return Fault("dup", false) ? -1 : TFileSystem::Dup(fd);
    }
    int Mkdir(const std::string& name, mode_t mode) override {
        MaybeStop();
        return Fault("mkdir", false) ? -1 : TFileSystem::Mkdir(name, mode);
    }
};

// Runs run with each fault a sweep tries over the calls of an operation:
// each error failing each call, once and from then on, under a trace that
// names the case. An interruption (EINTR) fails a call once only: a signal
// cuts one call short, not every call for ever.
template <class F> void SweepFaults(int calls, std::initializer_list<int> errors, F run) {
    for (const int error : errors)
        for (auto mode : {TFaultFileSystem::FailOnce, TFaultFileSystem::FailFromThen})
            for (int target = 1; target <= calls; ++target) {
                if (error == EINTR && mode == TFaultFileSystem::FailFromThen)
                    continue;
                SCOPED_TRACE(testing::Message()
                             << std::strerror(error) << ", mode " << mode << ", call " << target);
                TFaultFileSystem faults;
                faults.Mode = mode;
                faults.Target = target;
                faults.Error = error;
                run(faults);
            }
}
