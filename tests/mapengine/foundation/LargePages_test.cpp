#include "mapengine/foundation/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Vectors that grow from small (the heap) to megabytes (their own
// mappings) keep every value across each move, and give each block back
// with the size it was taken with (a mismatch would unmap a neighbour).
TEST(LargePages, VectorsKeepTheirValuesAcrossTheThreshold)
{
    std::vector<int64_t, largepages::Allocator<int64_t>> values;
    for (int64_t i = 0; i < 1'500'000; ++i) // 12 MB at the end
        values.push_back(i * 7);
    for (int64_t i = 0; i < 1'500'000; ++i)
        ASSERT_EQ(values[static_cast<size_t>(i)], i * 7) << i;
    std::vector<int64_t, largepages::Allocator<int64_t>> copy = values;
    values.clear();
    values.shrink_to_fit();
    EXPECT_EQ(std::accumulate(copy.begin(), copy.end(), int64_t{0}), 7 * (1'499'999LL * 1'500'000LL / 2));
}

// Advice on the whole huge pages inside a range never touches what lies
// outside it, whatever the range's size and alignment.
TEST(LargePages, AdviceKeepsTheArrayAsWritten)
{
    std::vector<uint8_t> bytes(5 << 20);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31);
    largepages::Advise(bytes.data() + 3, bytes.size() - 5);
    largepages::Advise(bytes.data() + 1, 100);
    largepages::Advise(nullptr, 1 << 22);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 31)) << i;
}

} // namespace
