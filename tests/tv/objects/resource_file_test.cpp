/*
 * Stores a few objects under string keys and checks that they come back, through a disk file or a
 * byte vector in memory. WriteSample puts three entries and CheckSample reads them, so the pair
 * can run on either side of a reopen. SampleImage turns the same sample into raw bytes, which the
 * damage tests cut or patch at offsets that LayoutOf derives from the header. Damage has to
 * surface as the stream's Status, and a file refused on opening has to keep its bytes.
 */
#include "test_types.h"

#include "tv/objects/buf_stream.h"
#include "tv/objects/memory.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/resource_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<TResourceFile> OpenFile(const std::string& path, std::uint16_t mode) {
    return std::make_unique<TResourceFile>(std::make_unique<TBufStream>(path, mode, 1024));
}

std::unique_ptr<TResourceFile> OpenBytes(const Bytes& bytes) {
    return std::make_unique<TResourceFile>(std::make_unique<TMemoryStream>(bytes));
}

// Only for files made by OpenBytes, as the static_cast does not check the stream's type. The
// reference points into the stream, so copy the bytes if they must outlive the file.
const Bytes& StreamBytes(const TResourceFile& file) {
    return static_cast<const TMemoryStream*>(file.Stream())->Data();
}

// Get hands over a raw pointer that the caller must delete. It is wrapped before the cast, so an
// object of the wrong type is still deleted, and ownership moves to the result only when the cast
// succeeds. A missing key and a wrong type both give null.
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
        // Link and the group's Current both point to the first member, which gives CheckSample
        // shared references to verify: after loading they must lead to that same member, not to a
        // second copy.
        label->Link = title;
        form.Members.emplace_back(title);
        form.Members.emplace_back(label);
        form.Current = title;
        TTestRecords data(16, 4, 4);
        // Has to be set before the inserts, because "1993/01/05" goes in twice and CheckSample
        // expects all three records.
        data.Duplicates = true;
        for (const char* key : {"1993/01/05", "1992/12/31", "1993/01/05"})
            data.Insert(data.NewRecord(key));
        const TTestItem note(7, "note");
        EXPECT_TRUE(file.Put(&form, "FormDialog"));
        EXPECT_TRUE(file.Put(&data, "FormData"));
        EXPECT_TRUE(file.Put(&note, "formdata"));
        EXPECT_EQ(file.Stream()->Status, stOk);
    }

    void CheckSample(TResourceFile& file) {
        // A failed ASSERT leaves only this method; the calling test carries on.
        ASSERT_EQ(file.Stream()->Status, stOk);
        ASSERT_EQ(file.Count(), 3);
        // Entries are listed by the byte values of their keys, not in the order of the Put calls:
        // "FormDa" comes before "FormDi", and 'F' (0x46) before 'f' (0x66). An index past the end
        // gives an empty key.
        EXPECT_EQ(file.KeyAt(0), "FormData");
        EXPECT_EQ(file.KeyAt(1), "FormDialog");
        EXPECT_EQ(file.KeyAt(2), "formdata");
        EXPECT_EQ(file.KeyAt(3), "");

        auto data = GetAs<TTestRecords>(file, "FormData");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Count, 3);
        EXPECT_EQ(data->ItemSize, 16);
        EXPECT_TRUE(data->Duplicates);
        // This date was inserted second but sorts first.
        EXPECT_EQ(PStrText(data->At(0)), "1992/12/31");

        auto form = GetAs<TTestGroup>(file, "FormDialog");
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->Members.size(), 2u);
        EXPECT_EQ(form->Current, form->Members[0].get());
        EXPECT_EQ(dynamic_cast<TTestLink*>(form->Members[1].get())->Link, form->Current);

        auto note = GetAs<TTestItem>(file, "formdata");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Name, "note");
        EXPECT_EQ(file.Get("FORMDATA"), nullptr) << "keys are case-sensitive";
        EXPECT_EQ(file.Stream()->Status, stOk);
    }

    // A valid file image with the sample.
    Bytes SampleImage() {
        auto file = OpenBytes({});
        WriteSample(*file);
        file->Flush();
        // Returned by value, since the file and its stream end with this method.
        return StreamBytes(*file);
    }
};

