#pragma once

#include "streams/stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A stream over a byte vector that it owns: for in-memory copies and for tests.
// It behaves as a file: writes past the end grow the vector, a seek past the end is
// allowed and a write there fills the gap with zeros; a write the heap cannot take is
// a stWriteError.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes);
    TMemoryStream(const void* bytes, std::size_t count);

    const std::vector<std::uint8_t>& Data() const { return Bytes; }

protected:
    void DoRead(void* buf, std::size_t count) override;
    void DoWrite(const void* buf, std::size_t count) override;
    std::int64_t DoGetPos() override;
    std::int64_t DoGetSize() override;
    void DoSeek(std::int64_t pos) override;
    void DoTruncate() override;

private:
    std::vector<std::uint8_t> Bytes;
    std::size_t Pos = 0;
};
