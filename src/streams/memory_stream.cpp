/*
 * Works on a vector and one position, Pos: reading and writing copy at Pos and then advance it,
 * while seeking only sets it. A gap is filled by the next write, not by the seek.
 */
#include "streams/memory_stream.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

TMemoryStream::TMemoryStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}

TMemoryStream::TMemoryStream(const void* bytes, std::size_t count)
    : Bytes(static_cast<const std::uint8_t*>(bytes),
            static_cast<const std::uint8_t*>(bytes) + count) {}

void TMemoryStream::DoRead(void* buf, std::size_t count) {
    // The first test keeps the unsigned subtraction from wrapping. With 10 bytes and Pos 8, a read
    // of 4 fails, copies nothing and leaves Pos at 8.
    if (Pos > Bytes.size() || count > Bytes.size() - Pos) {
        Error(stReadError, 0);
        return;
    }
    std::memcpy(buf, Bytes.data() + Pos, count);
    Pos += count;
}

void TMemoryStream::DoWrite(const void* buf, std::size_t count) {
    try {
        // With 10 bytes, Pos 12 and count 3, the vector grows to 15 and bytes 10 and 11 become 0.
        if (Pos > Bytes.size() || count > Bytes.size() - Pos)
            Bytes.resize(Pos + count);
    } catch (const std::bad_alloc&) {
        Error(stWriteError, 0);
        return;
    } catch (const std::length_error&) {
        Error(stWriteError, 0);
        return;
    }
    std::memcpy(Bytes.data() + Pos, buf, count);
    Pos += count;
}

std::int64_t TMemoryStream::DoGetPos() { return static_cast<std::int64_t>(Pos); }

std::int64_t TMemoryStream::DoGetSize() { return static_cast<std::int64_t>(Bytes.size()); }

void TMemoryStream::DoSeek(std::int64_t pos) { Pos = static_cast<std::size_t>(pos); }

void TMemoryStream::DoTruncate() {
    try {
        Bytes.resize(Pos);
    } catch (const std::bad_alloc&) {
        Error(stWriteError, 0);
    }
}
