/*
 * Exercises the allocation layer: simulated exhaustion, whole blocks, the low-memory reserve and
 * length-prefixed strings. The simulation and the reserve are state shared by these calls, so what
 * one call does to them decides what a later one returns. Each test starts from InitMemory and the
 * teardown undoes whatever the test left behind.
 */
#include "streams/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MemoryTest : public testing::Test {
protected:
    void SetUp() override { InitMemory(); }
    void TearDown() override {
        // The simulation must end first: RestoreReserve fails while allocations are being refused.
        EndMemoryExhaustion();
        RestoreReserve();
    }
};

TEST_F(MemoryTest, SimulatedExhaustionFailsAllocationsAfterTheAllowance) {
    void* a = MemAlloc(16);
    ASSERT_NE(a, nullptr);
    // The allowance counts calls from here on, so b and c succeed and the third request fails, as
    // does a later one for a single byte.
    SimulateMemoryExhaustion(2);
    void* b = MemAlloc(16);
    void* c = MemAlloc(16);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(MemAlloc(16), nullptr);
    EXPECT_EQ(MemAlloc(1), nullptr);
    EXPECT_FALSE(LowMemory()) << "MemAlloc never falls back on the reserve";
    EndMemoryExhaustion();
    void* d = MemAlloc(16);
    EXPECT_NE(d, nullptr);
    for (void* p : {a, b, c, d})
        MemFree(p);
}

TEST_F(MemoryTest, WholeBlocksOfEverySizeComeWholeAndGoBack) {
    // From the heap, from small pages and from huge ones, ending inside one.
    for (const std::size_t size : {std::size_t{100}, std::size_t{300} * 1024,
                                   std::size_t{1536} * 1024, std::size_t{3} << 20 | 5}) {
        for (int round = 0; round < 2; ++round) {
            auto* block = static_cast<unsigned char*>(MemAllocWhole(size));
            ASSERT_NE(block, nullptr) << size;
            std::memset(block, 0xA5, size);
            // The AND keeps 0xA5 only if the first, middle and last bytes all still have its bits
            // set.
            EXPECT_EQ(block[0] & block[size / 2] & block[size - 1], 0xA5) << size;
            MemFreeWhole(block, size);
        }
    }
    SimulateMemoryExhaustion(0);
    EXPECT_EQ(MemAllocWhole(std::size_t{3} << 20), nullptr);
}

TEST_F(MemoryTest, LowMemoryTellsWhetherTheReserveIsHeld) {
    EXPECT_FALSE(LowMemory());
    ReleaseReserve();
    EXPECT_TRUE(LowMemory());
    SimulateMemoryExhaustion(0);
    EXPECT_FALSE(RestoreReserve());
    EXPECT_TRUE(LowMemory());
    EndMemoryExhaustion();
    EXPECT_TRUE(RestoreReserve());
    EXPECT_FALSE(LowMemory());
}

TEST_F(MemoryTest, NewStrCopiesATextAsALengthPrefixedBlock) {
    EXPECT_EQ(NewStr(""), nullptr);
    unsigned char* s = NewStr("Acme");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(PStrText(s), "Acme");
    EXPECT_STREQ(reinterpret_cast<char*>(s + 1), "Acme");
    DisposeStr(s);

    // One length byte counts to 255 at most, so the last 45 of the 300 characters are dropped.
    unsigned char* longText = NewStr(std::string(300, 'z'));
    EXPECT_EQ(PStrText(longText), std::string(255, 'z'));
    DisposeStr(longText);
    DisposeStr(nullptr);
    EXPECT_EQ(PStrText(nullptr), "");
}

TEST_F(MemoryTest, NewStrReleasesTheReserveWhenTheHeapIsExhausted) {
    SimulateMemoryExhaustion(0);
    EXPECT_EQ(NewStr("name"), nullptr);
    EXPECT_TRUE(LowMemory());
}

} // namespace
