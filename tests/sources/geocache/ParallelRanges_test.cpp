/*
 * Checks RunInParallel and ParallelSort against plain sequential results. The first test counts
 * each index's visits with atomics while RunInParallel splits sizes around multiples of 4096, and
 * it flags any range that is empty or out of bounds. The second sorts random items that share few
 * values against a std::sort copy, so a chunk or merge mistake shows as a misplaced element.
 */
#include "sources/geocache/ParallelRanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(ParallelRanges, EveryIndexIsWorkedOnOnce)
{
    for (const std::size_t count : {0u, 1u, 4095u, 4096u, 8193u, 100000u}) {
        std::vector<std::atomic<int>> seen(count);
        std::atomic<int> badRanges{0};
        RunInParallel(count, 4096, [&](std::size_t begin, std::size_t end) {
            // From 8192 items upward, a range of more than 1024 indices counts as bad, so at those
            // sizes the work must come in pieces no larger than that.
            if (begin >= end || end > count || (end - begin > 1024 && count >= 8192))
                ++badRanges;
            for (std::size_t i = begin; i < end; ++i)
                ++seen[i];
        });
        EXPECT_EQ(badRanges.load(), 0) << count;
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(seen[i].load(), 1) << count << " at " << i;
        // The bound is count / 4096 with a floor of one: 4095 allows 1 range and 8193 allows 2.
        EXPECT_LE(ParallelRangeCount(count, 4096), std::max<std::size_t>(1, count / 4096)) << count;
    }
}

// Many equal values, told apart by their index: the result must be
// std::sort's, whatever the number of chunks and their merging rounds.
TEST(ParallelRanges, SortGivesTheSequentialOrder)
{
    struct Item {
        uint32_t value, index;
    };
    const auto less = [](const Item& a, const Item& b) {
        // Ties on value fall back to the index, so the order is total and only one sorted result
        // is correct.
        return a.value != b.value ? a.value < b.value : a.index < b.index;
    };
    std::mt19937 random(17);
    for (const std::size_t count : {0u, 1u, 5000u, 16384u, 40000u, 100001u}) {
        std::vector<Item> items(count);
        for (std::size_t i = 0; i < count; ++i)
            items[i] = {static_cast<uint32_t>(random() % 97), static_cast<uint32_t>(i)};
        std::vector<Item> expected = items;
        std::sort(expected.begin(), expected.end(), less);
        ParallelSort(items, less);
        ASSERT_EQ(items.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_TRUE(items[i].value == expected[i].value && items[i].index == expected[i].index)
                << count << " at " << i;
    }
}

} // namespace
