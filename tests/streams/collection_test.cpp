/*
 * Exercises a growable table of item pointers and its fixed-size-record variant: order, ownership,
 * growth, error reports and stored form. The fixture starts with items 1 to 3, and tests compare
 * the numbers left after each group of operations. Errors are read from Status and ErrorInfo,
 * which stay set until cleared. The stream tests build byte images by hand, load them and check
 * both the stream's status and what the collection holds afterwards. Simulated memory exhaustion
 * is ended before results are checked.
 */
#include "support/test_types.h"

#include "streams/collection.h"
#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The numbers of the items of a collection of TTestItems, in order.
std::vector<int> Numbers(const TCollection& c) {
    // Each item is cast and dereferenced, so the collection must hold TTestItems only and no null.
    std::vector<int> numbers;
    for (int i = 0; i < c.Count; ++i)
        numbers.push_back(static_cast<TTestItem*>(c.Items[i])->Number);
    return numbers;
}

// A collection of three items numbered 1 to 3; the default FreeItem deletes them.
class CollectionTest : public testing::Test {
protected:
    // Room for two, growing by two: the third insertion raises Limit from 2 to 4, which later
    // tests count on.
    void SetUp() override {
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(C.Insert(new TTestItem(i, "")));
    }
    // Reads the table directly, so unlike At it records no error; the index must be below Count.
    TTestItem* Item(int index) { return static_cast<TTestItem*>(C.Items[index]); }
    TCollection C{2, 2};
};

TEST_F(CollectionTest, OperationsKeepTheOrderTheyAreGiven) {
    auto* first = Item(0);
    EXPECT_EQ(C.At(0), first);
    EXPECT_TRUE(C.AtInsert(0, new TTestItem(0, "")));
    // An index equal to Count is valid and appends: four items are held here, so 4 is the end.
    EXPECT_TRUE(C.AtInsert(4, new TTestItem(4, "")));
    EXPECT_EQ(Numbers(C), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(C.IndexOf(first), 1);

    // AtFree removes and releases, whereas Delete, AtPut and AtDelete hand the item back to the
    // caller, which is why the test deletes those itself.
    C.AtFree(0);
    C.Delete(first); // removed, not released
    EXPECT_EQ(Numbers(C), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(C.IndexOf(first), -1);
    delete first;

    auto* replaced = Item(1);
    C.AtPut(1, new TTestItem(30, ""));
    delete replaced;
    // The items are now 2, 30, 4. Free releases 2, which moves 4 to index 1, where AtDelete takes
    // it out.
    C.Free(Item(0));
    auto* last = Item(1);
    C.AtDelete(1);
    delete last;
    EXPECT_EQ(Numbers(C), (std::vector<int>{30}));
    EXPECT_EQ(C.Status, 0);
}

TEST_F(CollectionTest, IndexErrorsAreRecordedAndChangeNothing) {
    TTestItem stranger(99, "");
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"At(-1)", [&] { EXPECT_EQ(C.At(-1), nullptr); }},
        {"At(Count)", [&] { EXPECT_EQ(C.At(3), nullptr); }},
        {"AtInsert(Count + 1)", [&] { EXPECT_FALSE(C.AtInsert(4, &stranger)); }},
        {"AtDelete(Count)", [&] { C.AtDelete(3); }},
        {"AtFree(-1)", [&] { C.AtFree(-1); }},
        {"AtPut(Count)", [&] { C.AtPut(3, &stranger); }},
        {"Delete(stranger)", [&] { C.Delete(&stranger); }},
        {"Free(stranger)", [&] { C.Free(&stranger); }}, // must not delete a stack object
    };
    // Status is cleared before each operation; otherwise the error of the previous case would
    // satisfy the check for this one.
    for (const auto& [name, op] : cases) {
        C.Status = 0;
        op();
        EXPECT_EQ(C.Status, coIndexError) << name;
        EXPECT_EQ(Numbers(C), (std::vector<int>{1, 2, 3})) << name;
    }
    // ErrorInfo carries the offending index.
    C.At(7);
    EXPECT_EQ(C.ErrorInfo, 7);
}

TEST_F(CollectionTest, TheTableGrowsByDeltaAndAFixedTableOverflows) {
    EXPECT_EQ(C.Limit, 4);
    // The fourth item fills the table of 4; the fifth makes it grow by Delta to 6.
    C.Insert(new TTestItem(4, ""));
    C.Insert(new TTestItem(5, ""));
    EXPECT_EQ(C.Limit, 6);

    // With Delta 0 the table cannot grow: the sixth item takes the last slot and the seventh is
    // refused. A refused item stays the caller's, so a stack object will do.
    C.Delta = 0;
    C.Insert(new TTestItem(6, ""));
    TTestItem refused(7, "");
    EXPECT_FALSE(C.Insert(&refused));
    EXPECT_EQ(C.Status, coOverflow);
    EXPECT_EQ(C.ErrorInfo, 6);
    EXPECT_EQ(C.Count, 6);
}