TEST_F(ResourceFileTest, ObjectsComeBackAfterTheFileIsReopened) {
    const std::string path = ScratchPath("sample.rct");
    {
        // Nothing calls Flush here. The index reaches the disk when the file goes out of scope at
        // the closing brace, which must happen before the path is opened again.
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
        auto file = OpenFile(path, stOpen);
        const TTestItem newer(8, "newer");
        EXPECT_TRUE(file->Put(&newer, "formdata"));
        EXPECT_TRUE(file->Remove("FormDialog"));
        EXPECT_FALSE(file->Remove("FormDialog"));
        // Three entries, one replaced in place and one removed, leave two.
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
    const Bytes image = StreamBytes(*file);
    // Fourteen bytes: the signature, the version, the index offset 12, which is the size of the
    // header itself, and a two-byte entry count of 0.
    EXPECT_EQ(image, (Bytes{'T', 'W', 'R', 'F', 1, 0, 0, 0, 12, 0, 0, 0, 0, 0}));
    auto reopened = OpenBytes(image);
    EXPECT_EQ(reopened->Stream()->Status, stOk);
    EXPECT_EQ(reopened->Count(), 0);
}

TEST_F(ResourceFileTest, PutRefusesWhatItCannotStore) {
    auto file = OpenBytes({});
    const TTestItem item(1, "x");
    // A key's length is stored in a single byte, so 255 characters is the longest that fits.
    // Refusing a longer key leaves the stream's status alone, unlike the object below, which puts
    // the stream in error.
    EXPECT_FALSE(file->Put(&item, std::string(256, 'k')));
    EXPECT_EQ(file->Stream()->Status, stOk);
    EXPECT_TRUE(file->Put(&item, std::string(255, 'k')));

    // Declared inside the test, so RegisterTestTypes cannot have registered it.
    class TUnstorable : public TObject {
    } unstorable;
    EXPECT_FALSE(file->Put(&unstorable, "other"));
    EXPECT_EQ(file->Stream()->Status, stPutError);
    EXPECT_EQ(file->Count(), 1);
}

TEST_F(ResourceFileTest, AFileThatCannotBeOpenedIsAnInitError) {
    auto file = OpenFile(ScratchPath("missing.rct"), stOpen);
    EXPECT_EQ(file->Stream()->Status, stInitError);
    EXPECT_EQ(file->Count(), 0);
    EXPECT_EQ(file->Get("FormData"), nullptr);
}

TEST_F(ResourceFileTest, EveryTruncationIsAStreamError) {
    const Bytes image = SampleImage();
    // Starts at 1 because a stream of no bytes is valid and counts as a new, empty file.
    for (std::size_t size = 1; size < image.size(); ++size) {
        auto file = OpenBytes(Bytes(image.begin(), image.begin() + static_cast<long>(size)));
        // Reads every entry still listed, so that damage noticed only by Get counts too. Deleting
        // a null result is harmless.
        for (int i = 0; i < file->Count(); ++i)
            delete file->Get(file->KeyAt(i));
        EXPECT_NE(file->Stream()->Status, stOk) << "cut at " << size;
    }
}

// Byte offsets in the sample image, found from its own index.
struct Layout {
    std::size_t IndexPos;
    std::size_t FirstEntry; // the key "FormData": length byte
};

Layout LayoutOf(const Bytes& image) {
    // The header keeps the index offset in bytes 8 to 11, lowest byte first. The image must hold
    // the full 12-byte header. The first entry follows the two-byte count, hence the + 2 below.
    const std::size_t indexPos = image[8] | image[9] << 8 | image[10] << 16 | image[11] << 24;
    return {indexPos, indexPos + 2};
}

void PutU32(Bytes& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(ResourceFileTest, DamagedFilesAreStreamErrors) {
    const Bytes image = SampleImage();
    const Layout at = LayoutOf(image);
    // An entry is a length byte, the key, a four-byte offset and a four-byte size. With the eight
    // letters of "FormData", the offset starts 9 bytes into the entry, the size 13 and the next
    // entry 17.
    const std::size_t firstPos = at.FirstEntry + 1 + 8; // entry 0's object offset
    const std::size_t firstSize = firstPos + 4;
    const std::size_t secondKey = firstSize + 4; // entry 1: "FormDialog"
    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Damage;
    };
    // Each case breaks one rule that opening must check. Some values aim at careless arithmetic: a
    // size of 0xFFFFFFFF added to an offset in 32 bits wraps to one less than the offset, which
    // would seem to lie before the index.
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] = 'X'; }},
        {"version", [](Bytes& b) { b[4] = 2; }},
        {"index offset in the header", [](Bytes& b) { PutU32(b, 8, 4); }},
        {"index offset past the end",
         [&](Bytes& b) { PutU32(b, 8, static_cast<std::uint32_t>(b.size())); }},
        {"index offset far past the end", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFF0); }},
        {"entry count too large",
         [&](Bytes& b) {
             b[at.IndexPos] = 0xFF;
             b[at.IndexPos + 1] = 0xFF;
         }},
        {"entry count one too many", [&](Bytes& b) { b[at.IndexPos] = 4; }},
        {"object inside the header", [&](Bytes& b) { PutU32(b, firstPos, 3); }},
        {"object past the index",
         [&](Bytes& b) { PutU32(b, firstPos, static_cast<std::uint32_t>(at.IndexPos)); }},
        {"object size reaching into the index",
         [&](Bytes& b) { PutU32(b, firstSize, 0xFFFFFFFF); }},
        {"object size below a type number", [&](Bytes& b) { PutU32(b, firstSize, 1); }},
        {"keys out of order", [&](Bytes& b) { b[secondKey + 1] = 'A'; }},
        {"key repeated",
         [&](Bytes& b) {
             // With the length set to 8 below, the second key "FormDialog" now reads "FormData",
             // the same as the first.
             b[secondKey + 5] = 'D';
             b[secondKey + 6] = 'a';
             b[secondKey + 7] = 't';
             b[secondKey + 8] = 'a';
             b[secondKey] = 8;
         }},
        {"key length past the end", [&](Bytes& b) { b[at.FirstEntry] = 255; }},
    };
    for (const Case& c : cases) {
        Bytes bad = image;
        c.Damage(bad);
        auto file = OpenBytes(bad);
        EXPECT_EQ(file->Stream()->Status, stReadError) << c.Name;
        EXPECT_EQ(file->Count(), 0) << c.Name;
        file->Flush();
        EXPECT_EQ(StreamBytes(*file), bad) << c.Name << ": a damaged file is not written back";
    }
}

