/*
 * Checks the resource file, a stream that holds objects under string keys. A sixteen-byte header
 * gives the signature, version, index offset and a checksum; the objects follow, and then an index
 * sorted by key that holds each object's offset, size and checksum. The tests write a sample
 * through Put, obtain its image after Flush or by closing the file, and reopen it whole, cut short
 * or altered. Helpers here parse and reseal images on their own, so that a change can be aimed at
 * one field. Errors are read from the Status of the stream that the resource file owns.
 */
#include "support/test_types.h"

#include "streams/buf_stream.h"
#include "streams/checksum.h"
#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "streams/resource_file.h"
#include "support/bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The resource file takes ownership of the stream. A path that cannot be opened still yields an
// object here, with the failure in its stream's Status.
std::unique_ptr<TResourceFile> OpenFile(const std::string& path, std::uint16_t mode) {
    return std::make_unique<TResourceFile>(std::make_unique<TBufStream>(path, mode, 1024));
}

std::unique_ptr<TResourceFile> OpenBytes(const Bytes& bytes) {
    return std::make_unique<TResourceFile>(std::make_unique<TMemoryStream>(bytes));
}

// The cast is unchecked, so this may be used only on files made over a TMemoryStream, as OpenBytes
// does.
const Bytes& StreamBytes(const TResourceFile& file) {
    return static_cast<const TMemoryStream*>(file.Stream())->Data();
}

// Returns null both when Get fails and when the object has another type. In the latter case obj
// keeps ownership and deletes it; it is released only once the typed pointer is there to take
// over.
template <class T> std::unique_ptr<T> GetAs(TResourceFile& file, const std::string& key) {
    std::unique_ptr<TObject> obj(file.Get(key));
    auto* typed = dynamic_cast<T*>(obj.get());
    if (typed)
        obj.release();
    return std::unique_ptr<T>(typed);
}

class ResourceFileTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }

    // Writes the file's form and data the way a data file holds them, and a third entry.
    void WriteSample(TResourceFile& file) {
        TTestGroup form;
        auto* title = new TTestItem(1, "Receipt");
        auto* label = new TTestLink;
        label->Link = title;
        form.Members.emplace_back(title);
        form.Members.emplace_back(label);
        form.Current = title;
        TTestRecords data(16, 4, 4);
        // Set before the inserts, since "1993/01/05" is added twice and CheckSample expects three
        // records.
        data.Duplicates = true;
        for (const char* key : {"1993/01/05", "1992/12/31", "1993/01/05"})
            data.Insert(data.NewRecord(key));
        const TTestItem note(7, "note");
        EXPECT_TRUE(file.Put(&form, "FormDialog"));
        EXPECT_TRUE(file.Put(&data, "FormData"));
        // Differs from "FormData" only in case. A comparison that ignored case would replace the
        // group of records here instead of adding a third entry.
        EXPECT_TRUE(file.Put(&note, "formdata"));
        EXPECT_EQ(file.Stream()->Status, stOk);
    }

    // A failed ASSERT leaves just this function, not the test that called it.
    void CheckSample(TResourceFile& file) {
        ASSERT_EQ(file.Stream()->Status, stOk);
        ASSERT_EQ(file.Count(), 3);
        // Keys sort by character code: 'a' comes before 'i' in the first two, and a capital 'F'
        // before a small 'f'.
        EXPECT_EQ(file.KeyAt(0), "FormData");
        EXPECT_EQ(file.KeyAt(1), "FormDialog");
        EXPECT_EQ(file.KeyAt(2), "formdata");
        EXPECT_EQ(file.KeyAt(3), "");

        auto data = GetAs<TTestRecords>(file, "FormData");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Count, 3);
        EXPECT_EQ(data->ItemSize, 16);
        EXPECT_TRUE(data->Duplicates);
        // The records were inserted out of order, so finding the earliest date first shows that
        // the sorting survives the file. A record begins with its length-prefixed key.
        EXPECT_EQ(PStrText(data->At(0)), "1992/12/31");

        auto form = GetAs<TTestGroup>(file, "FormDialog");
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->Members.size(), 2u);
        EXPECT_EQ(form->Current, form->Members[0].get());
        EXPECT_EQ(dynamic_cast<TTestLink*>(form->Members[1].get())->Link, form->Current);

        auto note = GetAs<TTestItem>(file, "formdata");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Name, "note");
        // A missing key gives null but is no stream error, as the status check after it confirms.
        EXPECT_EQ(file.Get("FORMDATA"), nullptr) << "keys are case-sensitive";
        EXPECT_EQ(file.Stream()->Status, stOk);
    }

    // A valid file image with the sample.
    Bytes SampleImage() {
        auto file = OpenBytes({});
        WriteSample(*file);
        // The index is written at this point; without the flush the image would not yet hold the
        // entries just put.
        file->Flush();
        return StreamBytes(*file);
    }
};

