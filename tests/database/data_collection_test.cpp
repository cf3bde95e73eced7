#include "database/data_collection.h"

#include "database/receipt.h"
#include "database/record_rows.h"
#include "database/register_database.h"
#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "streams/resource_file.h"
#include "support/bytes.h"
#include "support/stream_round_trip.h"
#include "ui/core/geometry.h"
#include "ui/views/view_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
Bytes Text(const std::string& s) { return {s.begin(), s.end()}; }
Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

// The stored collection of a file of two receipts on one day, byte by byte. The second
// receipt's name was "Bobby" before it was cut to "Bob": its old letters stay.
const Bytes Receipt12 = Join({
    {10},
    Text("1993/01/05"), // RcptDate
    {6},
    Text("    12"), // Acct, right-aligned
    {13},
    Text("Acme Hardware"),
    Zeros(22), // Name
    {8},
    Text("1,234.50"),
    Zeros(4), // RcptAmnt
    {10},
    Text("12 Main St"),
    Zeros(30),    // RcptAddr
    {0x01, 0x00}, // RcptType: CashSale
    {0x03, 0x00}, // PaidBy: CreditCard
});
const Bytes Receipt100 = Join({
    {10},
    Text("1993/01/05"),
    {6},
    Text("   100"),
    {3},
    Text("Bobby"),
    Zeros(30),
    {4},
    Text("9.95"),
    Zeros(8),
    {0},
    Zeros(40),
    {0x06, 0x00}, // UD3
    {0x01, 0x00}, // Cash
});
const Bytes Fixture = Join({
    {0x42, 0x27},                         // type number 10050
    {0x70, 0x00},                         // ItemSize 112
    {0x02, 0x00, 0xE8, 0x03, 0xE8, 0x03}, // Count 2, Limit 1000, Delta 1000
    Receipt12,
    Receipt100,
    {0x01}, // Duplicates
    {0x00}, // KeyType: StringKey
    {4},
    Text("Acme"),                         // BusinessName
    {0x0B, 0x00, 0xC9, 0x07, 0x01, 0x00}, // Key2Ofs 11, FiscalYear 1993, FiscalMonth 1
});

// Offsets of the counts and of the trailing fields inside Fixture.
constexpr std::size_t CountAt = 4, LimitAt = 6, DeltaAt = 8, TrailAt = 10 + 2 * 112;

Bytes With(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
    for (const std::uint8_t v : values)
        bytes[at++] = v;
    return bytes;
}

// A receipt whose bytes after its texts are fill.
TDataRec Receipt(const char* date, const char* acct, const char* name = "", std::uint8_t fill = 0) {
    TDataRec r;
    std::memset(&r, fill, sizeof r);
    SetFieldText(r.RcptDate, date);
    SetFieldText(r.Acct, acct);
    SetFieldText(r.Name, name);
    return r;
}

// A heap copy of a record, as the collection owns it.
void* NewItem(const void* rec, std::size_t size) {
    void* item = MemAlloc(size);
    std::memcpy(item, rec, size);
    return item;
}

std::unique_ptr<TDataCollection> NewReceipts() {
    auto c = std::make_unique<TDataCollection>(1000, 1000, 112, StringKey, "Acme", ReceiptKey2Ofs,
                                               1993, 1);
    c->Duplicates = true;
    return c;
}

// A record of a LongIntKey collection: the number in little-endian order, then two bytes.
Bytes LongRec(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u),
            static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24),
            'x',
            'y'};
}

// The sign of the order of two records' sort keys, which must be Compare's.
int KeySign(const TDataCollection& c, const void* a, const void* b) {
    std::string x = "kept";
    std::string y;
    c.AppendSortKey(a, x);
    c.AppendSortKey(b, y);
    const int r = std::string_view(x).substr(4).compare(y);
    return (r > 0) - (r < 0);
}

Bytes ItemBytes(const TDataCollection& c, int index) {
    const auto* p = static_cast<const std::uint8_t*>(c.At(index));
    return {p, p + c.ItemSize};
}

// Stands in for the program: counts the out-of-memory messages.
class TMemoryWatch : public TViewRoot {
public:
    TMemoryWatch() : TViewRoot(TRect(0, 0, 10, 2)) {}
    void OutOfMemory() override { ++Messages; }
    int Messages = 0;
};

