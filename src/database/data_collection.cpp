#include "database/data_collection.h"

#include "ids/stream_types.h"
#include "platform/text_words.h"
#include "streams/memory.h"
#include "streams/stream.h"
#include "ui/views/view_root.h"
#include "util/date_util.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

const TStreamRec RDataCollection{otDataCollection, TDataCollection::Build, "TDataCollection"};

namespace {

// A comparison text: a length byte, then at most 255 characters.
using TKeyText = unsigned char[256];

// Eight characters with a to z raised to A to Z, the others as they are.
std::uint64_t RaisedWord(std::uint64_t w) {
    // Within each byte, without carries: the high bit of fromA is set from
    // 'a' up, that of pastZ past 'z'; bytes from 0x80 up are no letters.
    const std::uint64_t low = w & ~ByteHighs;
    const std::uint64_t fromA = low + (0x80 - 'a') * ByteOnes;
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * ByteOnes;
    const std::uint64_t lower = fromA & ~pastZ & ~w & ByteHighs;
    return w - (lower >> 2);
}

// Appends text to key with a to z raised to A to Z, up to the key's 255
// characters. Keys are mostly a few short fields: eight characters are
// raised at a time, and the rest one by one.
void AppendText(TKeyText& key, std::string_view text) {
    const std::size_t n = std::min(text.size(), std::size_t{255} - key[0]);
    unsigned char* out = key + 1 + key[0];
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, sizeof w);
        w = RaisedWord(w);
        std::memcpy(out + i, &w, sizeof w);
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool lower = static_cast<unsigned char>(c - 'a') < 26;
        out[i] = static_cast<unsigned char>(c - (lower ? 'a' - 'A' : 0));
    }
    key[0] = static_cast<unsigned char>(key[0] + n);
}

// Whether a stored date field (its length byte and ten characters) holds the
// full form 1993/03/07. Every date of a file is checked on every load and
// nearly all are full, so the length and the two separators are tested first
// and the eight digits then together: a byte is a digit when its high nibble
// is 3 and its low nibble plus 6 does not carry into the high one.
bool IsFullDate(const std::uint8_t (&field)[1 + DateWidth]) {
    // A length byte above ten reads as ten (see FieldText).
    if (field[0] < 10 || field[5] != '/' || field[8] != '/')
        return false;
    if constexpr (std::endian::native != std::endian::little) {
        for (const int i : {1, 2, 3, 4, 6, 7, 9, 10})
            if (field[i] < '0' || field[i] > '9')
                return false;
        return true;
    }
    // The eight digits in one word: head holds 1993/03/, rest holds 3/03/07, and
    // the last two digits go where head has its separators.
    std::uint64_t head = 0;
    std::uint64_t rest = 0;
    std::memcpy(&head, field + 1, sizeof head);
    std::memcpy(&rest, field + 3, sizeof rest);
    const std::uint64_t digits = (head & ~(0xFFULL << 32 | 0xFFULL << 56)) |
                                 ((rest >> 16) & 0xFFULL << 32) | (rest & 0xFFULL << 56);
    const std::uint64_t high = 0xF0F0F0F0F0F0F0F0ULL;
    const std::uint64_t bad = ((digits & high) ^ 0x3030303030303030ULL) |
                              (((digits & 0x0F0F0F0F0F0F0F0FULL) + 0x0606060606060606ULL) & high);
    return bad == 0;
}

// Gives a date stored in another padding its full form; false when the text
// names no date. Apart from the loop over every date, which it would crowd.
[[gnu::noinline]] bool PadDate(TDataRec& r) {
    const std::optional<DateRec> date = ReadStoredDate(FieldText(r.RcptDate));
    if (!date)
        return false;
    SetFieldText(r.RcptDate, StoredDateText(*date));
    return true;
}

} // namespace

TDataCollection::TDataCollection(int aLimit, int aDelta, std::uint16_t aItemSize, KeyTypes aKeyType,
                                 std::string_view aBusinessName, std::uint16_t aKey2Ofs,
                                 std::uint16_t aFiscalYear, std::uint16_t aFiscalMonth)
    : TStringCollection(aLimit, aDelta), ItemSize(aItemSize), KeyType(aKeyType),
      BusinessName(NewStr(aBusinessName)), Key2Ofs(aKey2Ofs), FiscalYear(aFiscalYear),
      FiscalMonth(aFiscalMonth) {}

