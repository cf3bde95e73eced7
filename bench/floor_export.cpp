// The floor of "tillwrt export FILE.RCT" to the standard output: what cat
// does, the file read and written through one buffer of 128 KiB. An export
// cannot do less than start a process, read the data file and write about
// as many bytes as it read, so the program's time above this is what
// decoding the receipts and writing them as CSV cost. A buffer the size of
// the file would cost more: memory a process touches for the first
// time is dearer than the reads.
//
// Usage: floor_export FILE, the file's bytes to the standard output.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    const int fd = argc == 2 ? ::open(argv[1], O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        std::fputs("usage: floor_export FILE\n", stderr);
        return 2;
    }
    static char buffer[128 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0)
            return 1;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n =
                ::write(STDOUT_FILENO, buffer + put, static_cast<std::size_t>(got - put));
            if (n <= 0)
                return 1;
            put += n;
        }
    }
}
