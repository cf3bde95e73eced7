#pragma once

// A file system that knows what of one folder a disk would still hold if
// the power went now, as storage tests model it: a write lasts once its
// file is synced, and a new, renamed, linked or removed name once its
// folder is synced. Whatever is not synced is dropped, or torn at a byte.
#include "platform/files.h"

#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

class TPowerLossFileSystem : public TFileSystem {
public:
    using TFolder = std::map<std::string, std::string>; // file name: its bytes

    // Watches dir, whose files and names are all on the disk now.
    explicit TPowerLossFileSystem(std::string dir) : Dir(std::move(dir)) {
        ::stat(Dir.c_str(), &DirStat);
        for (const auto& [name, id] : CurrentNames()) {
            Durable[id] = ReadName(name);
            DurableNames[name] = id;
        }
    }

    int Target = 0;              // the call before which the power goes; 0: never
    unsigned Seed = 0;           // 0: unsynced writes are dropped; otherwise torn where Seed says
    int Calls = 0;               // the calls so far
    std::optional<TFolder> Lost; // the folder as found after the power went

    // The folder as the disk would give it back after a loss now.
    TFolder Survivors() const {
        TFolder folder;
        const auto current = CurrentNames();
        for (const auto& [name, id] : DurableNames) {
            const std::string& kept = Durable.at(id);
            std::string now = kept;
            for (const auto& [n, i] : current)
                if (i == id)
                    now = ReadName(n);
            if (Seed == 0 || now == kept) {
                folder[name] = kept;
                continue;
            }
            // A torn write: the new bytes up to some byte, the old ones after.
            std::mt19937 rng(Seed * 7919u + static_cast<unsigned>(id));
            const std::size_t at = rng() % (now.size() + 1);
            folder[name] = now.substr(0, at) + (at < kept.size() ? kept.substr(at) : "");
        }
        return folder;
    }

    // Empties dir and puts the files of folder there.
    static void Restore(const std::string& dir, const TFolder& folder) {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            std::filesystem::remove_all(entry.path());
        for (const auto& [name, bytes] : folder)
            std::ofstream(dir + name, std::ios::binary) << bytes;
    }

    int Open(const std::string& name, int flags, mode_t mode) override {
        Step();
        const int fd = TFileSystem::Open(name, flags, mode);
        // A file made now holds nothing on the disk until it is synced.
        if (fd >= 0 && (flags & O_CREAT)) {
            struct stat st {};
            ::fstat(fd, &st);
            if ((flags & O_EXCL) || !Ids.count(Key(st)))
                NewId(st);
        }
        return fd;
    }
    int Fsync(int fd) override {
        Step();
        const int rc = TFileSystem::Fsync(fd);
        struct stat st {};
        if (rc != 0 || ::fstat(fd, &st) != 0)
            return rc;
        if (S_ISDIR(st.st_mode)) {
            if (st.st_dev == DirStat.st_dev && st.st_ino == DirStat.st_ino)
                DurableNames = CurrentNames();
        } else if (S_ISREG(st.st_mode)) {
            Durable[IdOf(st)] = ReadFd(fd);
        }
        return rc;
    }
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        Step();
        return TFileSystem::Write(fd, buf, count);
    }
    int Truncate(int fd, off_t length) override {
        Step();
        return TFileSystem::Truncate(fd, length);
    }
    int Close(int fd) override {
        Step();
        return TFileSystem::Close(fd);
    }
    int Link(const std::string& from, const std::string& to) override {
        Step();
        return TFileSystem::Link(from, to);
    }
    int Rename(const std::string& from, const std::string& to) override {
        Step();
        return TFileSystem::Rename(from, to);
    }
    int Unlink(const std::string& name) override {
        Step();
        return TFileSystem::Unlink(name);
    }

private:
    using TKey = std::pair<dev_t, ino_t>;
    static TKey Key(const struct stat& st) { return {st.st_dev, st.st_ino}; }

    void Step() {
        if (++Calls == Target && !Lost)
            Lost = Survivors();
    }
    int NewId(const struct stat& st) {
        const int id = NextId++;
        Ids[Key(st)] = id;
        Durable[id] = "";
        return id;
    }
    // A file not seen made is one made without the seam: nothing of it is
    // on the disk.
    int IdOf(const struct stat& st) {
        const auto it = Ids.find(Key(st));
        return it != Ids.end() ? it->second : NewId(st);
    }
    int IdOf(const struct stat& st) const {
        const auto it = Ids.find(Key(st));
        return it != Ids.end() ? it->second : -1;
    }
    // The regular files of the folder now, by name.
    std::map<std::string, int> CurrentNames() {
        std::map<std::string, int> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir)) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
                names[entry.path().filename().string()] = IdOf(st);
        }
        return names;
    }
    std::map<std::string, int> CurrentNames() const {
        std::map<std::string, int> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir)) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
                names[entry.path().filename().string()] = IdOf(st);
        }
        return names;
    }
    std::string ReadName(const std::string& name) const {
        std::ifstream in(Dir + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Through the process's own view of the descriptor, which may be open
    // for writing only.
    static std::string ReadFd(int fd) {
        std::ifstream in("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string Dir; // ends in '/'
    struct stat DirStat {};
    std::map<TKey, int> Ids;                 // the files now, by inode
    std::map<int, std::string> Durable;      // the bytes of each file on the disk
    std::map<std::string, int> DurableNames; // the folder's names on the disk
    int NextId = 1;
};
