#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32C (the Castagnoli polynomial, reflected, initial value and final xor
// 0xFFFFFFFF): the checksum that resource files keep of their index and of every
// object. The check value of "123456789" is 0xE3069283.
//
// A checksum may be taken in pieces: passing the checksum of the bytes before as crc
// gives the checksum of them all, and 0 starts afresh. It runs on the processor's
// CRC-32C instruction where the processor has one, and on tables everywhere else;
// both give the same values.
std::uint32_t Crc32C(const void* data, std::size_t size, std::uint32_t crc = 0);

// The table-driven path alone, for tests that compare both paths.
std::uint32_t Crc32CPortable(const void* data, std::size_t size, std::uint32_t crc = 0);
