/*
 * Checks how the index maps topic numbers to file positions and how it is stored: a 16-bit count
 * followed by one 32-bit position for each number. Lookups answer -1 outside the index and
 * otherwise return the entry as it stands, even 0 or a negative one. Reading is all or nothing, so
 * a damaged record leaves an empty index.
 */
#include "helpfile/help_image.h"

#include "helpfile/help_index.h"
#include "streams/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(HelpIndexTest, PositionComparesTopicNumbersUnsigned) {
    THelpIndex index;
    index.Size = 3;
    index.Index = {40, 0, -7};
    struct Case {
        int Topic;
        std::int32_t Position;
    };
    // 65536 is topic 0 again; -1 is 65535.
    const Case cases[] = {{0, 40}, {1, 0}, {2, -7}, {3, -1}, {65535, -1}, {-1, -1}, {65536, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(index.Position(c.Topic), c.Position) << c.Topic;

    // A Size the array does not reach never reads outside it.
    index.Size = 5;
    EXPECT_EQ(index.Position(4), -1);
    EXPECT_EQ(THelpIndex().Position(0), -1);
}

TEST(HelpIndexTest, StoresItsLayoutAndReadsItBack) {
    THelpIndex index;
    index.Size = 3;
    // Two entries for a Size of 3: the missing one is written as 0, so the record always matches
    // its count and reads back with three.
    index.Index = {12, -1}; // the third number has no topic
    const THelpBytes bytes = StoredRecord(index);
    EXPECT_EQ(bytes,
              (THelpBytes{0x11, 0x27, 3, 0, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    TMemoryStream s(bytes);
    std::unique_ptr<TObject> obj(s.Get());
    auto* loaded = dynamic_cast<THelpIndex*>(obj.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Size, 3);
    EXPECT_EQ(loaded->Index, (std::vector<std::int32_t>{12, -1, 0}));

    TMemoryStream tooLarge;
    // Writing refuses a count that reading would reject.
    index.Size = THelpIndex::MaxSize + 1;
    tooLarge.Put(&index);
    EXPECT_EQ(tooLarge.Status, stWriteError);
}

TEST(HelpIndexTest, DamagedRecordsLeaveItEmpty) {
    struct Case {
        const char* Name;
        THelpBytes Fields; // after the type number
        int Status;
        int Size;
    };
    // 16382 entries (0x3FFE) are one too many even when the bytes are there.
    THelpBytes overLimit = {0xFE, 0x3F};
    // The added bytes are zeros and complete the record, so only the limit can make it fail.
    overLimit.resize(2 + 4 * 16382);
    THelpBytes atLimit = {0xFD, 0x3F};
    atLimit.resize(2 + 4 * 16381);
    const Case cases[] = {
        {"empty", {0, 0}, stOk, 0},
        {"no size", {7}, stReadError, 0},
        {"entries cut short", {2, 0, 1, 0, 0, 0, 2, 0}, stReadError, 0},
        {"size 65535", {0xFF, 0xFF, 1, 2, 3, 4}, stReadError, 0},
        {"over the limit", overLimit, stReadError, 0},
        {"at the limit", atLimit, stOk, 16381},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream s(c.Fields);
        THelpIndex index(s);
        EXPECT_EQ(s.Status, c.Status);
        EXPECT_EQ(index.Size, c.Size);
        // Size and the array must agree after a failure too, and no entry read before the cut may
        // remain.
        EXPECT_EQ(index.Index.size(), static_cast<std::size_t>(c.Size));
    }
}

} // namespace