TDataCollection::~TDataCollection() {
    DisposeStr(BusinessName);
    // The records go through this class's FreeItem, which the base destructors cannot
    // reach any more.
    FreeRecords();
    MemFreeWhole(Block, BlockSize);
    // Records taken out and never freed live as long as the collection.
    for (const TRecordBlock& b : AddedBlocks)
        MemFreeWhole(b.Data, b.Size);
}

std::string_view TDataCollection::TextAt(const void* rec, std::size_t ofs) const {
    if (ofs >= ItemSize)
        return {};
    const auto* p = static_cast<const unsigned char*>(rec) + ofs;
    const std::size_t len = std::min<std::size_t>(p[0], ItemSize - ofs - 1);
    return {reinterpret_cast<const char*>(p + 1), len};
}

std::int32_t TDataCollection::LongKeyOf(const void* rec) const {
    const auto* p = static_cast<const unsigned char*>(rec);
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && i < ItemSize; ++i)
        v |= std::uint32_t{p[i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

int TDataCollection::Compare(const void* key1, const void* key2) const {
    if (KeyType == LongIntKey) {
        const std::int32_t x = LongKeyOf(key1);
        const std::int32_t y = LongKeyOf(key2);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // AppendText reads only the length byte of what it has not written.
    TKeyText textA;
    TKeyText textB;
    textA[0] = textB[0] = 0;
    AppendText(textA, TextAt(key1, 0));
    AppendText(textB, TextAt(key2, 0));
    if (Key2Ofs != 0) {
        AppendText(textA, TextAt(key1, Key2Ofs));
        AppendText(textB, TextAt(key2, Key2Ofs));
    }
    return TStringCollection::Compare(textA, textB);
}

void TDataCollection::AppendSortKey(const void* rec, std::string& out) const {
    if (KeyType == LongIntKey) {
        // Big-endian with the sign bit turned over: the bytes then order as the numbers.
        const std::uint32_t v = static_cast<std::uint32_t>(LongKeyOf(rec)) ^ 0x80000000U;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
        return;
    }
    // The text Compare builds, without its length byte.
    TKeyText key;
    key[0] = 0;
    AppendText(key, TextAt(rec, 0));
    if (Key2Ofs != 0)
        AppendText(key, TextAt(rec, Key2Ofs));
    out.append(reinterpret_cast<const char*>(key + 1), key[0]);
}

bool TDataCollection::TakeRows(TRecordRows& rows) {
    if (ItemSize != sizeof(TDataRec))
        return false;
    try {
        AddedBlocks.reserve(AddedBlocks.size() + rows.Blocks.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t b = 0; b < rows.Blocks.size(); ++b) {
        const TRecordRows::TBlock& block = rows.Blocks[b];
        const std::size_t start = rows.StartOf(b);
        const std::size_t held =
            rows.Size > start ? std::min(rows.Size - start, block.Capacity) : 0;
        const std::size_t size = block.Capacity * sizeof(TDataRec);
        if (held == 0)
            MemFreeWhole(block.Data, size);
        else
            AddedBlocks.push_back(
                {reinterpret_cast<unsigned char*>(block.Data), size, static_cast<int>(held)});
    }
    rows.Blocks.clear();
    rows.Size = 0;
    return true;
}

void TDataCollection::Error(int code, int info) {
    TStringCollection::Error(code, info);
    // With the reserve in use the failure is one of memory, which the user hears of;
    // otherwise the caller judges Status and says what failed.
    if (LowMemory() && ViewRoot)
        ViewRoot->OutOfMemory();
}

bool TDataCollection::InBlock(const void* item) const {
    const auto* p = static_cast<const unsigned char*>(item);
    return Block && p >= Block && p < Block + BlockSize;
}

void TDataCollection::FreeItem(void* item) {
    ForgetFoundRecord(item);
    if (!InBlock(item)) {
        const auto* p = static_cast<const unsigned char*>(item);
        const auto added =
            std::find_if(AddedBlocks.begin(), AddedBlocks.end(),
                         [p](const TRecordBlock& b) { return p >= b.Data && p < b.Data + b.Size; });
        if (added == AddedBlocks.end()) {
            MemFree(item);
        } else if (--added->Records == 0) {
            MemFreeWhole(added->Data, added->Size);
            AddedBlocks.erase(added);
        }
        return;
    }
    // The block goes with the last of its records.
    if (--BlockRecords == 0) {
        MemFreeWhole(Block, BlockSize);
        Block = nullptr;
        BlockSize = BlockUsed = 0;
    }
}

void TDataCollection::FreeRecords() {
    if (!Block) {
        FreeAll();
        return;
    }
    // The records of the block need nothing each but to be counted, and no
    // find global may outlive them: a year of receipts then goes at once.
    const int n = Count;
    Count = 0;
    int inBlock = 0;
    for (int i = 0; i < n; ++i) {
        if (InBlock(Items[i]))
            ++inBlock;
        else
            FreeItem(Items[i]);
    }
    if (inBlock == 0)
        return;
    if (InBlock(FoundRecord))
        ForgetFoundRecord(FoundRecord);
    if (InBlock(OldFoundRecord))
        ForgetFoundRecord(OldFoundRecord);
    BlockRecords -= inBlock;
    if (BlockRecords == 0) {
        MemFreeWhole(Block, BlockSize);
        Block = nullptr;
        BlockSize = BlockUsed = 0;
    }
}

bool TDataCollection::LoadItems(TStream& s, int count) {
    const std::size_t size = static_cast<std::size_t>(count) * ItemSize;
    if (count <= 0 || !Block || BlockUsed != 0 || BlockSize != size)
        return TStringCollection::LoadItems(s, count);
    // Straight into the block: a stream whose buffer is smaller than the
    // records reads them from the file without passing them through it.
    s.Read(Block, size);
    if (s.Status != stOk) {
        // The bytes that came stay unowned; the block goes at once.
        MemFreeWhole(Block, BlockSize);
        Block = nullptr;
        BlockSize = 0;
        SetLimit(0);
        return false;
    }
    BlockUsed = size;
    BlockRecords = count;
    for (int i = 0; i < count; ++i)
        Items[i] = Block + static_cast<std::size_t>(i) * ItemSize;
    Count = count;
    return true;
}

void TDataCollection::StoreItems(TStream& s) const {
    int i = 0;
    while (i < Count && s.Status == stOk) {
        const auto* const start = static_cast<const unsigned char*>(Items[i]);
        if (!start) {
            PutItem(s, start);
            return;
        }
        int end = i + 1;
        while (end < Count && Items[end] == start + static_cast<std::size_t>(end - i) * ItemSize)
            ++end;
        s.Write(start, static_cast<std::size_t>(end - i) * ItemSize);
        i = end;
    }
}

void* TDataCollection::GetItem(TStream& s) {
    void* rec = nullptr;
    if (Block && BlockUsed + ItemSize <= BlockSize) {
        rec = Block + BlockUsed;
        BlockUsed += ItemSize;
        ++BlockRecords;
        s.Read(rec, ItemSize);
        return rec;
    }
    rec = MemAlloc(ItemSize);
    if (rec && LowMemory()) {
        // The memory the program keeps for its message and a save is not for records.
        MemFree(rec);
        rec = nullptr;
    }
    if (rec)
        s.Read(rec, ItemSize);
    return rec;
}

void TDataCollection::PutItem(TStream& s, const void* item) const {
    if (!item) {
        s.Error(stPutError, 0);
        return;
    }
    s.Write(item, ItemSize);
}

const TStreamRec* TDataCollection::GetStreamRec() const { return &RDataCollection; }

void TDataCollection::Store(TStream& s) const {
    s.WriteU16(ItemSize);
    TStringCollection::Store(s);
    s.WriteU8(KeyType);
    s.WriteStr(PStrText(BusinessName));
    s.WriteU16(Key2Ofs);
    s.WriteU16(FiscalYear);
    s.WriteU16(FiscalMonth);
}

bool TDataCollection::CheckCounts(TStream& s, std::uint16_t itemSize, int& count) {
    if (itemSize == 0 || itemSize > MaxItemSize) {
        s.Error(stReadError, itemSize);
        return false;
    }
    // The framework's part reads Count, Limit and Delta itself; a look ahead at them
    // finds what it lets pass: a Count above the stored Limit, and records that cannot
    // all be in the bytes left, found before any record is allocated. Negative values
    // and a Count above the maximum are left to the framework.
    const std::int64_t pos = s.GetPos();
    count = s.ReadS16();
    const int limit = s.ReadS16();
    s.ReadS16();
    if (s.Status != stOk)
        return false;
    if (count > 0 && (count > limit || std::int64_t{count} * itemSize > s.BytesLeft())) {
        s.Error(stReadError, count);
        return false;
    }
    s.Seek(pos);
    return s.Status == stOk;
}

bool TDataCollection::Load(TStream& s) {
    FreeRecords();
    const std::uint16_t itemSize = s.ReadU16();
    int count = 0;
    if (s.Status != stOk || !CheckCounts(s, itemSize, count)) {
        SetLimit(0);
        return false;
    }
    ItemSize = itemSize;
    // The records of a load share one block: a year of receipts is then one
    // allocation instead of thousands. Without the memory for it (or while
    // memory is low, or while records of an earlier block are still out)
    // each record gets its own block as it is read.
    if (Block && BlockRecords == 0) {
        MemFreeWhole(Block, BlockSize);
        Block = nullptr;
        BlockSize = BlockUsed = 0;
    }
    if (count > 0 && !Block && !LowMemory()) {
        BlockSize = static_cast<std::size_t>(count) * itemSize;
        Block = static_cast<unsigned char*>(MemAllocWhole(BlockSize));
        if (!Block)
            BlockSize = 0;
    }
    if (!TStringCollection::Load(s))
        return false;

    const std::uint8_t keyType = s.ReadU8();
    const std::string name = s.ReadStr();
    const std::uint16_t key2Ofs = s.ReadU16();
    const std::uint16_t fiscalYear = s.ReadU16();
    const std::uint16_t fiscalMonth = s.ReadU16();
    if (s.Status == stOk && (keyType > LongIntKey || (key2Ofs != 0 && key2Ofs >= itemSize) ||
                             fiscalMonth < 1 || fiscalMonth > 12))
        s.Error(stReadError, keyType);
    unsigned char* businessName = nullptr;
    if (s.Status == stOk && !name.empty()) {
        businessName = NewStr(name);
        if (!businessName)
            s.Error(stGetError, 0);
    }
    if (s.Status != stOk) {
        FreeRecords();
        SetLimit(0);
        return false;
    }

    KeyType = static_cast<KeyTypes>(keyType);
    DisposeStr(BusinessName);
    BusinessName = businessName;
    Key2Ofs = key2Ofs;
    FiscalYear = fiscalYear;
    FiscalMonth = fiscalMonth;
    Status = 0;
    ErrorInfo = 0;
    PadShortDates();
    return true;
}

void TDataCollection::PadShortDates() {
    if (ItemSize != sizeof(TDataRec) || KeyType != StringKey)
        return;
    bool changed = false;
    void* const* const end = Items + Count;
    for (void* const* item = Items; item != end; ++item) {
        auto& r = *static_cast<TDataRec*>(*item);
        if (!IsFullDate(r.RcptDate))
            changed |= PadDate(r);
    }
    // A padded date may sort elsewhere: 1993/3/15 came after 1993/06/30.
    if (changed)
        std::stable_sort(Items, Items + Count,
                         [this](const void* a, const void* b) { return Compare(a, b) < 0; });
}

TObject* TDataCollection::Build(TStream& s) {
    auto collection = std::make_unique<TDataCollection>(0, 0, 0, StringKey, "", 0, 0, 0);
    if (!collection->Load(s))
        return nullptr;
    return collection.release();
}
