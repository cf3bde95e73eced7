#include "streams/memory.h"

#include <algorithm>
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

} // namespace

void* MemAllocWhole(std::size_t size) {
    if (size < WholeBlockPages)
        return RawAlloc(size);
    if (AllocationsLeft == 0)
        return nullptr;
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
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
        ::munmap(block, size);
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
