/*
 * Pins down the byte format of the streams and how they behave once something fails. Memory
 * streams come first, as their bytes can be compared directly through Data. The file streams then
 * run through one parameterised suite, where a factory per case opens the same scratch path,
 * unbuffered or with a given buffer size. Tests that look at the file itself first flush or
 * destroy the stream, since a buffered one may still hold bytes. The last tests cover what is
 * particular to buffering.
 */
#include "support/test_types.h"

#include "streams/buf_stream.h"
#include "streams/dos_stream.h"
#include "streams/memory_stream.h"
#include "support/bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(StreamTest, IntegersAreLittleEndianByteByByte) {
    TMemoryStream s;
    s.WriteU8(0xAB);
    s.WriteU16(0x1234);
    s.WriteS16(-2);
    s.WriteU32(0xDEADBEEF);
    s.WriteS32(-100000);
    // Negative numbers are stored in two's complement: -2 is 0xFFFE, giving FE FF, and -100000 is
    // 0xFFFE7960, giving 60 79 FE FF.
    EXPECT_EQ(s.Data(), (Bytes{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0x60, 0x79,
                               0xFE, 0xFF}));
    s.Seek(0);
    EXPECT_EQ(s.ReadU8(), 0xAB);
    EXPECT_EQ(s.ReadU16(), 0x1234);
    EXPECT_EQ(s.ReadS16(), -2);
    EXPECT_EQ(s.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadS32(), -100000);
    EXPECT_EQ(s.Status, stOk);
}

TEST(StreamTest, TextsAreLengthPrefixedAndCutAt255) {
    TMemoryStream s;
    s.WriteStr("");
    s.WriteStr("Cash");
    s.WriteStr(std::string(300, 'x'));
    // Each text costs one length byte plus its characters: 1 for the empty one, 5 for Cash, and
    // 256 for the long one, whose 300 characters are cut to the 255 that a length byte can
    // express.
    EXPECT_EQ(s.GetSize(), 1 + 5 + 256);
    EXPECT_EQ((Bytes(s.Data().begin(), s.Data().begin() + 6)), (Bytes{0, 4, 'C', 'a', 's', 'h'}));
    s.Seek(0);
    EXPECT_EQ(s.ReadStr(), "");
    EXPECT_EQ(s.ReadStr(), "Cash");
    EXPECT_EQ(s.ReadStr(), std::string(255, 'x'));
    EXPECT_EQ(s.Status, stOk);
}

TEST(StreamTest, FixedCapacityTextIsCutButTheStreamStaysInStep) {
    struct Case {
        std::string Stored;
        std::size_t Capacity;
        std::string Kept;
    };
    const Case cases[] = {{"", 5, ""},
                          {"abc", 5, "abc"},
                          {"abcde", 5, "abcde"},
                          {"abcdefgh", 5, "abcde"},
                          {"abc", 0, ""}};
    for (const Case& c : cases) {
        TMemoryStream s;
        s.WriteStr(c.Stored);
        // This marker reads back correctly only if ReadStr consumes the whole stored text: of
        // abcdefgh with capacity 5, five characters are kept and the other three must still be
        // skipped.
        s.WriteU16(0x4242);
        s.Seek(0);
        unsigned char field[8];
        // The field takes a length byte and up to Capacity characters, so index Capacity + 1 is
        // the first byte that must keep its 0xEE: index 6 for capacity 5, index 1 for capacity 0.
        std::memset(field, 0xEE, sizeof field);
        EXPECT_EQ(s.ReadStr(field, c.Capacity), c.Kept.size()) << c.Stored;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(field + 1), field[0]), c.Kept);
        EXPECT_EQ(field[c.Capacity + 1], 0xEE) << "wrote past the field";
        EXPECT_EQ(s.ReadU16(), 0x4242) << c.Stored;
    }
}

// An Error override sees every failure once; the stream then stays inert.
class TCountingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::vector<std::pair<int, int>> Errors;
    void Error(int code, int info) override {
        Errors.emplace_back(code, info);
        // The base must still run, as the override only records the failure and leaves the
        // stream's own handling to it.
        TMemoryStream::Error(code, info);
    }
};

