#pragma once

#include "database/receipt.h"

#include <cstddef>
#include <vector>

class TDataCollection;

// Receipts gathered before they join a collection, such as the rows of an
// import. They are kept in a few blocks whose pages come whole, so that a
// year of rows costs a handful of allocations instead of a fault per page,
// and a collection takes the blocks over (TDataCollection::TakeRows) instead
// of copying the rows.
class TRecordRows {
public:
    // Room for firstBlock rows in the first block, at least one and no more
    // than a block holds; later blocks are of the full size.
    explicit TRecordRows(std::size_t firstBlock = BlockRows);
    TRecordRows(TRecordRows&& other) noexcept;
    TRecordRows& operator=(TRecordRows&& other) noexcept;
    TRecordRows(const TRecordRows&) = delete;
    TRecordRows& operator=(const TRecordRows&) = delete;
    ~TRecordRows();

    // A new row of zero bytes at the end; throws std::bad_alloc when no
    // block can be had.
    TDataRec& emplace_back();
    void pop_back();
    void clear();

    std::size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    TDataRec& operator[](std::size_t i);
    const TDataRec& operator[](std::size_t i) const;

    // The rows of one block: a data file's worth, which comes as one huge
    // page where the system gives them.
    static constexpr std::size_t BlockRows = 16384;

private:
    friend class TDataCollection;
    struct TBlock {
        TDataRec* Data;
        std::size_t Capacity; // rows
    };
    std::size_t BlockOf(std::size_t i) const {
        return i < FirstRows ? 0 : 1 + (i - FirstRows) / BlockRows;
    }
    std::size_t StartOf(std::size_t block) const {
        return block == 0 ? 0 : FirstRows + (block - 1) * BlockRows;
    }
    void Release();

    std::size_t FirstRows;
    std::vector<TBlock> Blocks;
    std::size_t Size = 0;
};
