#include "streams/checksum.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

Bytes Counting(std::size_t n, bool down) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(down ? n - 1 - i : i);
    return b;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ChecksumTest, KnownValues) {
    // The check value of the CRC and the iSCSI test patterns.
    const struct {
        const char* Name;
        Bytes Data;
        std::uint32_t Crc;
    } cases[] = {
        {"nothing", {}, 0x00000000},
        {"a", Text("a"), 0xC1D04330},
        {"123456789", Text("123456789"), 0xE3069283},
        {"32 zeros", Bytes(32, 0x00), 0x8A9136AA},
        {"32 ones", Bytes(32, 0xFF), 0x62A8AB43},
        {"0 to 31", Counting(32, false), 0x46DD794E},
        {"31 to 0", Counting(32, true), 0x113FDB5C},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc32C(c.Data.data(), c.Data.size()), c.Crc) << c.Name;
        EXPECT_EQ(Crc32CPortable(c.Data.data(), c.Data.size()), c.Crc) << c.Name;
    }
}

// The fast path takes large inputs as interleaved streams and short tails byte by
// byte: every length and alignment around those seams must give the table's value,
// and so must any split of the input into pieces.
TEST(ChecksumTest, EveryPathAndEverySplitAgree) {
    Bytes data(100000);
    std::mt19937 random(7);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(random());
    for (const std::size_t size :
         {1u, 7u, 8u, 9u, 63u, 4095u, 4096u, 12287u, 12288u, 12289u, 24583u, 36864u, 99992u}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            const std::uint8_t* p = data.data() + offset;
            const std::uint32_t expected = Crc32CPortable(p, size);
            EXPECT_EQ(Crc32C(p, size), expected) << size << " at " << offset;
            const std::size_t cut = size * offset / 8;
            EXPECT_EQ(Crc32C(p + cut, size - cut, Crc32C(p, cut)), expected)
                << size << " cut at " << cut;
        }
    }
}

} // namespace