TEST(StreamTest, AfterAnErrorReadsGiveZerosAndNothingHappens) {
    // Three bytes are there and five are asked for. The buffer starts out as nines, so the zeros
    // expected below must come from the failed read, even for the bytes that were available.
    TCountingStream s(Bytes{1, 2, 3});
    std::uint8_t buf[5] = {9, 9, 9, 9, 9};
    s.Read(buf, 5);
    EXPECT_EQ(s.Status, stReadError);
    EXPECT_EQ(Bytes(buf, buf + 5), Bytes(5, 0)) << "a short read is all zeros";

    EXPECT_EQ(s.ReadU32(), 0u);
    EXPECT_EQ(s.ReadStr(), "");
    EXPECT_EQ(s.Get(), nullptr);
    s.WriteU32(7);
    s.Put(nullptr);
    // On a working stream this seek would be an error of its own; here it must leave no second
    // entry in Errors.
    s.Seek(-1);
    EXPECT_EQ(s.GetPos(), -1);
    EXPECT_EQ(s.GetSize(), -1);
    EXPECT_EQ(s.Data(), (Bytes{1, 2, 3}));
    EXPECT_EQ(s.Errors, (std::vector<std::pair<int, int>>{{stReadError, 0}}));

    // Reset makes the stream usable again. The failed read did not move the position, so the next
    // byte read is the first one.
    s.Reset();
    EXPECT_EQ(s.Status, stOk);
    EXPECT_EQ(s.GetPos(), 0);
    EXPECT_EQ(s.ReadU8(), 1);
}

TEST(StreamTest, SeekBeforeTheStartIsAnAccessError) {
    TMemoryStream s(Bytes{1, 2});
    s.Seek(-1);
    EXPECT_EQ(s.Status, stError);
}

TEST(StreamTest, MemoryStreamBehavesAsAFilePastItsEnd) {
    TMemoryStream s(Bytes{1, 2});
    // Seeking past the end is allowed and changes no data by itself; the write that follows fills
    // the gap at offsets 2 and 3 with zeros.
    s.Seek(4);
    EXPECT_EQ(s.Status, stOk);
    s.WriteU8(5);
    EXPECT_EQ(s.Data(), (Bytes{1, 2, 0, 0, 5}));
    s.Seek(10);
    s.ReadU8();
    EXPECT_EQ(s.Status, stReadError);
    // Without this the seek and the truncation would be ignored, because the read past the end
    // left the stream in error.
    s.Reset();
    s.Seek(1);
    s.Truncate();
    EXPECT_EQ(s.Data(), (Bytes{1}));
}

// The file streams share one contract; each is run over the same scenarios.
struct FileStreamCase {
    const char* Name;
    // Takes path and mode only, so that each case can fix its own stream class and buffer size.
    std::function<std::unique_ptr<TStream>(const std::string&, std::uint16_t)> Open;
};

// A failure names the case, not the bytes of its function object.
void PrintTo(const FileStreamCase& c, std::ostream* os) { *os << c.Name; }

class FileStreamTest : public testing::TestWithParam<FileStreamCase> {
protected:
    std::unique_ptr<TStream> Open(std::uint16_t mode) { return GetParam().Open(Path, mode); }
    // googletest builds a new fixture for each test and ScratchPath removes a leftover file, so a
    // test starts with no file here. The case name keeps the paths of the cases apart.
    std::string Path = ScratchPath(std::string("stream_") + GetParam().Name);
};

TEST_P(FileStreamTest, WritesSeeksAndReadsBack) {
    {
        // The inner block destroys the stream before the file is read from disk below.
        auto s = Open(stCreate);
        ASSERT_EQ(s->Status, stOk);
        // 600 two-byte numbers take 1200 bytes, and the text adds 4, which makes 1204.
        for (int i = 0; i < 600; ++i)
            s->WriteU16(static_cast<std::uint16_t>(i));
        s->WriteStr("end");
        EXPECT_EQ(s->GetPos(), 1204);
        EXPECT_EQ(s->GetSize(), 1204);
        // Overwrite in the middle, then read on from there without a flush between.
        s->Seek(10);
        // Offset 10 holds the number 5; after it is overwritten, the next read must deliver the 6
        // behind it.
        s->WriteU16(0xFFFF);
        EXPECT_EQ(s->ReadU16(), 6);
        // Larger than the biggest buffer in the suite, 1024 bytes, so this write cannot fit into
        // one buffer.
        std::uint8_t big[3000];
        std::memset(big, 0x5A, sizeof big);
        s->Seek(1204);
        s->Write(big, sizeof big);
        s->Seek(1200);
        EXPECT_EQ(s->ReadStr(), "end");
        EXPECT_EQ(s->GetSize(), 4204);
        EXPECT_EQ(s->Status, stOk);
    }
    const Bytes onDisk = FileBytes(Path);
    ASSERT_EQ(onDisk.size(), 4204u);
    EXPECT_EQ(onDisk[10], 0xFF);
    EXPECT_EQ(onDisk[4203], 0x5A);

    auto s = Open(stOpen);
    ASSERT_EQ(s->Status, stOk);
    EXPECT_EQ(s->ReadU16(), 0);
    s->Seek(598 * 2);
    EXPECT_EQ(s->ReadU16(), 598);
    s->Seek(4200);
    // Cuts at the current position and leaves the stream at the new end, so the read of 8 bytes
    // finds nothing.
    s->Truncate();
    EXPECT_EQ(s->GetSize(), 4200);
    std::uint8_t tail[8];
    s->Read(tail, 8);
    EXPECT_EQ(s->Status, stReadError);
    s.reset();
    EXPECT_EQ(FileBytes(Path).size(), 4200u);
}

