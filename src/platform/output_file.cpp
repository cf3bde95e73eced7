#include "platform/output_file.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int DirectFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
constexpr int TempFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// Names taken by other writers are passed over; this many in a row mean
// something else is wrong.
constexpr int MaxTries = 100;
// Of the target's name, so that the temporary one stays within NAME_MAX.
constexpr std::size_t MaxBase = 200;

std::string RandomSuffix() {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string s(6, ' ');
    for (char& c : s)
        c = Letters[pick(random)];
    return s;
}

} // namespace

TOutputFile::~TOutputFile() { Abandon(); }

int TOutputFile::Open(const std::string& name) {
    Abandon();
    Target = name;
    struct stat st {};
    bool replace = false;
    mode_t mode = 0;
    if (::lstat(name.c_str(), &st) != 0) {
        // A new name; any other reason the open below gives as it is.
        replace = errno == ENOENT;
    } else if (S_ISREG(st.st_mode)) {
        replace = true;
        mode = st.st_mode & 07777;
    } else if (S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // The file the link names is replaced, and the link stays.
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            Target = real;
            std::free(real);
            replace = true;
            mode = st.st_mode & 07777;
        }
    }
    TFileSystem& fs = FileSystem();
    if (!replace) {
        Fd = fs.Open(name, DirectFlags, 0666);
        return Fd;
    }
    const std::string dir = FSplit(Target).Dir;
    const std::string base = Target.substr(dir.size(), MaxBase);
    for (int i = 0; i < MaxTries; ++i) {
        std::string temp = dir + "." + base + "." + RandomSuffix();
        Fd = fs.Open(temp, TempFlags, 0666);
        if (Fd >= 0) {
            Temp = std::move(temp);
            // The output keeps the permissions of the file it replaces, where
            // the file system keeps any.
            if (mode != 0)
                static_cast<void>(fs.Fchmod(Fd, mode));
            return Fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool TOutputFile::Commit() {
    TFileSystem& fs = FileSystem();
    if (Fd < 0) {
        errno = EBADF;
        return false;
    }
    if (Temp.empty()) {
        const int rc = fs.Close(Fd);
        Fd = -1;
        return rc == 0;
    }
    if (fs.Fsync(Fd) != 0 || fs.Close(std::exchange(Fd, -1)) != 0 || fs.Rename(Temp, Target) != 0) {
        Abandon();
        return false;
    }
    Temp.clear();
    // The output is whole under its name already; a directory that cannot
    // be synced only loses the rename to a crash, as any other program's.
    SyncDir(FSplit(Target).Dir);
    return true;
}

void TOutputFile::Abandon() {
    const int err = errno;
    TFileSystem& fs = FileSystem();
    if (Fd >= 0)
        fs.Close(std::exchange(Fd, -1));
    if (!Temp.empty())
        fs.Unlink(std::exchange(Temp, std::string()));
    errno = err;
}

bool NamesSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && SameFile(sa, sb);
}

namespace {

// Whether the regular file open on fd, which the caller may read, begins
// with prefix.
bool ReadableBeginsWith(int fd, std::string_view prefix) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) < prefix.size())
        return false;
    // pread leaves the descriptor's position alone.
    std::string head(prefix.size(), '\0');
    const ssize_t n = Uninterrupted([&] { return ::pread(fd, head.data(), head.size(), 0); });
    return n == static_cast<ssize_t>(prefix.size()) && head == prefix;
}

} // namespace

bool FileBeginsWith(const std::string& name, std::string_view prefix) {
    // A device is not even opened: opening one may act (a tape rewinds).
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // O_NONBLOCK: the name may be a FIFO by the time it is opened.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool begins = ReadableBeginsWith(fd, prefix);
    ::close(fd);
    return begins;
}

bool DescriptorIsFile(int fd, const std::string& name) {
    struct stat sa {};
    struct stat sb {};
    return ::fstat(fd, &sa) == 0 && ::stat(name.c_str(), &sb) == 0 && SameFile(sa, sb);
}

bool DescriptorBeginsWith(int fd, std::string_view prefix) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A descriptor open for writing only, as a shell's >> opens one, is read
    // through a descriptor of its own.
    const int readable =
        ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (readable < 0)
        return ReadableBeginsWith(fd, prefix);
    const bool begins = ReadableBeginsWith(readable, prefix);
    ::close(readable);
    return begins;
}