TEST_F(ResourceFileTest, ObjectsComeBackAfterTheFileIsReopened) {
    const std::string path = ScratchPath("sample.rct");
    {
        // No Flush is called in this block. Destroying the file at its end must write the index,
        // or the reopened file would have nothing to find.
        auto file = OpenFile(path, stCreate);
        WriteSample(*file);
        CheckSample(*file); // readable before the index is written
    }
    auto file = OpenFile(path, stOpen);
    CheckSample(*file);
}

TEST_F(ResourceFileTest, PutReplacesAndRemoveForgets) {
    const std::string path = ScratchPath("replace.rct");
    {
        auto file = OpenFile(path, stCreate);
        WriteSample(*file);
    }
    {
        // A second session on an existing file: the changes go through the index loaded from disk,
        // and the third opening shows that they were saved.
        auto file = OpenFile(path, stOpen);
        const TTestItem newer(8, "newer");
        EXPECT_TRUE(file->Put(&newer, "formdata"));
        EXPECT_TRUE(file->Remove("FormDialog"));
        // The first Remove already dropped the key, so a repeat reports that there was nothing to
        // remove.
        EXPECT_FALSE(file->Remove("FormDialog"));
        EXPECT_EQ(file->Count(), 2);
    }
    auto file = OpenFile(path, stOpen);
    ASSERT_EQ(file->Count(), 2);
    EXPECT_EQ(file->Get("FormDialog"), nullptr);
    EXPECT_EQ(GetAs<TTestItem>(*file, "formdata")->Number, 8);
    EXPECT_EQ(GetAs<TTestRecords>(*file, "FormData")->Count, 3);
}

TEST_F(ResourceFileTest, AnEmptyStreamBecomesAnEmptyResourceFile) {
    auto file = OpenBytes({});
    EXPECT_EQ(file->Count(), 0);
    file->Flush();
    // Eighteen bytes: the header with an index offset of 16, directly behind itself, and then a
    // two-byte entry count of zero.
    const Bytes image = StreamBytes(*file);
    // The header's checksum covers its first twelve bytes and the empty index.
    EXPECT_EQ(image,
              (Bytes{'T', 'W', 'R', 'F', 2, 0, 0, 0, 16, 0, 0, 0, 0xE6, 0x36, 0x17, 0xE3, 0, 0}));
    auto reopened = OpenBytes(image);
    EXPECT_EQ(reopened->Stream()->Status, stOk);
    EXPECT_EQ(reopened->Count(), 0);
}

