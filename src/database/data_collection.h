#pragma once

#include "database/receipt.h"
#include "database/record_rows.h"
#include "streams/string_collection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TStreamRec;

// The records of one data file, sorted by key, with the facts of the file: its business
// name and the year and month in which its fiscal year begins.
//
// Items are raw records of ItemSize bytes owned by the collection: those read by Load
// share one block, those taken over together through TakeRows share the
// blocks they came in, the others have one each. A record taken out with
// Delete or AtDelete stays valid while the collection lives and is released
// through its Free or FreeItem, never with MemFree. The key of an item is the item
// itself. A StringKey record begins with a
// length-prefixed text; when Key2Ofs is not 0 the text at that offset follows it in the
// comparison, so receipts sort by date and then by right-aligned account. Letters a to
// z compare as A to Z. A LongIntKey record begins with a 32-bit little-endian signed
// number. Compare never reads past the end of a record, whatever its length bytes say.
//
// Status is the collection's: 0, or the code of the last error. An error while memory
// is low also shows the application's out-of-memory message; the operation that failed
// changes nothing either way, so an insertion into a full collection is refused
// (Insert returns false, Status coOverflow) and the caller reports it.
//
// Stream layout after the type number: ItemSize (u16); the sorted collection (Count,
// Limit and Delta as s16, the records as raw bytes, Duplicates as one byte); KeyType
// (u8); the business name as a length-prefixed text; Key2Ofs, FiscalYear and
// FiscalMonth (u16).
class TDataCollection : public TStringCollection {
public:
    TDataCollection(int aLimit, int aDelta, std::uint16_t aItemSize, KeyTypes aKeyType,
                    std::string_view aBusinessName, std::uint16_t aKey2Ofs,
                    std::uint16_t aFiscalYear, std::uint16_t aFiscalMonth);
    ~TDataCollection() override;

    std::uint16_t ItemSize;
    KeyTypes KeyType;
    unsigned char* BusinessName = nullptr; // from NewStr; nullptr when the name is empty
    std::uint16_t Key2Ofs;                 // offset of the second text key, 0 for none
    std::uint16_t FiscalYear;
    std::uint16_t FiscalMonth; // 1 to 12

    // The length-prefixed text at offset ofs of a record; a length byte that reaches
    // past the record's end is read as the bytes the record has.
    std::string_view TextAt(const void* rec, std::size_t ofs) const;
    // The 32-bit little-endian signed number at the start of a record; bytes a short
    // record lacks count as 0.
    std::int32_t LongKeyOf(const void* rec) const;

    int Compare(const void* key1, const void* key2) const override;
    // Appends to out the sort key of a record: bytes whose order, compared as
    // unsigned bytes with a shorter key first where one is the start of the
    // other, is the order of Compare, equal keys for records Compare finds equal.
    // A caller that orders many records builds each key once instead of two for
    // every comparison.
    void AppendSortKey(const void* rec, std::string& out) const;

    // Takes over the blocks of rows, receipts the caller is about to put into
    // Items, every one of them, before anything else changes the collection;
    // rows is then empty. Once in Items each record is owned as any other and
    // released through FreeItem; its block goes with the last of them. False,
    // with rows and the collection as they were, when the records are no
    // receipts or there is no memory to keep track of the blocks.
    bool TakeRows(TRecordRows& rows);
    void Error(int code, int info) override;
    // Releases a record; the find globals forget it first, so that none of
    // them outlives it.
    void FreeItem(void* item) override;
    // A block of ItemSize bytes read from s; nullptr, reading nothing, when no block can
    // be had or memory is low (Load then fails as a whole).
    void* GetItem(TStream& s) override;
    void PutItem(TStream& s, const void* item) const override;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    // Reads the layout of Store and sets Status to 0. Damage (an ItemSize of 0 or above
    // MaxItemSize, Count above Limit, records beyond the bytes left, a record cut short,
    // an unknown key type, a second key outside the record, a month outside 1 to 12) is
    // a stReadError; memory that runs out is a stGetError. Either way the collection is
    // left empty, without a table, and the result is false. A receipt whose date was
    // stored year first in another padding (1993/3/15) is given the date in its full form
    // and its place in key order; the next Store writes it so.
    bool Load(TStream& s) override;
    static TObject* Build(TStream& s);

    // The largest record a stored collection may hold: far above any record the program
    // keeps (a receipt is 112 bytes), so a larger size in a file is damage.
    static constexpr std::uint16_t MaxItemSize = 4096;

protected:
    // Reads the records of a load into its block with one read when the block
    // has room for them all, otherwise one by one.
    bool LoadItems(TStream& s, int count) override;
    // Writes each run of records that lie one after another in memory, as
    // those of a block mostly do, with one write.
    void StoreItems(TStream& s) const override;

private:
    void PadShortDates();
    // FreeAll, with the records of the load's block released together.
    void FreeRecords();
    // The checks of Load before the framework reads the counts and records;
    // count is the stored number of records.
    bool CheckCounts(TStream& s, std::uint16_t itemSize, int& count);
    bool InBlock(const void* item) const;

    // The block that holds the records read by Load, freed with the last of
    // them; records inserted later have blocks of their own.
    unsigned char* Block = nullptr;
    std::size_t BlockSize = 0;
    std::size_t BlockUsed = 0;
    int BlockRecords = 0; // records of the block still held

    // The blocks taken over from rows, each freed with the last of its records.
    struct TRecordBlock {
        unsigned char* Data;
        std::size_t Size;
        int Records; // still held
    };
    std::vector<TRecordBlock> AddedBlocks;
};

extern const TStreamRec RDataCollection;
