#pragma once

// A disk that fills up, a machine that runs out of memory, syncs watched,
// and a FIFO that a command must not wait on, for the commands' tests.
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The real file system with room for Room more bytes: a write past it
// writes what fits, and the next one fails with ENOSPC, as a full disk does.
struct TFullDisk : TFileSystem {
    std::size_t Room = 0;

    explicit TFullDisk(std::size_t room) : Room(room) {}

    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        if (Room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = TFileSystem::Write(fd, buf, std::min(count, Room));
        if (n > 0)
            Room -= static_cast<std::size_t>(n);
        return n;
    }
};

// Records each file created and each sync, of a file or of a folder; with
// FailFolder a folder's sync fails with EIO.
struct TSyncWatch : TFileSystem {
    std::vector<std::string> Events;
    bool FailFolder = false;
    int Open(const std::string& name, int flags, mode_t mode) override {
        const int fd = TFileSystem::Open(name, flags, mode);
        if (fd >= 0 && (flags & O_CREAT))
            Events.push_back("create " + name);
        return fd;
    }
    int Fsync(int fd) override {
        struct stat st {};
        ::fstat(fd, &st);
        const bool folder = S_ISDIR(st.st_mode);
        Events.emplace_back(folder ? "sync folder" : "sync file");
        if (folder && FailFolder) {
            errno = EIO;
            return -1;
        }
        return TFileSystem::Fsync(fd);
    }
};

// The real file system, whose opening of a file finds no memory left.
struct TNoMemory : TFileSystem {
    int Open(const std::string&, int, mode_t) override { throw std::bad_alloc(); }
};

// Should a command wait on opening a FIFO for more than a few seconds, opens
// its other end again and again until the watch ends, so that the command
// goes on and the fault fails the test instead of hanging it.
class TFifoWatch {
public:
    explicit TFifoWatch(std::string fifo)
        : Fifo(std::move(fifo)), Watch([this] {
              for (int i = 0; i < 300 && !Done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              for (; !Done; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
                  for (const int mode : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK})
                      if (const int fd = ::open(Fifo.c_str(), mode); fd >= 0)
                          ::close(fd);
          }) {}
    ~TFifoWatch() {
        Done = true;
        Watch.join();
    }
    TFifoWatch(const TFifoWatch&) = delete;
    TFifoWatch& operator=(const TFifoWatch&) = delete;

private:
    std::string Fifo;
    std::atomic<bool> Done{false};
    std::thread Watch;
};
