// Writing and reading back a resource file that holds a full collection: 16,380 records
// of 112 bytes, as a data file of the largest size holds them, beside a plain write and
// read of the same 1,834,560 bytes with a single system call each.
#include <benchmark/benchmark.h>

#include "streams/buf_stream.h"
#include "streams/memory.h"
#include "streams/registry.h"
#include "streams/resource_file.h"
#include "streams/string_collection.h"
#include "support/scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One length byte and up to 111 bytes of text. The file holds no size per record, so GetItem and
// PutItem must both move exactly this many bytes.
constexpr std::uint16_t RecordSize = 112;
constexpr int RecordCount = MaxCollectionSize;

// Raw records keyed by the text at their start, the shape of the data collection.
class TBenchRecords : public TStringCollection {
public:
    TBenchRecords(int aLimit, int aDelta) : TStringCollection(aLimit, aDelta) {}
    // Freed here and not left to the base destructor, where a virtual call no longer reaches this
    // class's FreeItem.
    ~TBenchRecords() override { FreeAll(); }

    void FreeItem(void* item) override { MemFree(item); }
    // Returns null, with nothing read from the stream, when memory runs out. After a failed read
    // the record is still returned, and the error stands in the stream's status.
    void* GetItem(TStream& s) override {
        auto* rec = static_cast<unsigned char*>(MemAlloc(RecordSize));
        if (!rec)
            return nullptr;
        s.Read(rec, RecordSize);
        // The length is judged only after a good read, so an earlier error keeps its code. A
        // length of 111 just fits behind its own byte; 112 would run past the record.
        if (s.Status == stOk && rec[0] >= RecordSize)
            s.Error(stReadError, rec[0]);
        return rec;
    }
    void PutItem(TStream& s, const void* item) const override { s.Write(item, RecordSize); }
    const TStreamRec* GetStreamRec() const override;
    // The loader named in RBenchRecords. A failed Load gives null, and the delete runs the
    // destructor, so the partly filled collection does not leak.
    static TObject* Build(TStream& s) {
        auto* records = new TBenchRecords(0, 0);
        if (!records->Load(s)) {
            delete records;
            return nullptr;
        }
        return records;
    }
};

// Defined after the class because it needs the address of Build; GetStreamRec follows for the same
// reason.
const TStreamRec RBenchRecords{9901, TBenchRecords::Build, "TBenchRecords"};
const TStreamRec* TBenchRecords::GetStreamRec() const { return &RBenchRecords; }

// A full collection: keys "1992/01/01 00001" onwards, already in order.
std::unique_ptr<TBenchRecords> MakeRecords() {
    auto records = std::make_unique<TBenchRecords>(1000, 1000);
    for (int i = 0; i < RecordCount; ++i) {
        auto* rec = static_cast<unsigned char*>(MemAlloc(RecordSize));
        // Spaces fill the record first, so no uninitialised byte reaches the file.
        std::memset(rec, ' ', RecordSize);
        char key[32];
        // Five digits with leading zeros make text order equal number order, from 00000 to 16379.
        // Each key is 16 characters, so the length byte and key take 17 bytes and 95 spaces
        // remain.
        std::snprintf(key, sizeof key, "1992/01/01 %05d", i);
        rec[0] = static_cast<unsigned char>(std::strlen(key));
        std::memcpy(rec + 1, key, rec[0]);
        records->Insert(rec);
    }
    return records;
}

// A file in the program's own scratch directory, which goes at exit.
std::string BenchPath(const char* name) {
    static const TScratchDir dir("bench");
    return dir / name;
}

// The file object is destroyed on return, so a timed call covers creating, storing and closing.
// The records stay the caller's.
void WriteResourceFile(const std::string& path, const TBenchRecords& records, std::size_t bufSize) {
    TResourceFile file(std::make_unique<TBufStream>(path, stCreate, bufSize));
    file.Put(&records, "FormData");
}

// Arg: the stream's buffer size (1024 is what data files use).
void BM_ResourceFileWrite(benchmark::State& state) {
    // Registered in the read benchmark as well, so that either can run alone under a filter.
    RegisterType(RBenchRecords);
    const auto records = MakeRecords();
    const std::string path = BenchPath("write.rct");
    for (auto _ : state)
        WriteResourceFile(path, *records, static_cast<std::size_t>(state.range(0)));
    state.SetBytesProcessed(state.iterations() * RecordCount * RecordSize);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ResourceFileWrite)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_ResourceFileRead(benchmark::State& state) {
    RegisterType(RBenchRecords);
    const std::string path = BenchPath("read.rct");
    // The temporary collection lives until the call ends. The buffer size here is outside the
    // timing and independent of the one measured.
    WriteResourceFile(path, *MakeRecords(), 65536);
    for (auto _ : state) {
        TResourceFile file(
            std::make_unique<TBufStream>(path, stOpen, static_cast<std::size_t>(state.range(0))));
        // Declared after the file, so it is destroyed first; freeing all the records and closing
        // the file both count in the timing.
        std::unique_ptr<TObject> obj(file.Get("FormData"));
        // The cast gives null for a missing object as well as for one of another type, so one test
        // covers both.
        const auto* records = dynamic_cast<const TBenchRecords*>(obj.get());
        if (!records || records->Count != RecordCount)
            state.SkipWithError("the collection did not come back");
        benchmark::DoNotOptimize(obj);
    }
    state.SetBytesProcessed(state.iterations() * RecordCount * RecordSize);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ResourceFileRead)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
    const std::vector<char> bytes(std::size_t{RecordCount} * RecordSize, 'x');
    const std::string path = BenchPath("plain");
    for (auto _ : state) {
        // Truncated on each pass, so every write starts from an empty file. Nothing is synced, so
        // the time need not include the disk.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
    // Supplies the file's contents first, then receives each read.
    std::vector<char> bytes(std::size_t{RecordCount} * RecordSize, 'x');
    const std::string path = BenchPath("plain_read");
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        ::close(fd);
    }
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        // The buffer is exactly the file's size, so a short read counts as a failure.
        if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("read failed");
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