class DataCollectionTest : public testing::Test {
protected:
    void SetUp() override {
        InitMemory();
        ASSERT_TRUE(RegisterDatabase());
    }
    void TearDown() override {
        EndMemoryExhaustion();
        RestoreReserve();
    }
};

TEST_F(DataCollectionTest, StoresTwoReceiptsExactlyAsTheFileHoldsThem) {
    auto c = NewReceipts();
    TDataRec bob = Receipt("1993/01/05", "   100", "Bobby");
    SetFieldText(bob.Name, "Bob");
    SetFieldText(bob.RcptAmnt, "9.95");
    bob.SetRcptType(UD3);
    bob.SetPaidBy(Cash);
    TDataRec acme = Receipt("1993/01/05", "    12", "Acme Hardware");
    SetFieldText(acme.RcptAmnt, "1,234.50");
    SetFieldText(acme.RcptAddr, "12 Main St");
    acme.SetRcptType(CashSale);
    acme.SetPaidBy(CreditCard);
    ASSERT_TRUE(c->Insert(NewItem(&bob, 112)));
    ASSERT_TRUE(c->Insert(NewItem(&acme, 112)));
    EXPECT_EQ(StoredBytes(*c), Fixture);
}

TEST_F(DataCollectionTest, LoadsTheStoredFileBack) {
    std::unique_ptr<TDataCollection> c = LoadAs<TDataCollection>(Fixture);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ItemSize, 112);
    ASSERT_EQ(c->Count, 2);
    EXPECT_EQ(c->Limit, 1000);
    EXPECT_EQ(c->Delta, 1000);
    EXPECT_EQ(ItemBytes(*c, 0), Receipt12);
    EXPECT_EQ(ItemBytes(*c, 1), Receipt100);
    EXPECT_TRUE(c->Duplicates);
    EXPECT_EQ(c->KeyType, StringKey);
    EXPECT_EQ(PStrText(c->BusinessName), "Acme");
    EXPECT_EQ(c->Key2Ofs, 11);
    EXPECT_EQ(c->FiscalYear, 1993);
    EXPECT_EQ(c->FiscalMonth, 1);
    EXPECT_EQ(c->Status, 0);
    EXPECT_EQ(StoredBytes(*c), Fixture);
}

// Loaded records share one block; freeing them one by one, taking one out
// and putting it back, adding new ones and loading again must neither leak
// nor free anything twice (the sanitizer build watches).
// Year-first dates were once stored as typed; a load reads each as the date
// it names, in its full form and in its place in date order.
TEST_F(DataCollectionTest, ALoadGivesShortStoredDatesTheirFullFormAndPlace) {
    auto c = NewReceipts();
    for (const char* date : {"1992/08/01", "1993/ 3/16", "1993/06/30", "1993/3/15", "damaged"}) {
        const TDataRec r = Receipt(date, "     1", date);
        ASSERT_TRUE(c->Insert(NewItem(&r, 112)));
    }
    std::unique_ptr<TDataCollection> loaded = LoadAs<TDataCollection>(StoredBytes(*c));
    ASSERT_NE(loaded, nullptr);
    std::vector<std::pair<std::string, std::string>> order;
    for (int i = 0; i < loaded->Count; ++i) {
        const auto& r = *static_cast<const TDataRec*>(loaded->At(i));
        order.emplace_back(FieldText(r.RcptDate), FieldText(r.Name));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1992/08/01", "1992/08/01"}, {"1993/03/15", "1993/3/15"}, {"1993/03/16", "1993/ 3/16"},
        {"1993/06/30", "1993/06/30"}, {"damaged", "damaged"}, // no date: kept as stored
    };
    EXPECT_EQ(order, expected);
    // A store writes what was loaded, full dates and all.
    EXPECT_EQ(StoredBytes(*LoadAs<TDataCollection>(StoredBytes(*loaded))), StoredBytes(*loaded));
}