TEST_F(ResourceFileTest, AnObjectThatDoesNotFillItsEntryIsAnErrorOnGet) {
    Bytes image = SampleImage();
    const Layout at = LayoutOf(image);
    const std::size_t firstSize = at.FirstEntry + 1 + 8 + 4;
    // The entry still lies within the file's bounds, so opening succeeds and only Get can see the
    // mismatch.
    image[firstSize] -= 1; // FormData claims one byte less than its object takes
    auto file = OpenBytes(image);
    ASSERT_EQ(file->Stream()->Status, stOk);
    EXPECT_EQ(file->Get("FormData"), nullptr);
    EXPECT_EQ(file->Stream()->Status, stReadError);

    // An object of an unknown type is the stream's Get error.
    Bytes unknown = SampleImage();
    const std::size_t firstPos = at.FirstEntry + 1 + 8;
    // Two bytes of the offset are enough, as the sample is far smaller than 64 KB.
    const std::size_t objectPos = unknown[firstPos] | unknown[firstPos + 1] << 8;
    unknown[objectPos] = 0x77;
    auto other = OpenBytes(unknown);
    EXPECT_EQ(other->Get("FormData"), nullptr);
    EXPECT_EQ(other->Stream()->Status, stGetError);
}

TEST_F(ResourceFileTest, ADamagedFileOnDiskIsLeftAsItWas) {
    const std::string path = ScratchPath("damaged.rct");
    Bytes bad = SampleImage();
    bad[0] = 'X';
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is opened below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
    // The resource file is also a temporary: it is destroyed before the bytes are compared, so
    // anything written on closing would show.
    EXPECT_EQ(OpenFile(path, stOpen)->Stream()->Status, stReadError);
    EXPECT_EQ(FileBytes(path), bad);
}

} // namespace