TEST_F(ResourceFileTest, PutRefusesWhatItCannotStore) {
    auto file = OpenBytes({});
    const TTestItem item(1, "x");
    // A key's length is kept in one byte, so 256 characters cannot be stored. The refusal leaves
    // the stream's status alone, and the 255-character key can follow.
    EXPECT_FALSE(file->Put(&item, std::string(256, 'k')));
    EXPECT_EQ(file->Stream()->Status, stOk);
    EXPECT_TRUE(file->Put(&item, std::string(255, 'k')));

    // A member that cannot be stored fails the group midway: the file is as it was.
    class TUnstorable : public TObject {};
    TTestGroup group;
    group.Members.emplace_back(new TTestItem(2, "stored"));
    group.Members.emplace_back(new TUnstorable);
    // Flushed so that the bytes compared later include the finished index, and a partial write by
    // the failing Put would show as a difference.
    file->Flush();
    const Bytes before = StreamBytes(*file);
    // The group's first member can be stored and its second cannot, so the failure comes after
    // output for the group has begun.
    EXPECT_FALSE(file->Put(&group, "other"));
    EXPECT_EQ(file->Stream()->Status, stPutError);
    EXPECT_EQ(file->Count(), 1);
    EXPECT_EQ(StreamBytes(*file), before);
}

TEST_F(ResourceFileTest, AFileThatCannotBeOpenedIsAnInitError) {
    auto file = OpenFile(ScratchPath("missing.rct"), stOpen);
    EXPECT_EQ(file->Stream()->Status, stInitError);
    EXPECT_EQ(file->Count(), 0);
    EXPECT_EQ(file->Get("FormData"), nullptr);
}

TEST_F(ResourceFileTest, EveryTruncationIsAStreamError) {
    const Bytes image = SampleImage();
    // Starts at 1 because an empty stream is a valid empty resource file. The index ends the file,
    // so each cut takes something from the index or from what precedes it.
    for (std::size_t size = 1; size < image.size(); ++size) {
        auto file = OpenBytes(Bytes(image.begin(), image.begin() + static_cast<long>(size)));
        for (int i = 0; i < file->Count(); ++i)
            delete file->Get(file->KeyAt(i));
        EXPECT_NE(file->Stream()->Status, stOk) << "cut at " << size;
    }
}

// Reads four bytes, low byte first; the caller must make sure that they exist. The top byte is
// widened to unsigned before its shift, since as an int a value of 0x80 or more would be moved
// into the sign bit.
std::uint32_t GetU32(const Bytes& image, std::size_t at) {
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
           static_cast<std::uint32_t>(image[at + 3]) << 24;
}