TEST_F(CollectionTest, SetLimitStaysBetweenCountAndTheMaximum) {
    // A limit below Count would drop items, so 1 becomes 3.
    C.SetLimit(1);
    EXPECT_EQ(C.Limit, 3);
    EXPECT_EQ(Numbers(C), (std::vector<int>{1, 2, 3}));
    C.SetLimit(100000);
    EXPECT_EQ(C.Limit, MaxCollectionSize);
    EXPECT_EQ(Numbers(C), (std::vector<int>{1, 2, 3}));
}

TEST_F(CollectionTest, WithoutMemoryTheTableStaysAndInsertionOverflows) {
    // Gives up the spare fourth slot, so that the next insertion needs a new table and meets the
    // exhausted memory.
    C.SetLimit(3);
    SimulateMemoryExhaustion(0);
    C.SetLimit(50);
    TTestItem refused(4, "");
    const bool taken = C.Insert(&refused);
    EndMemoryExhaustion();
    EXPECT_EQ(C.Limit, 3);
    EXPECT_FALSE(taken);
    EXPECT_EQ(C.Status, coOverflow);
    EXPECT_EQ(Numbers(C), (std::vector<int>{1, 2, 3}));
}

TEST(CollectionLimitTest, HoldsNoMoreThanMaxCollectionSize) {
    // Growing from 10 in steps of 1000, the table must stop at the maximum rather than step past
    // it.
    TCollection c(10, 1000);
    for (int i = 0; i < MaxCollectionSize; ++i)
        ASSERT_TRUE(c.Insert(nullptr));
    EXPECT_EQ(c.Limit, MaxCollectionSize);
    EXPECT_FALSE(c.Insert(nullptr));
    EXPECT_EQ(c.Status, coOverflow);
    EXPECT_EQ(c.Count, MaxCollectionSize);
}

// An Error override hears of each error: the data collection shows its message there.
class TCountingCollection : public TCollection {
public:
    using TCollection::TCollection;
    std::vector<int> Codes;
    // Notes the code, then passes it on so that the base class still does its own handling.
    void Error(int code, int info) override {
        Codes.push_back(code);
        TCollection::Error(code, info);
    }
};

TEST(CollectionErrorTest, ErrorIsVirtual) {
    // No room and no growth, so even the first insertion overflows.
    TCountingCollection c(0, 0);
    c.At(0);
    EXPECT_FALSE(c.Insert(nullptr));
    EXPECT_EQ(c.Codes, (std::vector<int>{coIndexError, coOverflow}));
}

