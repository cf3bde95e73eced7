#include "streams/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

void* Reserve = nullptr;
bool ReserveReleased = false;
int AllocationsLeft = -1; // -1: no simulated exhaustion

// One allocation through the C heap, honouring the test hook.
void* RawAlloc(std::size_t size) {
    if (AllocationsLeft == 0)
        return nullptr;
    void* block = std::malloc(std::max<std::size_t>(size, 1));
    if (block && AllocationsLeft > 0)
        --AllocationsLeft;
    return block;
}

// Called by operator new when the heap is exhausted: the first time it gives up the
// reserve so that the allocation can be retried; after that new throws as usual.
void ReleaseReserveOrThrow() {
    if (Reserve) {
        ReleaseReserve();
        return;
    }
    throw std::bad_alloc();
}

} // namespace

void InitMemory() {
    RestoreReserve();
    std::set_new_handler(ReleaseReserveOrThrow);
}

void* MemAlloc(std::size_t size) { return RawAlloc(size); }

void MemFree(void* block) { std::free(block); }

namespace {

// Below this the heap serves the block from memory it already has.
constexpr std::size_t WholeBlockPages = 256 * 1024;

// From this size a block is rounded up to whole huge pages where the system
// gives them: one such page comes in one step, where its 512 small ones
// would come one by one, which costs more than reading a year of records.
constexpr std::size_t HugePage = 2 * 1024 * 1024;
constexpr std::size_t HugeBlock = HugePage / 2;

std::size_t MappedSize(std::size_t size) {
    return size < HugeBlock ? size : (size + HugePage - 1) / HugePage * HugePage;
}

void* MapHuge(std::size_t mapped) {
    // Room to align the block to a huge page; what is left over goes back.
    void* raw = ::mmap(nullptr, mapped + HugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* const start = static_cast<char*>(raw);
    const auto at = reinterpret_cast<std::uintptr_t>(raw);
    char* const block = start + ((HugePage - at % HugePage) % HugePage);
    if (block != start)
        ::munmap(start, static_cast<std::size_t>(block - start));
    if (const std::size_t tail = HugePage - static_cast<std::size_t>(block - start); tail != 0)
        ::munmap(block + mapped, tail);
    ::madvise(block, mapped, MADV_HUGEPAGE);
    // Made present now, as MAP_POPULATE does for a block that is not aligned.
#if defined(MADV_POPULATE_WRITE)
    if (::madvise(block, mapped, MADV_POPULATE_WRITE) == 0)
        return block;
#endif
    for (std::size_t i = 0; i < mapped; i += 4096)
        block[i] = 0;
    return block;
}

} // namespace

void* MemAllocWhole(std::size_t size) {
    if (size < WholeBlockPages)
        return RawAlloc(size);
    if (AllocationsLeft == 0)
        return nullptr;
    void* block = nullptr;
    if (size >= HugeBlock) {
        block = MapHuge(MappedSize(size));
    } else {
        block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED)
            block = nullptr;
    }
    if (!block)
        return nullptr;
    if (AllocationsLeft > 0)
        --AllocationsLeft;
    return block;
}

void MemFreeWhole(void* block, std::size_t size) {
    if (!block)
        return;
    if (size < WholeBlockPages)
        std::free(block);
    else
        ::munmap(block, MappedSize(size));
}

bool LowMemory() { return ReserveReleased; }

void ReleaseReserve() {
    std::free(Reserve);
    Reserve = nullptr;
    ReserveReleased = true;
}

bool RestoreReserve() {
    if (!Reserve)
        Reserve = RawAlloc(LowMemSize);
    if (Reserve)
        ReserveReleased = false;
    return Reserve != nullptr;
}

unsigned char* NewStr(std::string_view text) {
    if (text.empty())
        return nullptr;
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    void* block = RawAlloc(length + 2);
    if (!block && Reserve) {
        // Like new: a text copy may use the reserve, and LowMemory then tells.
        ReleaseReserve();
        block = RawAlloc(length + 2);
    }
    if (!block)
        return nullptr;
    auto* str = static_cast<unsigned char*>(block);
    str[0] = static_cast<unsigned char>(length);
    std::memcpy(str + 1, text.data(), length);
    str[length + 1] = 0;
    return str;
}

void DisposeStr(unsigned char* str) { std::free(str); }

std::string_view PStrText(const void* str) {
    if (!str)
        return {};
    const auto* bytes = static_cast<const unsigned char*>(str);
    return {reinterpret_cast<const char*>(bytes + 1), bytes[0]};
}

void SimulateMemoryExhaustion(int allocationsLeft) {
    AllocationsLeft = std::max(allocationsLeft, 0);
}

void EndMemoryExhaustion() { AllocationsLeft = -1; }