// Overwrites four bytes in place, low byte first, without growing the image. The value 0x00000104
// becomes 04 01 00 00.
void PutU32(Bytes& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An index entry of a file image, with the offsets of its fields.
struct TEntry {
    std::string Key;
    std::size_t At;    // its key's length byte
    std::size_t PosAt; // then the object's offset, size and checksum
    std::uint32_t Pos, Size;
};

// The entries as far as the image holds them.
std::vector<TEntry> EntriesOf(const Bytes& image) {
    std::vector<TEntry> entries;
    const std::size_t indexPos = GetU32(image, 8);
    if (indexPos + 2 > image.size())
        return entries;
    const std::size_t count = image[indexPos] | image[indexPos + 1] << 8;
    std::size_t at = indexPos + 2;
    for (std::size_t i = 0; i < count && at < image.size(); ++i) {
        // Steps over the length byte and the key to the three four-byte fields. For "FormData" at
        // offset 100, posAt is 109 and the next entry starts at 121.
        const std::size_t posAt = at + 1 + image[at];
        if (posAt + 12 > image.size())
            break;
        entries.push_back({std::string(image.begin() + static_cast<long>(at) + 1,
                                       image.begin() + static_cast<long>(posAt)),
                           at, posAt, GetU32(image, posAt), GetU32(image, posAt + 4)});
        at = posAt + 12;
    }
    return entries;
}

// Writes the checksums that the image's objects and index now call for, so that
// damage reaches the checks behind them.
void Reseal(Bytes& image) {
    // An entry reaching past the image keeps its old checksum. The sum is made in size_t because
    // in 32 bits an offset of 16 plus a size of 0xFFFFFFFF would wrap to 15 and pass.
    for (const TEntry& e : EntriesOf(image))
        if (std::size_t{e.Pos} + e.Size <= image.size())
            PutU32(image, e.PosAt + 8, Crc32C(image.data() + e.Pos, e.Size));
    // The checksum of the first twelve bytes is the starting value for that of the index, so one
    // value covers both and leaves out the four bytes in which it is stored itself.
    const std::size_t indexPos = GetU32(image, 8);
    if (indexPos <= image.size())
        PutU32(image, 12,
               Crc32C(image.data() + indexPos, image.size() - indexPos, Crc32C(image.data(), 12)));
}

TEST_F(ResourceFileTest, TheIndexNamesEachObjectWithItsChecksum) {
    const Bytes image = SampleImage();
    // Two bytes of entry count, then a length byte, the key and twelve bytes of fields for each
    // entry: 2 + 21 + 23 + 21 = 67 bytes of index.
    EXPECT_EQ(GetU32(image, 8) + 2 + (1 + 8 + 12) + (1 + 10 + 12) + (1 + 8 + 12), image.size())
        << "the index ends the file";
    const std::vector<TEntry> entries = EntriesOf(image);
    ASSERT_EQ(entries.size(), 3u);
    // Objects lie back to back from the end of the header, so each must start where the one put
    // before it ended, and the last must end where the index begins.
    std::uint32_t next = TResourceFile::HeaderSize;
    for (const std::string key : {"FormDialog", "FormData", "formdata"}) { // in the order put
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const TEntry& x) { return x.Key == key; });
        ASSERT_NE(e, entries.end());
        EXPECT_EQ(e->Pos, next) << key;
        EXPECT_EQ(GetU32(image, e->PosAt + 8), Crc32C(image.data() + e->Pos, e->Size)) << key;
        next = e->Pos + e->Size;
    }
    EXPECT_EQ(next, GetU32(image, 8));
    Bytes resealed = image;
    // Resealing an intact image must change nothing; this checks the helper that the damage tests
    // rely on.
    Reseal(resealed);
    EXPECT_EQ(resealed, image);
}

// Every byte of the file is covered: damage to the header or the index refuses the
// file, damage to an object refuses that object alone.
TEST_F(ResourceFileTest, EveryDamagedByteIsRefused) {
    const Bytes image = SampleImage();
    const std::vector<TEntry> entries = EntriesOf(image);
    const std::size_t indexPos = GetU32(image, 8);
    for (std::size_t at = 0; at < image.size(); ++at) {
        // Flips the lowest bit, the highest bit and all bits of the byte. No mask is zero, so each
        // one really alters the image.
        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int{flip});
            Bytes bad = image;
            bad[at] ^= flip;
            auto file = OpenBytes(bad);
            // The entries cannot be relied on once the header or index is damaged, so the file
            // opens with none at all.
            if (at < TResourceFile::HeaderSize || at >= indexPos) {
                EXPECT_EQ(file->Stream()->Status, stReadError);
                EXPECT_EQ(file->Count(), 0);
            } else {
                ASSERT_EQ(file->Stream()->Status, stOk);
                ASSERT_EQ(file->Count(), 3);
                int refused = 0;
                for (const TEntry& e : entries) {
                    std::unique_ptr<TObject> obj(file->Get(e.Key));
                    const bool damaged = at >= e.Pos && at < std::size_t{e.Pos} + e.Size;
                    if (damaged) {
                        ++refused;
                        EXPECT_EQ(obj, nullptr) << e.Key;
                        EXPECT_EQ(file->Stream()->Status, stReadError) << e.Key;
                        // For a damaged object ErrorInfo gives the offset at which the object
                        // starts, not that of the altered byte.
                        EXPECT_EQ(file->Stream()->ErrorInfo, static_cast<int>(e.Pos));
                        // Clears the error so that the Gets of the remaining entries are judged by
                        // themselves.
                        file->Stream()->Reset();
                    } else {
                        EXPECT_NE(obj, nullptr) << e.Key;
                        EXPECT_EQ(file->Stream()->Status, stOk) << e.Key;
                    }
                }
                // The objects fill the space between header and index without gaps or overlaps, so
                // one altered byte belongs to exactly one of them.
                EXPECT_EQ(refused, 1);
            }
            // When only an object is damaged, the file is open but nothing was put, so there is
            // nothing to write. When the file was refused, its empty index must not replace the
            // bytes.
            file->Flush();
            EXPECT_EQ(StreamBytes(*file), bad) << "a damaged file is not written back";
        }
    }
}