// A date that has the full form at a glance (its length and both separators)
// is still read whole when any of its eight digits is not one; one in the full
// form is left byte for byte, a length byte above the field's capacity included.
TEST_F(DataCollectionTest, ALoadTellsFullDatesFromNearMisses) {
    struct Case {
        std::uint8_t length;
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {10, "1993/06/30", "1993/06/30"}, {255, "1993/06/30", "1993/06/30"},
        {10, "1993/ 6/30", "1993/06/30"}, {10, "1993/06/ 3", "1993/06/03"},
        {10, "1993/06/3:", "1993/06/3:"}, {10, "1993/06/:3", "1993/06/:3"},
        {10, "1:93/06/30", "1:93/06/30"}, {10, "1993/0\xb0/30", "1993/0\xb0/30"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        auto c = NewReceipts();
        TDataRec r = Receipt(k.stored, "     1");
        r.RcptDate[0] = k.length;
        ASSERT_TRUE(c->Insert(NewItem(&r, 112)));
        std::unique_ptr<TDataCollection> loaded = LoadAs<TDataCollection>(StoredBytes(*c));
        ASSERT_NE(loaded, nullptr);
        const auto& got = *static_cast<const TDataRec*>(loaded->At(0));
        EXPECT_EQ(FieldText(got.RcptDate), k.loaded);
        if (std::string_view(k.stored) == k.loaded) {
            EXPECT_EQ(got.RcptDate[0], k.length);
        }
    }
}

// A memory stream whose reads fail from an offset on, as a disk that fails
// part way through a file.
class TFailingStream : public TMemoryStream {
public:
    TFailingStream(std::vector<std::uint8_t> bytes, std::int64_t failAt)
        : TMemoryStream(std::move(bytes)), FailAt(failAt) {}

protected:
    void DoRead(void* buf, std::size_t count) override {
        if (DoGetPos() + static_cast<std::int64_t>(count) > FailAt)
            Error(stReadError, EIO);
        else
            TMemoryStream::DoRead(buf, count);
    }

private:
    std::int64_t FailAt;
};

// Records many times the resource file's read-ahead come from its file in one
// run past it; each byte of that run is still under the object's checksum,
// and a read that fails in it leaves nothing loaded.
TEST_F(DataCollectionTest, ManyRecordsComeFromAResourceFileWholeOrNotAtAll) {
    auto c = NewReceipts();
    c->SetLimit(3000);
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "Customer " + std::to_string(i);
        const TDataRec r =
            Receipt("1993/01/05", "     1", name.c_str(), static_cast<std::uint8_t>(i));
        ASSERT_TRUE(c->Insert(NewItem(&r, 112)));
    }
    const Bytes stored = StoredBytes(*c);
    TResourceFile writer(std::make_unique<TMemoryStream>());
    ASSERT_TRUE(writer.Put(c.get(), "FormData"));
    writer.Flush();
    const Bytes image = static_cast<const TMemoryStream*>(writer.Stream())->Data();
    const auto at = std::search(image.begin(), image.end(), stored.begin(), stored.end());
    ASSERT_NE(at, image.end());
    const std::size_t pos = static_cast<std::size_t>(at - image.begin());

    const auto get = [](std::unique_ptr<TStream> s, int& status) {
        TResourceFile file(std::move(s));
        std::unique_ptr<TObject> obj(file.Get("FormData"));
        status = file.Stream()->Status;
        return std::unique_ptr<TDataCollection>(dynamic_cast<TDataCollection*>(obj.release()));
    };
    int status = 0;
    std::unique_ptr<TDataCollection> whole = get(std::make_unique<TMemoryStream>(image), status);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(StoredBytes(*whole), stored);

    for (const std::size_t damage :
         {pos + 200, pos + 70'000, pos + stored.size() / 2, pos + stored.size() - 20}) {
        SCOPED_TRACE(damage - pos);
        Bytes bad = image;
        bad[damage] ^= 0x01;
        EXPECT_EQ(get(std::make_unique<TMemoryStream>(bad), status), nullptr);
        EXPECT_EQ(status, stReadError);
        EXPECT_EQ(get(std::make_unique<TFailingStream>(image, damage), status), nullptr);
        EXPECT_EQ(status, stReadError);
    }
}

TEST_F(DataCollectionTest, LoadedRecordsAreReleasedOneByOne) {
    std::unique_ptr<TDataCollection> c = LoadAs<TDataCollection>(Fixture);
    ASSERT_NE(c, nullptr);
    void* first = c->At(0);
    c->AtDelete(0);
    const TDataRec extra = Receipt("1993/02/01", "     7");
    ASSERT_TRUE(c->Insert(NewItem(&extra, 112)));
    ASSERT_TRUE(c->Insert(first));
    EXPECT_EQ(ItemBytes(*c, 0), Receipt12);
    c->AtFree(0);
    c->AtFree(0);
    ASSERT_EQ(c->Count, 1);

    // Loads into the same collection, over what it holds.
    TMemoryStream again(Fixture);
    again.ReadU16(); // the type number
    ASSERT_TRUE(c->Load(again));
    ASSERT_EQ(c->Count, 2);
    TMemoryStream third(Fixture);
    third.ReadU16();
    ASSERT_TRUE(c->Load(third));
    EXPECT_EQ(ItemBytes(*c, 1), Receipt100);
}

TEST_F(DataCollectionTest, RowsTakenOverAreReleasedOneByOne) {
    auto c = NewReceipts();
    const TDataRec held = Receipt("1993/01/05", "     1");
    ASSERT_TRUE(c->Insert(NewItem(&held, 112)));
    // Rows over two blocks, the second only begun.
    TRecordRows rows(2);
    for (int i = 0; i < 3; ++i)
        rows.emplace_back() = Receipt("1993/02/01", ("     " + std::to_string(i)).c_str());
    std::vector<void*> places;
    for (std::size_t i = 0; i < rows.size(); ++i)
        places.push_back(&rows[i]);
    ASSERT_TRUE(c->TakeRows(rows));
    EXPECT_TRUE(rows.empty());
    for (void* p : places)
        ASSERT_TRUE(c->Insert(p));
    ASSERT_EQ(c->Count, 4);
    // A record that the find remembers is forgotten as it goes.
    FoundRecord = static_cast<PDataRec>(c->At(2));
    c->AtFree(2);
    EXPECT_EQ(FoundRecord, nullptr);
    // One taken out lives as long as the collection; the others go with it.
    void* out = c->At(1);
    c->AtDelete(1);
    EXPECT_EQ(ItemBytes(*c, 1), Bytes(static_cast<unsigned char*>(places[2]),
                                      static_cast<unsigned char*>(places[2]) + 112));
    EXPECT_EQ(out, places[0]);
    c->FreeItem(out);
    c->FreeAll();
    EXPECT_EQ(c->Count, 0);

    // Rows given back before a block fills leave it empty; a row taken again
    // starts as zero bytes. The block that went in is freed with the
    // collection, as is a record taken out and kept.
    TRecordRows more(4);
    more.emplace_back() = held;
    more.pop_back();
    const TDataRec& again = more.emplace_back();
    EXPECT_EQ(Bytes(reinterpret_cast<const unsigned char*>(&again),
                    reinterpret_cast<const unsigned char*>(&again) + 112),
              Bytes(112, 0));
    more[0] = held;
    more.emplace_back() = held;
    void* first = &more[0];
    void* second = &more[1];
    ASSERT_TRUE(c->TakeRows(more));
    ASSERT_TRUE(c->Insert(first));
    ASSERT_TRUE(c->Insert(second));
    c->AtDelete(0);
}

TEST_F(DataCollectionTest, OnlyReceiptsTakeRows) {
    TDataCollection c(10, 5, 4, LongIntKey, "", 0, 2024, 7);
    TRecordRows rows;
    rows.emplace_back();
    EXPECT_FALSE(c.TakeRows(rows));
    EXPECT_EQ(rows.size(), 1U) << "the rows stay the caller's";
}

TEST_F(DataCollectionTest, AnEmptyCollectionStoresItsCountsAndFacts) {
    TDataCollection c(10, 5, 112, LongIntKey, "", 0, 2024, 7);
    const Bytes image{0x42, 0x27, 0x70, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x05, 0x00,
                      0x00, 0x01, 0x00, 0x00, 0x00, 0xE8, 0x07, 0x07, 0x00};
    EXPECT_EQ(StoredBytes(c), image);
    std::unique_ptr<TDataCollection> back = LoadAs<TDataCollection>(image);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count, 0);
    EXPECT_EQ(back->Limit, 10);
    EXPECT_EQ(back->KeyType, LongIntKey);
    EXPECT_EQ(back->BusinessName, nullptr) << "an empty name is absent";
    EXPECT_EQ(back->FiscalMonth, 7);
}

