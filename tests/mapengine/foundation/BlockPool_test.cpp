/*
 * Tests a pool that cuts requests from its current block at starts rounded up to kAlignment. When
 * a request does not fit, the pool opens the next block, up to kMaxBlocks. A request larger than a
 * block, a negative size, a full pool or a pool not yet initialised gives null. FreeAll drops
 * every block until Init is called again. As these tests use Init, its first size is the first
 * block's and its second size that of each later block.
 */
#include "mapengine/foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int k64K = 64 * 1024;

bool Aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % CBlockPool::kAlignment == 0;
}

TEST(BlockPool, AlignmentIsEnoughForRecords)
{
    // Both bounds let any record, doubles included, be stored at a returned start.
    static_assert(CBlockPool::kAlignment >= 8);
    static_assert(CBlockPool::kAlignment >= alignof(std::max_align_t));
}

TEST(BlockPool, ConsecutiveRequestsShareTheBlockOnAlignedStarts)
{
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(1000, k64K));
    const auto* base = static_cast<const unsigned char*>(pool.BlockStart(0));
    void* a = pool.Alloc(6); // odd sizes, as turn data and levels have
    void* b = pool.Alloc(3);
    void* c = pool.Alloc(40);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a, base);
    // Worked: a takes 6 bytes at offset 0, so b starts at 6 rounded up to kAlignment. b's 3 bytes
    // push c to 2 * kAlignment. UsedBytes counts the last request unpadded, giving 2 * kAlignment
    // + 40.
    EXPECT_EQ(static_cast<unsigned char*>(b) - base, static_cast<long>(CBlockPool::kAlignment));
    EXPECT_EQ(static_cast<unsigned char*>(c) - base, static_cast<long>(2 * CBlockPool::kAlignment));
    EXPECT_TRUE(Aligned(a) && Aligned(b) && Aligned(c));
    EXPECT_EQ(pool.CurrentBlock(), 0);
    EXPECT_EQ(pool.UsedBytes(0), static_cast<int>(2 * CBlockPool::kAlignment) + 40);
}

TEST(BlockPool, RequestThatDoesNotFitOpensTheNextBlock)
{
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(100, k64K));
    void* first = pool.Alloc(60);
    // The first block holds 100 bytes. 60 rounded up plus 60 is more than 100, so the second
    // request opens block 1 and is its only use.
    void* second = pool.Alloc(60);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, pool.BlockStart(0));
    EXPECT_EQ(second, pool.BlockStart(1));
    EXPECT_EQ(pool.CurrentBlock(), 1);
    EXPECT_EQ(pool.UsedBytes(1), 60);
    EXPECT_TRUE(Aligned(second));

    // A request that fills the first block exactly stays in it.
    CBlockPool exact;
    ASSERT_TRUE(exact.Init(100, k64K));
    // The fit test accepts a request equal to the room left.
    ASSERT_NE(exact.Alloc(100), nullptr);
    EXPECT_EQ(exact.CurrentBlock(), 0);
}

TEST(BlockPool, OversizedRequestReturnsNull)
{
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(100, k64K));
    // Larger than any block: the pool still moves to a new block before refusing.
    EXPECT_EQ(pool.Alloc(k64K + 1), nullptr);
    // The new block was opened and stays current and empty.
    EXPECT_EQ(pool.CurrentBlock(), 1);
    EXPECT_EQ(pool.UsedBytes(1), 0);
    // That empty block still takes a request of its full size.
    EXPECT_EQ(pool.Alloc(k64K), pool.BlockStart(1));
    EXPECT_EQ(pool.Alloc(-4), nullptr);
}

TEST(BlockPool, FullPoolReturnsNullAndNeverWrites)
{
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(100, 256));
    ASSERT_NE(pool.Alloc(100), nullptr);
    // Each 200-byte request finds less room than that left in the previous 256-byte block, so it
    // opens the next block. After the loop, block 9 is the last one.
    for (int i = 1; i < CBlockPool::kMaxBlocks; ++i) {
        void* p = pool.Alloc(200);
        ASSERT_EQ(p, pool.BlockStart(i)) << "block " << i;
    }
    EXPECT_EQ(pool.CurrentBlock(), 9);
    EXPECT_NE(pool.Alloc(32), nullptr); // still room in the tenth block
    // There is no block after the last, so the request fails and the current block does not move.
    EXPECT_EQ(pool.Alloc(200), nullptr);
    EXPECT_EQ(pool.CurrentBlock(), 9);

    const char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The source holds only 8 bytes, so the refusal must come before any copy.
    EXPECT_EQ(pool.AllocCopy(bytes, 200), nullptr);
    void* copy = pool.AllocCopy(bytes, 8);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, bytes, 8), 0);
}

TEST(BlockPool, FreeAllAndInitAgain)
{
    CBlockPool pool;
    // Before Init there are no blocks.
    EXPECT_EQ(pool.Alloc(1), nullptr); // never initialised
    ASSERT_TRUE(pool.Init(100, 256));
    ASSERT_NE(pool.Alloc(60), nullptr);
    ASSERT_NE(pool.Alloc(60), nullptr);
    // FreeAll returns the pool to its uninitialised state: block 0 current, no start, no use, and
    // Alloc fails.
    pool.FreeAll();
    EXPECT_EQ(pool.CurrentBlock(), 0);
    EXPECT_EQ(pool.BlockStart(0), nullptr);
    EXPECT_EQ(pool.UsedBytes(1), 0);
    EXPECT_EQ(pool.Alloc(1), nullptr);

    // Init after FreeAll takes new sizes, and a request of the whole first block fits at its
    // start.
    ASSERT_TRUE(pool.Init(32, 64));
    EXPECT_EQ(pool.Alloc(32), pool.BlockStart(0));
    EXPECT_EQ(pool.UsedBytes(0), 32);
}

} // namespace
