// The floor of "tillwrt import FILE.RCT rows.csv": the save alone, handed
// the very bytes the import writes, so that nothing is read from CSV or
// encoded. It makes the system calls a save cannot do without: the data
// file opened and locked, the temporary NAME.$$$ created afresh with the
// data file's mode, the bytes written and synced, the data file kept as
// NAME.BAK by a second name, the temporary renamed over the name, and the
// directory synced so that the rename is on the disk. The program's time
// above this is what reading the rows and building the file cost.
//
// Usage: floor_import NAME.RCT BYTES, where BYTES holds the new data file;
// NAME.BAK and NAME.$$$ must not exist.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::perror(("floor_import: " + what).c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: floor_import NAME.RCT BYTES\n", stderr);
        return 2;
    }
    const std::string name = argv[1];
    const std::string base = name.substr(0, name.rfind('.'));
    const std::string temp = base + ".$$$";
    const std::string backup = base + ".BAK";
    const std::string::size_type slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);

    // The bytes are mapped, as the pages the system holds: a save has its
    // bytes in memory already, and a copy would touch memory new to the
    // process, which can cost more than the save's own calls.
    const int in = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0)
        Fail(argv[2]);
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, 0);
    if (mapped == MAP_FAILED)
        Fail(argv[2]);
    const auto* bytes = static_cast<const char*>(mapped);
    ::close(in);

    const int data = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (data < 0 || ::flock(data, LOCK_EX | LOCK_NB) != 0 || ::fstat(data, &st) != 0)
        Fail(name);
    const int out =
        ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0)
        Fail(temp);
    for (std::size_t put = 0; put < size;) {
        const ssize_t n = ::write(out, bytes + put, size - put);
        if (n <= 0)
            Fail(temp);
        put += static_cast<std::size_t>(n);
    }
    if (::fsync(out) != 0)
        Fail(temp);
    if (::link(name.c_str(), backup.c_str()) != 0)
        Fail(backup);
    if (::rename(temp.c_str(), name.c_str()) != 0)
        Fail(name);
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0 || ::fsync(d) != 0)
        Fail(dir);
    ::close(d);
    ::close(out);
    ::close(data);
    return 0;
}