TEST_F(DataCollectionTest, ReceiptsCompareByFoldedDateThenAccount) {
    struct Case {
        const char* Name;
        TDataRec A;
        TDataRec B;
        int Sign;
    };
    const Case cases[] = {
        {"letters a to z fold", Receipt("1993/01/05", "   abc"), Receipt("1993/01/05", "   ABC"),
         0},
        {"{ is not [", Receipt("1993/01/05", "     {"), Receipt("1993/01/05", "     ["), 1},
        {"code page 437 letters do not fold", Receipt("1993/01/05", "     \x82"),
         Receipt("1993/01/05", "     \x90"), -1},
        {"account 12 before 100", Receipt("1993/01/05", "    12"), Receipt("1993/01/05", "   100"),
         -1},
        {"the date decides first", Receipt("1992/12/31", "   100"), Receipt("1993/01/05", "    12"),
         -1},
        {"the name is no key", Receipt("1993/01/05", "    12", "Zed"),
         Receipt("1993/01/05", "    12", "Ann"), 0},
        {"bytes after the lengths do not count", Receipt("1993/01", "12", "", 'z'),
         Receipt("1993/01", "12"), 0},
        {"the shorter text first", Receipt("1993/01/05", "    1"), Receipt("1993/01/05", "    12"),
         -1},
        {"texts join without a separator", Receipt("1993/01/0", "5"), Receipt("1993/01/05", ""), 0},
    };
    auto c = NewReceipts();
    for (const Case& k : cases) {
        const int r = c->Compare(&k.A, &k.B);
        EXPECT_EQ((r > 0) - (r < 0), k.Sign) << k.Name;
        EXPECT_EQ(c->Compare(&k.B, &k.A), -r) << k.Name;
        EXPECT_EQ(KeySign(*c, &k.A, &k.B), k.Sign) << k.Name;
    }
    TDataCollection dateOnly(0, 0, 112, StringKey, "", 0, 1993, 1);
    const TDataRec a = Receipt("1993/01/05", "    12");
    const TDataRec b = Receipt("1993/01/05", "   100");
    EXPECT_EQ(dateOnly.Compare(&a, &b), 0) << "with Key2Ofs 0 only the first text counts";
    EXPECT_EQ(KeySign(dateOnly, &a, &b), 0);
}