// Damage that the checksums would catch, here also with the checksums made to match,
// so that the checks behind them are reached.
TEST_F(ResourceFileTest, DamagedFilesAreStreamErrors) {
    const Bytes image = SampleImage();
    const std::vector<TEntry> entries = EntriesOf(image);
    ASSERT_EQ(entries.size(), 3u);
    const std::size_t indexPos = GetU32(image, 8);
    // Entries come in key order, so entry 0 is "FormData" although the group was put before it.
    // Its size field follows four bytes after its offset field.
    const std::size_t firstPos = entries[0].PosAt; // "FormData"
    const std::size_t firstSize = firstPos + 4;
    // Offset of the key's length byte; the characters start one further on. Changing the first to
    // 'A' gives "AormDialog", which belongs before "FormData" and so breaks the order.
    const std::size_t secondKey = entries[1].At; // "FormDialog"
    // Damage alters a fresh copy of the image each time, so the cases do not add up.
    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Damage;
    };
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] = 'X'; }},
        {"version 1", [](Bytes& b) { b[4] = 1; }},
        {"version 3", [](Bytes& b) { b[4] = 3; }},
        {"index offset in the header", [](Bytes& b) { PutU32(b, 8, 4); }},
        {"index offset past the end",
         [&](Bytes& b) { PutU32(b, 8, static_cast<std::uint32_t>(b.size())); }},
        {"index offset far past the end", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFF0); }},
        {"index offset one early",
         [&](Bytes& b) { PutU32(b, 8, static_cast<std::uint32_t>(indexPos - 1)); }},
        {"entry count too large",
         [&](Bytes& b) {
             // Both bytes at 0xFF make a count of 65535, far more entries than the remaining bytes
             // can hold.
             b[indexPos] = 0xFF;
             b[indexPos + 1] = 0xFF;
         }},
        {"entry count one too many", [&](Bytes& b) { b[indexPos] = 4; }},
        {"entry count one too few", [&](Bytes& b) { b[indexPos] = 2; }},
        {"a byte after the index", [](Bytes& b) { b.push_back(0); }},
        {"object inside the header", [&](Bytes& b) { PutU32(b, firstPos, 3); }},
        {"object past the index",
         [&](Bytes& b) { PutU32(b, firstPos, static_cast<std::uint32_t>(indexPos)); }},
        {"object size reaching into the index",
         [&](Bytes& b) { PutU32(b, firstSize, 0xFFFFFFFF); }},
        {"object size below a type number", [&](Bytes& b) { PutU32(b, firstSize, 1); }},
        {"keys out of order", [&](Bytes& b) { b[secondKey + 1] = 'A'; }},
        {"key repeated",
         [&](Bytes& b) {
             // Rewrites "FormDialog" as "FormData", the key of the entry before it. The length
             // drops from 10 to 8, so this entry's fields are then read from two bytes earlier.
             b[secondKey + 5] = 'D';
             b[secondKey + 6] = 'a';
             b[secondKey + 7] = 't';
             b[secondKey + 8] = 'a';
             b[secondKey] = 8;
         }},
        {"key length past the end", [&](Bytes& b) { b[entries[0].At] = 255; }},
    };
    // Without resealing, the checksum may be what refuses the image. With resealing, the checks on
    // the individual fields have to do it.
    for (const bool reseal : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << (reseal ? ", resealed" : ""));
            Bytes bad = image;
            c.Damage(bad);
            if (reseal)
                Reseal(bad);
            auto file = OpenBytes(bad);
            EXPECT_EQ(file->Stream()->Status, stReadError);
            if (reseal) {
                // The header keeps its checksum at offset 12, and a mismatch there is reported
                // with that offset.
                EXPECT_NE(file->Stream()->ErrorInfo, 12) << "caught behind the checksum";
            }
            EXPECT_EQ(file->Count(), 0);
            file->Flush();
            EXPECT_EQ(StreamBytes(*file), bad) << "a damaged file is not written back";
        }
    }
}

