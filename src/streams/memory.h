#pragma once

#include <cstddef>
#include <string_view>

// Heap services that never throw.
//
// A safety reserve is held from InitMemory on. Ordinary allocation (new) that finds
// the heap exhausted releases the reserve and tries again, so the program keeps enough
// memory to show its out-of-memory message and to save; from then on LowMemory is true
// until RestoreReserve succeeds. MemAlloc never releases the reserve: it fails instead,
// which is what table growth and record allocation want.

// Size of the safety reserve.
constexpr std::size_t LowMemSize = 64 * 1024;

// Takes the safety reserve and installs the new-handler that releases it. Call once at
// start-up; calling again only restores the reserve.
void InitMemory();

// A block of size bytes (at least one), or nullptr when memory is exhausted. Never
// throws and never touches the safety reserve. Release it with MemFree.
void* MemAlloc(std::size_t size);
void MemFree(void* block);

// As MemAlloc, for a block that is about to be written whole at once (a year
// of records read from a file): large blocks come as pages made present in
// one step rather than one fault at a time. Release it with MemFreeWhole and
// the same size.
void* MemAllocWhole(std::size_t size);
void MemFreeWhole(void* block, std::size_t size);

// True once the safety reserve has been released (and not yet restored).
bool LowMemory();

// Gives the reserve back to the heap; LowMemory then reports true. The new-handler
// calls it; a caller may too, to make room or to act out exhaustion.
void ReleaseReserve();

// Takes the reserve again; true when it is held afterwards.
bool RestoreReserve();

// A heap copy of a text as a length-prefixed block: byte 0 is the length (at most 255;
// a longer text is cut), then the characters, then a 0 byte so that block + 1 is also
// a C string. An empty text gives nullptr, and so does exhausted memory (after the
// reserve has been released). Release it with DisposeStr.
unsigned char* NewStr(std::string_view text);
void DisposeStr(unsigned char* str);

// The text of a length-prefixed block; empty for nullptr.
std::string_view PStrText(const void* str);

// Test hook: after allocationsLeft more successful allocations, MemAlloc and NewStr
// fail until EndMemoryExhaustion. It acts out an exhausted heap, so that the paths
// that handle it can be tested.
void SimulateMemoryExhaustion(int allocationsLeft);
void EndMemoryExhaustion();