TEST_F(DataCollectionTest, EveryByteFoldsAloneWhereverItStandsInTheText) {
    // Each byte value at each place in a word of eight, among others.
    TDataCollection c(0, 0, 300, StringKey, "", 0, 1993, 1);
    for (int shift = 0; shift < 8; ++shift) {
        std::vector<std::uint8_t> rec(300, 0);
        rec[0] = 255;
        std::string expected;
        for (int i = 0; i < 255; ++i) {
            const int v = (i + shift * 37) % 255 + 1;
            rec[static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(v);
            expected += static_cast<char>(v >= 'a' && v <= 'z' ? v - 32 : v);
        }
        std::string key;
        c.AppendSortKey(rec.data(), key);
        EXPECT_EQ(key, expected) << shift;
    }
}

TEST_F(DataCollectionTest, TheComparisonTextStaysInsideItsRecordAndIn255Characters) {
    // Two 200-character texts, at 0 and at 250: the joined text is cut at 255
    // characters, so only the first 55 of the second text count.
    TDataCollection c(0, 0, 500, StringKey, "", 250, 1993, 1);
    std::vector<std::uint8_t> a(500, 'k'), b(500, 'k');
    a[0] = b[0] = a[250] = b[250] = 200;
    b[251 + 55] = 'm';
    EXPECT_EQ(c.Compare(a.data(), b.data()), 0);
    EXPECT_EQ(KeySign(c, a.data(), b.data()), 0);
    b[251 + 54] = 'm';
    EXPECT_LT(c.Compare(a.data(), b.data()), 0);
    EXPECT_EQ(KeySign(c, a.data(), b.data()), -1);

    // Length bytes that reach past the end read only what the record holds; the blocks
    // are exactly ItemSize so that the sanitizers see any read beyond.
    TDataCollection small(0, 0, 8, StringKey, "", 6, 1993, 1);
    const std::uint8_t xs[8] = {0xFF, 'a', 'b', 'c', 'd', 'e', 0xFF, 'q'};
    const std::uint8_t ys[8] = {0xFF, 'A', 'B', 'C', 'D', 'E', 0xFF, 'r'};
    void* x = NewItem(xs, 8);
    void* y = NewItem(ys, 8);
    EXPECT_LT(small.Compare(x, y), 0);
    EXPECT_EQ(KeySign(small, x, y), -1);
    MemFree(x);
    MemFree(y);
}

TEST_F(DataCollectionTest, LongIntKeysCompareAsSignedLittleEndianNumbers) {
    struct Case {
        std::int32_t A;
        std::int32_t B;
        int Result;
    };
    const Case cases[] = {{7, 7, 0}, {-1, 1, -1}, {0x100, 0xFF, 1}, {INT_MIN, INT_MAX, -1}};
    TDataCollection c(0, 0, 6, LongIntKey, "", 0, 1993, 1);
    for (const Case& k : cases) {
        EXPECT_EQ(c.Compare(LongRec(k.A).data(), LongRec(k.B).data()), k.Result)
            << k.A << " vs " << k.B;
        EXPECT_EQ(c.Compare(LongRec(k.B).data(), LongRec(k.A).data()), -k.Result)
            << k.A << " vs " << k.B;
        EXPECT_EQ(KeySign(c, LongRec(k.A).data(), LongRec(k.B).data()), k.Result)
            << k.A << " vs " << k.B;
    }
}

TEST_F(DataCollectionTest, AnEqualKeyGoesBeforeTheEqualOnesOrIsRefused) {
    auto c = NewReceipts();
    const TDataRec first = Receipt("1993/01/05", "    12", "first");
    const TDataRec second = Receipt("1993/01/05", "    12", "second");
    const TDataRec later = Receipt("1993/01/06", "     1", "later");
    ASSERT_TRUE(c->Insert(NewItem(&later, 112)));
    ASSERT_TRUE(c->Insert(NewItem(&first, 112)));
    void* newest = NewItem(&second, 112);
    ASSERT_TRUE(c->Insert(newest));
    EXPECT_EQ(c->At(0), newest);
    EXPECT_EQ(c->IndexOf(newest), 0);
    EXPECT_EQ(FieldText(static_cast<TDataRec*>(c->At(1))->Name), "first");
    EXPECT_EQ(FieldText(static_cast<TDataRec*>(c->At(2))->Name), "later");

    c->Duplicates = false;
    const TDataRec sameKey = Receipt("1993/01/06", "     1", "refused");
    void* refused = NewItem(&sameKey, 112);
    EXPECT_FALSE(c->Insert(refused));
    MemFree(refused);
    EXPECT_EQ(c->Count, 3);
    EXPECT_EQ(c->Status, 0) << "a refused duplicate is no error";
}

TEST_F(DataCollectionTest, TheTableStopsAt16380AndAFullCollectionRefusesTheRecord) {
    TMemoryWatch program;
    TDataCollection c(16000, 1000, 4, LongIntKey, "", 0, 1993, 1);
    c.SetLimit(20000);
    EXPECT_EQ(c.Limit, MaxCollectionSize);
    c.SetLimit(16000);
    for (std::int32_t i = 0; i < MaxCollectionSize; ++i)
        ASSERT_TRUE(c.Insert(NewItem(LongRec(i).data(), 4))) << i;
    EXPECT_EQ(c.Limit, MaxCollectionSize);

    void* refused = NewItem(LongRec(MaxCollectionSize).data(), 4);
    EXPECT_FALSE(c.Insert(refused));
    MemFree(refused);
    EXPECT_EQ(c.Status, coOverflow);
    EXPECT_EQ(c.Count, MaxCollectionSize);
    EXPECT_EQ(program.Messages, 0) << "with memory to spare the caller reports it";
}

TEST_F(DataCollectionTest, ErrorsWhileMemoryIsLowShowTheMessageAndChangeNothing) {
    TMemoryWatch program;
    auto c = NewReceipts();
    c->SetLimit(1);
    const TDataRec r = Receipt("1993/01/05", "    12");
    ASSERT_TRUE(c->Insert(NewItem(&r, 112)));
    void* refused = NewItem(&r, 112);

    ReleaseReserve();
    SimulateMemoryExhaustion(0);
    EXPECT_FALSE(c->Insert(refused));
    EXPECT_EQ(c->Status, coOverflow);
    EXPECT_EQ(c->Limit, 1) << "a table that cannot grow stays as it was";
    EXPECT_EQ(c->At(5), nullptr);
    EXPECT_EQ(c->Status, coIndexError);
    EXPECT_EQ(program.Messages, 2);
    EXPECT_EQ(c->Count, 1);
    EndMemoryExhaustion();
    MemFree(refused);
}

TEST_F(DataCollectionTest, AStoredLimitAbove16380IsCapped) {
    std::unique_ptr<TDataCollection> c =
        LoadAs<TDataCollection>(With(Fixture, LimitAt, {0x20, 0x4E})); // 20000
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Limit, MaxCollectionSize);
    EXPECT_EQ(c->Count, 2);
}

