/*
 * Checks the sorted string collections: where Search lands, where Insert puts equal items, how
 * Compare ranks bytes, and whether contents and settings survive a trip through a memory stream.
 * Items are blocks made by NewStr. Once Insert has returned true a test leaves the block to the
 * collection; one that was not inserted is released with DisposeStr.
 */
#include "support/test_types.h"

#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "streams/string_collection.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const TCollection& c) {
    std::vector<std::string> texts;
    for (int i = 0; i < c.Count; ++i)
        texts.emplace_back(PStrText(c.Items[i]));
    return texts;
}

// A string collection with duplicates holding b, d, d, f.
class SortedCollectionTest : public testing::Test {
protected:
    void SetUp() override {
        C.Duplicates = true;
        for (const char* text : {"d", "f", "b", "d"})
            ASSERT_TRUE(C.Insert(NewStr(text)));
    }
    TStringCollection C{4, 4};
};

TEST_F(SortedCollectionTest, SearchGivesTheFirstItemNotBeforeTheKey) {
    struct Case {
        const char* Key;
        bool Found;
        int Index;
    };
    // The index on a miss is the insertion point: c falls between b at 0 and the first d at 1, so
    // it gives 1, e comes after both d items at 3, and g gives 4, the item count.
    const Case cases[] = {{"a", false, 0}, {"b", true, 0}, {"c", false, 1}, {"d", true, 1},
                          {"e", false, 3}, {"f", true, 3}, {"g", false, 4}, {"", false, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<unsigned char, void (*)(unsigned char*)> key(NewStr(c.Key), DisposeStr);
        // No case expects -1, so a Search that leaves the index unset on a miss fails the check.
        int index = -1;
        EXPECT_EQ(C.Search(key.get(), index), c.Found) << c.Key;
        EXPECT_EQ(index, c.Index) << c.Key;
    }
}

TEST_F(SortedCollectionTest, DuplicatesGoBeforeTheFirstEqualItem) {
    unsigned char* third = NewStr("d");
    ASSERT_TRUE(C.Insert(third));
    EXPECT_EQ(Texts(C), (std::vector<std::string>{"b", "d", "d", "d", "f"}));
    // The texts alone cannot tell three equal items apart, so the address shows that the new one
    // went in at 1, ahead of the older two.
    EXPECT_EQ(C.At(1), third);
    EXPECT_EQ(C.IndexOf(third), 1);
    EXPECT_EQ(C.IndexOf(C.At(3)), 3) << "IndexOf finds the very item among equal ones";
    // Equal text is not enough for IndexOf: this block was never inserted, so the answer is -1 and
    // the test still has to release it.
    unsigned char* stranger = NewStr("d");
    EXPECT_EQ(C.IndexOf(stranger), -1);
    DisposeStr(stranger);
}

TEST_F(SortedCollectionTest, WithoutDuplicatesAnEqualItemIsNotInserted) {
    // Switching the flag off affects later inserts only; the two d items already held stay, as the
    // list below shows.
    C.Duplicates = false;
    unsigned char* again = NewStr("f");
    EXPECT_FALSE(C.Insert(again));
    DisposeStr(again);
    EXPECT_TRUE(C.Insert(NewStr("e")));
    EXPECT_EQ(Texts(C), (std::vector<std::string>{"b", "d", "d", "e", "f"}));
    EXPECT_EQ(C.Status, 0) << "a refused duplicate is no error";
}

TEST(StringCollectionTest, CompareIsBytewiseWithTheShorterFirst) {
    struct Case {
        std::string A;
        std::string B;
        int Sign;
    };
    // Bytes rank as unsigned values, so 0x7F comes before 0x80. In the dated pair the first
    // difference is a blank against a 1, which puts the right-aligned 12 before 100.
    const Case cases[] = {
        {"", "", 0},          {"", "a", -1},       {"a", "ab", -1},
        {"ab", "b", -1},      {"abc", "abc", 0},   {"B", "a", -1},
        {"\x7F", "\x80", -1}, {"\xFF", "\x01", 1}, {"1993/01/05    12", "1993/01/05   100", -1},
    };
    TStringCollection c;
    for (const Case& k : cases) {
        unsigned char* a = NewStr(k.A);
        unsigned char* b = NewStr(k.B);
        const int r = c.Compare(a, b);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1; swapping the
        // arguments must negate it exactly.
        EXPECT_EQ((r > 0) - (r < 0), k.Sign) << k.A << " vs " << k.B;
        EXPECT_EQ(c.Compare(b, a), -r) << k.A << " vs " << k.B;
        DisposeStr(a);
        DisposeStr(b);
    }
}

TEST(StringCollectionTest, StoresAndLoadsThroughItsRegistration) {
    RegisterTestTypes();
    TTestStrings strings(2, 2);
    strings.Duplicates = true;
    for (const char* text : {"pear", "", "apple", "pear"})
        strings.Insert(NewStr(text));
    TMemoryStream s;
    s.Put(&strings);
    // The record opens with the type number, low byte first: otTestStrings is 64005, or 0xFA05,
    // hence 05 FA.
    EXPECT_EQ((Bytes(s.Data().begin(), s.Data().begin() + 9)),
              (Bytes{0x05, 0xFA, 4, 0, 4, 0, 2, 0, 0}));

    s.Seek(0);
    std::unique_ptr<TObject> obj(s.Get());
    auto* back = dynamic_cast<TTestStrings*>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Texts(*back), (std::vector<std::string>{"", "apple", "pear", "pear"}));
    EXPECT_TRUE(back->Duplicates);
    EXPECT_NE(back->At(0), nullptr) << "a loaded empty text is a block of its own";
}

TEST(StringCollectionTest, RecordsKeyedByTheirLeadingTextKeepThatOrder) {
    TTestRecords records(16);
    records.Insert(records.NewRecord("1993/02/01", 0x01));
    records.Insert(records.NewRecord("1993/01/05", 0x02));
    records.Insert(records.NewRecord("1993/01/31", 0x03));
    ASSERT_EQ(records.Count, 3);
    // Length byte and date fill bytes 0 to 10 of the 16, so byte 15 still holds the fill value and
    // tells which record landed here.
    EXPECT_EQ(static_cast<unsigned char*>(records.At(0))[15], 0x02);
    EXPECT_EQ(static_cast<unsigned char*>(records.At(1))[15], 0x03);
    EXPECT_EQ(static_cast<unsigned char*>(records.At(2))[15], 0x01);
}

} // namespace
