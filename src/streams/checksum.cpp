#include "streams/checksum.h"

#include <array>
#include <cstring>

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define TILLWRT_CRC32C_SSE42 1
#include <nmmintrin.h>
#endif

namespace {

// The polynomial in reflected bit order: bit 31 is the coefficient of x^0.
constexpr std::uint32_t Poly = 0x82F63B78;

using TTable = std::array<std::uint32_t, 256>;

// Slicing by eight: Tables[k][b] is the register after byte b is followed by k zero
// bytes, so that eight bytes take eight independent look-ups.
constexpr std::array<TTable, 8> MakeTables() {
    std::array<TTable, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = c & 1 ? (c >> 1) ^ Poly : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr std::array<TTable, 8> Tables = MakeTables();

std::uint32_t Load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The register after the bytes, without the initial and final inversion.
std::uint32_t RawPortable(std::uint32_t r, const std::uint8_t* p, std::size_t n) {
    const auto& t = Tables;
    for (; n >= 8; p += 8, n -= 8) {
        const std::uint32_t lo = Load32(p) ^ r;
        const std::uint32_t hi = Load32(p + 4);
        r = t[7][lo & 0xFF] ^ t[6][lo >> 8 & 0xFF] ^ t[5][lo >> 16 & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][hi >> 8 & 0xFF] ^ t[1][hi >> 16 & 0xFF] ^ t[0][hi >> 24];
    }
    for (; n > 0; ++p, --n)
        r = (r >> 8) ^ t[0][(r ^ *p) & 0xFF];
    return r;
}

#ifdef TILLWRT_CRC32C_SSE42

// The CRC instruction takes three cycles to give its result but can start one every
// cycle, so large inputs are taken as three interleaved streams of Block bytes whose
// registers are then joined: the first two are moved past the bytes that follow them
// (multiplied by x^(8n) modulo the polynomial) and added.
constexpr std::size_t Block = 4096;

// a times b modulo the polynomial, both in reflected order.
constexpr std::uint32_t MultModP(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t m = 0x80000000; m != 0; m >>= 1) {
        if (a & m)
            product ^= b;
        b = b & 1 ? (b >> 1) ^ Poly : b >> 1;
    }
    return product;
}

// x^(8 * bytes) modulo the polynomial: the register 1 (x^0) after that many zeros.
constexpr std::uint32_t ZerosOperator(std::size_t bytes) {
    std::uint32_t r = 0x80000000;
    for (std::size_t i = 0; i < bytes; ++i)
        r = (r >> 8) ^ Tables[0][r & 0xFF];
    return r;
}

// Moving a register past n zero bytes is linear in the register, so it is four
// look-ups, one for each of its bytes.
struct TShift {
    std::array<TTable, 4> T;
    std::uint32_t operator()(std::uint32_t r) const {
        return T[0][r & 0xFF] ^ T[1][r >> 8 & 0xFF] ^ T[2][r >> 16 & 0xFF] ^ T[3][r >> 24];
    }
};

constexpr TShift MakeShift(std::size_t bytes) {
    const std::uint32_t op = ZerosOperator(bytes);
    TShift s{};
    for (std::size_t k = 0; k < 4; ++k)
        for (std::uint32_t i = 0; i < 256; ++i)
            s.T[k][i] = MultModP(i << (8 * k), op);
    return s;
}

constexpr TShift ShiftBlock = MakeShift(Block);
constexpr TShift ShiftTwoBlocks = MakeShift(2 * Block);

std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8); // x86 is little-endian and loads unaligned words
    return v;
}

__attribute__((target("sse4.2"))) std::uint32_t RawHardware(std::uint32_t r, const std::uint8_t* p,
                                                            std::size_t n) {
    std::uint64_t c = r;
    for (; n >= 3 * Block; p += 3 * Block, n -= 3 * Block) {
        std::uint64_t c1 = c, c2 = 0, c3 = 0;
        for (std::size_t i = 0; i < Block; i += 8) {
            c1 = _mm_crc32_u64(c1, Load64(p + i));
            c2 = _mm_crc32_u64(c2, Load64(p + Block + i));
            c3 = _mm_crc32_u64(c3, Load64(p + 2 * Block + i));
        }
        c = ShiftTwoBlocks(static_cast<std::uint32_t>(c1)) ^
            ShiftBlock(static_cast<std::uint32_t>(c2)) ^ c3;
    }
    for (; n >= 8; p += 8, n -= 8)
        c = _mm_crc32_u64(c, Load64(p));
    auto c32 = static_cast<std::uint32_t>(c);
    for (; n > 0; ++p, --n)
        c32 = _mm_crc32_u8(c32, *p);
    return c32;
}

bool HasHardware() {
    // Detection may run before the library's own constructors, from another file's
    // static initialiser.
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.2");
}

#endif

} // namespace

std::uint32_t Crc32CPortable(const void* data, std::size_t size, std::uint32_t crc) {
    return ~RawPortable(~crc, static_cast<const std::uint8_t*>(data), size);
}

std::uint32_t Crc32C(const void* data, std::size_t size, std::uint32_t crc) {
#ifdef TILLWRT_CRC32C_SSE42
    static const bool hardware = HasHardware();
    if (hardware)
        return ~RawHardware(~crc, static_cast<const std::uint8_t*>(data), size);
#endif
    return Crc32CPortable(data, size, crc);
}