TEST_F(DataCollectionTest, DamagedBytesFailTheLoadAsAWhole) {
    struct Case {
        const char* Name;
        Bytes Image;
    };
    const Bytes cutInRecord(Fixture.begin(), Fixture.begin() + 10 + 112 + 50);
    const Bytes cutInTrail(Fixture.begin(), Fixture.end() - 3);
    const Case cases[] = {
        {"ItemSize 0", With(Fixture, 2, {0x00, 0x00})},
        {"ItemSize absurd", With(Fixture, 2, {0xFF, 0xFF})},
        {"ItemSize beyond the records", With(Fixture, 2, {0xC8, 0x00})},
        {"negative Count", With(Fixture, CountAt, {0xFF, 0xFF})},
        {"Count above 16380", With(Fixture, CountAt, {0xFD, 0x3F, 0xFD, 0x3F})},
        {"Count above Limit", With(Fixture, LimitAt, {0x01, 0x00})},
        {"Count beyond the bytes", With(Fixture, CountAt, {0x03, 0x00})},
        {"negative Limit", With(Fixture, LimitAt, {0x00, 0x80})},
        {"negative Delta", With(Fixture, DeltaAt, {0xFF, 0xFF})},
        {"a record cut short", cutInRecord},
        {"the trailing fields cut short", cutInTrail},
        {"an unknown key type", With(Fixture, TrailAt + 1, {0x02})},
        {"a name past the end", With(Fixture, TrailAt + 2, {0xFF})},
        {"Key2Ofs outside the record", With(Fixture, TrailAt + 7, {0x70, 0x00})},
        {"month 0", With(Fixture, TrailAt + 11, {0x00})},
        {"month 13", With(Fixture, TrailAt + 11, {0x0D})},
    };
    for (const Case& k : cases) {
        TMemoryStream s(Bytes(k.Image.begin() + 2, k.Image.end()));
        auto c = NewReceipts();
        const TDataRec old = Receipt("1990/01/01", "     1");
        ASSERT_TRUE(c->Insert(NewItem(&old, 112)));
        EXPECT_FALSE(c->Load(s)) << k.Name;
        EXPECT_EQ(s.Status, stReadError) << k.Name;
        EXPECT_EQ(c->Count, 0) << k.Name;
        EXPECT_EQ(c->Limit, 0) << k.Name;

        int status = stOk;
        EXPECT_EQ(LoadAs<TDataCollection>(k.Image, &status), nullptr) << k.Name;
        EXPECT_EQ(status, stReadError) << k.Name;
    }
}

TEST_F(DataCollectionTest, ALoadThatRunsOutOfMemoryFailsAsAWhole) {
    // Each allocation of the load fails in turn: the block of the records, the
    // table, the name.
    int failures = 0;
    for (int allowed = 0;; ++allowed) {
        SimulateMemoryExhaustion(allowed);
        TMemoryStream s(Fixture);
        std::unique_ptr<TObject> obj(s.Get());
        EndMemoryExhaustion();
        RestoreReserve();
        if (obj) {
            EXPECT_EQ(s.Status, stOk);
            break;
        }
        ++failures;
        EXPECT_EQ(s.Status, stGetError) << allowed;
        ASSERT_LT(allowed, 10);
    }
    EXPECT_EQ(failures, 3);

    // A record block that would come out of the reserve is refused too.
    ReleaseReserve();
    int status = stOk;
    EXPECT_EQ(LoadAs<TDataCollection>(Fixture, &status), nullptr);
    EXPECT_EQ(status, stGetError);
}

} // namespace
