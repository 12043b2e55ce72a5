// What the statistics pages add to the area statistics the map draws: the
// DOM-TOM and International totals and their ranges, extreme ids, a reset
// that keeps the countries, and forgetting them all.
#include "mapengine/stats/AreaStatistics.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Countries are keys only: their addresses tell them apart.
const CMapCountry* const kFrance = reinterpret_cast<const CMapCountry*>(0x1000);
const CMapCountry* const kBelgique = reinterpret_cast<const CMapCountry*>(0x2000);

struct Ids {
    int32_t v[3];
};

TEST(StatisticsTotals, DomTomAndInternationalWidenTheRangesOutsideEveryCountry)
{
    CAreaStatistics s;
    const Ids a{{10, 21, 2105}}, b{{10, 21, 2102}};
    s.AddValue(kFrance, a.v, 1);
    s.AddValue(kFrance, b.v, 3);
    s.AddDomTomValue(5);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(s.maximum[level], 5.f) << level;
        EXPECT_EQ(s.minimum[level], 1.f) << level;
    }
    s.AddInternationalValue(0.5f);
    EXPECT_EQ(s.minimum[2], 0.5f);
    EXPECT_EQ(s.GetDomTomTotal(), 5.f);
    EXPECT_EQ(s.GetInternationalTotal(), 0.5f);
    EXPECT_EQ(s.grandTotal, 9.5f);
    EXPECT_EQ(s.GetValue(kFrance, -1, 0), 4.f) << "in no country's total";
}

TEST(StatisticsTotals, NullCountryMissingIdsResetAndFreeAll)
{
    CAreaStatistics s;
    const Ids none{{-1, -1, -1}}, lowest{{INT_MIN, -1, INT_MAX}};
    s.AddValue(nullptr, none.v, 7);
    EXPECT_EQ(s.grandTotal, 0.f);
    EXPECT_EQ(s.GetAccumulatorCount(), 0);
    s.AddValue(kFrance, none.v, 2);
    EXPECT_EQ(s.GetValue(kFrance, -1, 0), 2.f);
    EXPECT_FALSE(s.minimumSet[0]);
    s.AddValue(kFrance, lowest.v, 4); // the smallest id hashes without overflow
    EXPECT_EQ(s.GetValue(kFrance, 0, INT_MIN), 4.f);
    EXPECT_EQ(s.GetValue(kFrance, 2, INT_MAX), 4.f);
    EXPECT_EQ(s.GetValue(kFrance, 1, INT_MIN), 0.f);

    std::snprintf(s.title, sizeof s.title, "Clients");
    s.Reset();
    EXPECT_EQ(s.GetAccumulatorCount(), 1) << "countries stay listed";
    EXPECT_EQ(s.GetValue(kFrance, 0, INT_MIN), 0.f);
    EXPECT_EQ(s.GetValue(kFrance, -1, 0), 0.f);
    EXPECT_STREQ(s.title, "");
    const Ids one{{1, 2, 3}};
    s.AddValue(kFrance, one.v, 9);
    EXPECT_EQ(s.minimum[2], 9.f);
    EXPECT_EQ(s.maximum[2], 9.f);

    s.AddDomTomValue(1);
    s.FreeAll();
    EXPECT_EQ(s.GetAccumulatorCount(), 0);
    EXPECT_EQ(s.GetDomTomTotal(), 0.f);
    EXPECT_EQ(s.GetValue(kFrance, 2, 3), 0.f);
}

} // namespace
