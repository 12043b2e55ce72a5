/*
 * Tests CAreaStatistics, which sums values per country at each level of a three-part area code and
 * keeps a running smallest and largest sum per level. A code part of -1 skips that level, a null
 * country is dropped, and level -1 reads the country's total.
 */
#include "mapengine/stats/AreaStatistics.h"

#include <gtest/gtest.h>

namespace {

TEST(AreaStatistics, ValuesPerCountryLevelAndArea)
{
    CAreaStatistics stats;
    const int32_t levels[3] = {2, 3, 4}, layers[3] = {32, 33, 34};
    stats.SetLevelLayers(levels, layers);
    EXPECT_EQ(stats.LevelOfLayer(33), 1);
    EXPECT_EQ(stats.LevelOfLayer(35), -1);
    const auto* france = reinterpret_cast<const CMapCountry*>(0x10);
    const auto* belgium = reinterpret_cast<const CMapCountry*>(0x20);
    const int32_t melun[3] = {11, 77, 77288}, provins[3] = {11, 77, 77379}, noTown[3] = {11, -1, -1};
    stats.AddValue(france, melun, 3);
    stats.AddValue(france, provins, 1);
    stats.AddValue(france, noTown, 2);
    stats.AddValue(nullptr, melun, 100); // dropped entirely
    EXPECT_FLOAT_EQ(stats.GetValue(france, 0, 11), 6);
    EXPECT_FLOAT_EQ(stats.GetValue(france, 1, 77), 4);
    EXPECT_FLOAT_EQ(stats.GetValue(france, 2, 77288), 3);
    EXPECT_FLOAT_EQ(stats.GetValue(france, 2, 99999), 0);
    EXPECT_FLOAT_EQ(stats.GetValue(france, 3, 11), 0);
    EXPECT_FLOAT_EQ(stats.GetValue(france, -1, 0), 6);
    EXPECT_FLOAT_EQ(stats.GetValue(belgium, 0, 11), 0);
    EXPECT_FLOAT_EQ(stats.grandTotal, 6);
    // Running sums: the town level's smallest sum was 1, its largest 3.
    EXPECT_FLOAT_EQ(stats.minimum[2], 1);
    EXPECT_FLOAT_EQ(stats.maximum[2], 3);
    // The level-0 sum for code 11 runs 3, 4, 6 across the three adds, so the smallest is 3 and the
    // largest 6.
    EXPECT_FLOAT_EQ(stats.minimum[0], 3);
    EXPECT_FLOAT_EQ(stats.maximum[0], 6);
    stats.Reset();
    EXPECT_FLOAT_EQ(stats.GetValue(france, 0, 11), 0);
    EXPECT_EQ(stats.minimumSet[0], 0);
    EXPECT_FLOAT_EQ(stats.grandTotal, 0);
}

} // namespace
