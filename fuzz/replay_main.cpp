// Runs a fuzz target over the files given on its command line (each file, or
// every file of each directory), so that the seed corpus is replayed by the
// ordinary test run, under the sanitizers when the build has them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s (%zu bytes)\n", file.string().c_str(), bytes.size());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) {
                    Replay(e.path());
                    ++replayed;
                }
        } else if (std::filesystem::is_regular_file(p)) {
            Replay(p);
            ++replayed;
        }
    }
    // A seed directory that went missing must not pass as replayed.
    return replayed > 0 ? 0 : 1;
}