TEST_F(ResourceFileTest, AnObjectThatDoesNotFillItsEntryIsAnErrorOnGet) {
    const Bytes image = SampleImage();
    const TEntry first = EntriesOf(image)[0]; // "FormData"
    // One byte less makes the object run off the end of its entry, and one more leaves a byte
    // over. Either way the entry still lies within the object area, so opening succeeds and the
    // error appears on Get.
    for (const int change : {-1, +1}) {
        SCOPED_TRACE(change);
        Bytes bad = image;
        // Size is unsigned, so adding -1 wraps around to Size - 1 as intended.
        PutU32(bad, first.PosAt + 4, first.Size + change);
        Reseal(bad);
        auto file = OpenBytes(bad);
        ASSERT_EQ(file->Stream()->Status, stOk);
        EXPECT_EQ(file->Get("FormData"), nullptr);
        EXPECT_EQ(file->Stream()->Status, stReadError);
    }

    // An object of an unknown type is the stream's Get error.
    Bytes unknown = image;
    // An object begins with its type number, low byte first, so this alters the number and leaves
    // the size right. Resealing lets Get pass the checksum and reach the registry.
    unknown[first.Pos] = 0x77;
    Reseal(unknown);
    auto other = OpenBytes(unknown);
    EXPECT_EQ(other->Get("FormData"), nullptr);
    EXPECT_EQ(other->Stream()->Status, stGetError);
}

// A memory stream that counts what is read from it.
class TCountingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::size_t BytesRead = 0;

protected:
    // Counts the bytes asked for before passing the read on, so a read that fails is counted too.
    void DoRead(void* buf, std::size_t count) override {
        BytesRead += count;
        TMemoryStream::DoRead(buf, count);
    }
};

TEST_F(ResourceFileTest, GetReadsAnObjectOnceAndWhole) {
    const Bytes image = SampleImage();
    auto stream = std::make_unique<TCountingStream>(image);
    // Taken before the stream is moved away; it stays valid because file owns the stream and lives
    // until the end of the test.
    TCountingStream& counted = *stream;
    TResourceFile file(std::move(stream));
    ASSERT_EQ(file.Stream()->Status, stOk);
    for (const TEntry& e : EntriesOf(image)) {
        // Opening the file has already read the header and index, and the previous object added
        // its share, so counting restarts for each Get.
        counted.BytesRead = 0;
        std::unique_ptr<TObject> obj(file.Get(e.Key));
        EXPECT_NE(obj, nullptr) << e.Key;
        // Checking the checksum and then building from the stream in a second pass would count the
        // object twice; equality means that one read serves both.
        EXPECT_EQ(counted.BytesRead, e.Size) << e.Key;
    }
}

TEST_F(ResourceFileTest, ADamagedFileOnDiskIsLeftAsItWas) {
    const std::string path = ScratchPath("damaged.rct");
    Bytes bad = SampleImage();
    bad[0] = 'X';
    // The temporary stream closes the file when this statement ends, before the file is opened
    // again. Binary mode keeps the bytes from being translated.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
    // The resource file is a temporary destroyed at the end of this statement, so anything its
    // closing might write is already on disk when the bytes are compared.
    EXPECT_EQ(OpenFile(path, stOpen)->Stream()->Status, stReadError);
    EXPECT_EQ(FileBytes(path), bad);
}

} // namespace