TEST_P(FileStreamTest, OpenFailuresAreInitErrors) {
    auto missing = Open(stOpen);
    EXPECT_EQ(missing->Status, stInitError);
    // The system's errno is passed on in ErrorInfo; the file is missing because the fixture
    // removed it.
    EXPECT_EQ(missing->ErrorInfo, ENOENT);
    EXPECT_EQ(missing->ReadU16(), 0);
    EXPECT_EQ(Open(stOpenRead)->Status, stInitError);
    // A mode value that is not one of the known ones must fail in the same way.
    EXPECT_EQ(Open(0x1234)->Status, stInitError);
}

TEST_P(FileStreamTest, ModesLimitWhatTheFileAllows) {
    // The temporary stream is destroyed at the end of this statement, so its bytes are in the file
    // before the next open.
    Open(stCreate)->WriteU32(0x01020304);
    {
        auto readOnly = Open(stOpenRead);
        EXPECT_EQ(readOnly->ReadU32(), 0x01020304u);
        readOnly->WriteU8(1);
        // A buffered stream may accept the byte and meet the refusal only when it writes to the
        // file, so the status is checked after the flush.
        readOnly->Flush();
        EXPECT_EQ(readOnly->Status, stWriteError);
    }
    {
        auto writeOnly = Open(stOpenWrite);
        writeOnly->WriteU8(9);
        writeOnly->Flush();
        EXPECT_EQ(writeOnly->Status, stOk);
        writeOnly->Seek(0);
        writeOnly->ReadU8();
        EXPECT_EQ(writeOnly->Status, stReadError);
    }
    // The file held 04 03 02 01; only the first byte changed, so stOpenWrite keeps the existing
    // contents.
    EXPECT_EQ(FileBytes(Path), (Bytes{9, 3, 2, 1}));
    EXPECT_EQ(Open(stCreate)->GetSize(), 0) << "stCreate empties the file";
}

// The sizes aim at buffer edges: 0 and 1 cannot hold a two-byte number, 7 is odd so that numbers
// straddle its end, and 1024 takes many small writes at once.
INSTANTIATE_TEST_SUITE_P(
    Streams, FileStreamTest,
    testing::Values(FileStreamCase{"Dos",
                                   [](const std::string& n, std::uint16_t m) {
                                       return std::unique_ptr<TStream>(new TDosStream(n, m));
                                   }},
                    FileStreamCase{"Buf0",
                                   [](const std::string& n, std::uint16_t m) {
                                       return std::unique_ptr<TStream>(new TBufStream(n, m, 0));
                                   }},
                    FileStreamCase{"Buf1",
                                   [](const std::string& n, std::uint16_t m) {
                                       return std::unique_ptr<TStream>(new TBufStream(n, m, 1));
                                   }},
                    FileStreamCase{"Buf7",
                                   [](const std::string& n, std::uint16_t m) {
                                       return std::unique_ptr<TStream>(new TBufStream(n, m, 7));
                                   }},
                    FileStreamCase{"Buf1024",
                                   [](const std::string& n, std::uint16_t m) {
                                       return std::unique_ptr<TStream>(new TBufStream(n, m, 1024));
                                   }}),
    [](const testing::TestParamInfo<FileStreamCase>& p) { return std::string(p.param.Name); });

TEST(BufStreamTest, HoldsWritesUntilFlushOrDestruction) {
    const std::string path = ScratchPath("buf_pending");
    auto s = std::make_unique<TBufStream>(path, stCreate, 1024);
    s->WriteStr("pending");
    EXPECT_EQ(FileBytes(path).size(), 0u) << "small writes stay in the buffer";
    EXPECT_EQ(s->GetSize(), 8) << "the size counts buffered bytes";
    s->Flush();
    EXPECT_EQ(FileBytes(path).size(), 8u);
    // This byte is never flushed explicitly; the destructor has to write it, which takes the file
    // from 8 to 9 bytes.
    s->WriteU8(1);
    s.reset();
    EXPECT_EQ(FileBytes(path).size(), 9u);
}

TEST(BufStreamTest, ReadsPastTheEndFailWithZeros) {
    const std::string path = ScratchPath("buf_short");
    TBufStream(path, stCreate, 16).WriteU16(0x0102);
    TBufStream s(path, stOpenRead, 16);
    // Two of the four bytes exist, yet the result is 0 and not a number made of the available
    // half.
    EXPECT_EQ(s.ReadU32(), 0u);
    EXPECT_EQ(s.Status, stReadError);
}

} // namespace
