// Opening and saving a data file of the largest size, 16,380 receipts, beside
// the least a safe save can cost: the same number of bytes written to a new
// file, synced, renamed over the old one, and the directory synced.
#include "full_data_file.h"

#include <benchmark/benchmark.h>

#include "database/data_collection.h"
#include "database/data_file.h"
#include "streams/resource_file.h"
#include "streams/stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A data file open as a list window keeps it.
struct TOpenList {
    TListFile File;
    std::unique_ptr<TDataCollection> Collection;
    explicit TOpenList(const std::string& name) {
        File.FileName = name;
        File.FormDataFile = OpenDataFile(name, stOpen);
        Collection.reset(dynamic_cast<TDataCollection*>(File.FormDataFile->Get(FormDataKey)));
        File.DataCollection = Collection.get();
    }
};

void BM_OpenDataFile(benchmark::State& state) {
    TFullDataFile& dir = FullDataFile();
    for (auto _ : state) {
        std::unique_ptr<TResourceFile> file = OpenDataFile(dir.Data, stOpen);
        std::unique_ptr<TObject> c(file->Get(FormDataKey));
        if (static_cast<TDataCollection*>(c.get())->Count != MaxCollectionSize)
            state.SkipWithError("short collection");
        // Closing the file is not part of opening it.
        state.PauseTiming();
        c.reset();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMicrosecond);

void BM_SaveDataFile(benchmark::State& state) {
    TFullDataFile& dir = FullDataFile();
    TOpenList list(dir.Data);
    TListFile& file = list.File;
    for (auto _ : state) {
        file.Modified = true;
        if (SaveList(file) != TSaveResult::Saved)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(dir.Data));
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond);

// The same bytes with the fewest system calls a safe replacement needs.
bool SafeWrite(const std::string& dirPath, const std::vector<char>& bytes) {
    const std::string temp = dirPath + "raw.tmp";
    const std::string target = dirPath + "raw.dat";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
    const int d = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(d);
    ::close(d);
    return ok;
}

void BM_SafeWriteOfSameSize(benchmark::State& state) {
    TFullDataFile& dir = FullDataFile();
    const std::vector<char> bytes(fs::file_size(dir.Data), 'x');
    for (auto _ : state)
        if (!SafeWrite(dir.Path, bytes))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_SafeWriteOfSameSize)->Unit(benchmark::kMillisecond);

// A save and the safe write of the same size taken in turns, so that a busy
// disk or machine weighs on both alike; the ratio is the target's measure.
void BM_SaveAgainstSafeWrite(benchmark::State& state) {
    TFullDataFile& dir = FullDataFile();
    const std::vector<char> bytes(fs::file_size(dir.Data), 'x');
    TOpenList list(dir.Data);
    TListFile& file = list.File;
    using Clock = std::chrono::steady_clock;
    Clock::duration save{}, raw{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        file.Modified = true;
        if (SaveList(file) != TSaveResult::Saved)
            state.SkipWithError("save failed");
        const auto t1 = Clock::now();
        SafeWrite(dir.Path, bytes);
        const auto t2 = Clock::now();
        save += t1 - t0;
        raw += t2 - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(save).count() / std::chrono::duration<double>(raw).count();
}
BENCHMARK(BM_SaveAgainstSafeWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
