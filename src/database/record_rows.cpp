/*
 * Grows a list of zeroed receipts block by block, so a reference to a row stays good until its
 * block is released. A row number becomes a block and an offset through FirstRows, which therefore
 * moves along with the blocks. Popping only lowers Size and keeps the block for the next row.
 */
#include "database/record_rows.h"

#include "streams/memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

TRecordRows::TRecordRows(std::size_t firstBlock)
    : FirstRows(std::clamp<std::size_t>(firstBlock, 1, BlockRows)) {}

TRecordRows::TRecordRows(TRecordRows&& other) noexcept
    : FirstRows(other.FirstRows), Blocks(std::move(other.Blocks)),
      Size(std::exchange(other.Size, 0)) {
    other.Blocks.clear();
}

TRecordRows& TRecordRows::operator=(TRecordRows&& other) noexcept {
    if (this != &other) {
        Release();
        FirstRows = other.FirstRows;
        Blocks = std::move(other.Blocks);
        other.Blocks.clear();
        Size = std::exchange(other.Size, 0);
    }
    return *this;
}

TRecordRows::~TRecordRows() { Release(); }

void TRecordRows::Release() {
    for (const TBlock& b : Blocks)
        MemFreeWhole(b.Data, b.Capacity * sizeof(TDataRec));
    Blocks.clear();
    Size = 0;
}

// With FirstRows at 100, row 100 is the first in block 1: BlockOf gives 1 + 0 / 16384 and StartOf
// gives 100, so it lands at offset 0.
TDataRec& TRecordRows::emplace_back() {
    const std::size_t block = BlockOf(Size);
    if (block == Blocks.size()) {
        const std::size_t capacity = block == 0 ? FirstRows : BlockRows;
        // Reserving first means the push_back below cannot throw and leak the block just
        // allocated.
        Blocks.reserve(Blocks.size() + 1);
        void* data = MemAllocWhole(capacity * sizeof(TDataRec));
        if (!data)
            throw std::bad_alloc();
        Blocks.push_back({static_cast<TDataRec*>(data), capacity});
    }
    // A row given back and taken again holds the bytes of the one before.
    TDataRec& r = Blocks[block].Data[Size - StartOf(block)];
    std::memset(&r, 0, sizeof r);
    ++Size;
    return r;
}

void TRecordRows::pop_back() {
    if (Size > 0)
        --Size;
}

void TRecordRows::clear() { Release(); }

TDataRec& TRecordRows::operator[](std::size_t i) {
    const std::size_t block = BlockOf(i);
    return Blocks[block].Data[i - StartOf(block)];
}

const TDataRec& TRecordRows::operator[](std::size_t i) const {
    const std::size_t block = BlockOf(i);
    return Blocks[block].Data[i - StartOf(block)];
}