TEST_F(CollectionTest, IteratorsVisitItemsInOrder) {
    std::vector<int> seen;
    C.ForEach([&](void* item) { seen.push_back(static_cast<TTestItem*>(item)->Number); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    const auto above1 = [](void* item) { return static_cast<TTestItem*>(item)->Number > 1; };
    // Items 2 and 3 both match: FirstThat yields the one at index 1, LastThat the one at index 2.
    EXPECT_EQ(C.FirstThat(above1), Item(1));
    EXPECT_EQ(C.LastThat(above1), Item(2));
    EXPECT_EQ(C.FirstThat([](void*) { return false; }), nullptr);
}

TEST_F(CollectionTest, ObjectItemsStoreAndLoadThroughPutAndGet) {
    RegisterTestTypes();
    TMemoryStream s;
    C.Store(s);
    // Count 3, Limit 4 and Delta 2, each as 16 bits with the low byte first; the items follow.
    EXPECT_EQ((Bytes(s.Data().begin(), s.Data().begin() + 6)), (Bytes{3, 0, 4, 0, 2, 0}));
    s.Seek(0);
    TCollection back;
    ASSERT_TRUE(back.Load(s));
    EXPECT_EQ(Numbers(back), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(back.Limit, 4);
    EXPECT_EQ(back.Delta, 2);

    // A null item cannot come back (Load takes it for a failure), so it is not stored.
    C.Insert(nullptr);
    TMemoryStream refused;
    C.Store(refused);
    EXPECT_EQ(refused.Status, stPutError);
}

// The stored image of a collection of 4-byte records keyed by their text.
Bytes RecordsImage(std::int16_t count, std::int16_t limit, std::int16_t delta, int records) {
    // The record size comes first, then the three counts, low byte first. The count is separate
    // from the number of records written, so an image can claim more than it holds.
    Bytes bytes{4, 0};
    for (const std::int16_t v : {count, limit, delta}) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    for (int i = 0; i < records; ++i)
        bytes.insert(bytes.end(), {2, 'k', static_cast<std::uint8_t>('a' + i), 0});
    bytes.push_back(1); // Duplicates
    return bytes;
}

TEST(CollectionStreamTest, RecordsStoreInTheirLayout) {
    TTestRecords records(4, 5, 7);
    records.Duplicates = true;
    // Inserted as b, a but stored as a, b: the records are kept in key order.
    records.Insert(records.NewRecord("b", 0));
    records.Insert(records.NewRecord("a", 0));
    TMemoryStream s;
    records.Store(s);
    EXPECT_EQ(s.Data(), (Bytes{4, 0, 2, 0, 5, 0, 7, 0, 1, 'a', 0, 0, 1, 'b', 0, 0, 1}));

    TTestRecords empty(4, 5, 7);
    TMemoryStream e;
    empty.Store(e);
    EXPECT_EQ(e.Data(), (Bytes{4, 0, 0, 0, 5, 0, 7, 0, 0}));
}

TEST(CollectionStreamTest, LoadRestoresRecordsAndCapsTheLimit) {
    TMemoryStream s(RecordsImage(3, 20000, 9, 3));
    // The record size of 1 given here gives way to the 4 in the image.
    TTestRecords records(1);
    ASSERT_TRUE(records.Load(s));
    EXPECT_EQ(records.Count, 3);
    EXPECT_EQ(records.Limit, MaxCollectionSize);
    EXPECT_EQ(records.Delta, 9);
    EXPECT_TRUE(records.Duplicates);
    EXPECT_EQ(PStrText(records.At(2)), "kc");
    EXPECT_EQ(s.GetPos(), s.GetSize());
}

TEST(CollectionStreamTest, DamagedCountsFailTheLoadAsAWhole) {
    struct Case {
        const char* Name;
        Bytes Image;
        int Status;
    };
    Bytes noDuplicates = RecordsImage(2, 2, 0, 2);
    noDuplicates.pop_back();
    Bytes cutRecord = RecordsImage(2, 2, 0, 2);
    // Takes off the Duplicates byte and the last two bytes of the second record.
    cutRecord.resize(cutRecord.size() - 3);
    const Case cases[] = {
        {"negative count", RecordsImage(-1, 2, 0, 0), stReadError},
        {"count above the maximum", RecordsImage(16381, 16381, 0, 0), stReadError},
        {"count beyond the bytes left", RecordsImage(200, 200, 0, 2), stReadError},
        {"negative limit", RecordsImage(1, -5, 0, 1), stReadError},
        {"negative delta", RecordsImage(1, 1, -1, 1), stReadError},
        {"record cut short", cutRecord, stReadError},
        {"duplicates missing", noDuplicates, stReadError},
        {"counts cut short", Bytes{4, 0, 1, 0, 1}, stReadError},
        // Found by fuzzing: a key longer than its record made Compare read past it.
        {"key longer than its record",
         Bytes{4, 0, 2, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 4, 'b', 'c', 'd', 1}, stReadError},
    };
    for (const Case& c : cases) {
        TMemoryStream s(c.Image);
        TTestRecords records(4);
        // An old record shows that a failed load leaves the collection empty, not with its former
        // contents.
        records.Insert(records.NewRecord("old"));
        EXPECT_FALSE(records.Load(s)) << c.Name;
        EXPECT_EQ(s.Status, c.Status) << c.Name;
        EXPECT_EQ(records.Count, 0) << c.Name;
    }
}

TEST(CollectionStreamTest, MemoryRunningOutFailsTheLoadAsAWhole) {
    // Allowances: 0 fails the table, 2 fails the second record.
    for (const int allowance : {0, 2}) {
        // With an allowance of 2 the table and the first record succeed, yet Count must still end
        // at 0. The image itself is sound, so the status is stGetError, not the stReadError of
        // damaged bytes.
        TMemoryStream s(RecordsImage(3, 3, 0, 3));
        TTestRecords records(4, 0, 0);
        SimulateMemoryExhaustion(allowance);
        const bool loaded = records.Load(s);
        EndMemoryExhaustion();
        EXPECT_FALSE(loaded) << allowance;
        EXPECT_EQ(s.Status, stGetError) << allowance;
        EXPECT_EQ(records.Count, 0) << allowance;
    }
}

} // namespace
