// Pixel probes of a statistic map: the areas of the statistic layer filled in
// the colour of their value on the colour scale.
#include "EngineFixture.h"

#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"

namespace {

class StatisticMapTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The demo's surfaces show level 0; their class byte (column 1) is
        // the area id: 1 the square with a hole, 2 the U.
        m_format->statIds[0] = demomap::kSurfaceLayer;
        m_format->statIds[1] = 1;
        const int32_t levels[3] = {2, 3, 4}, layers[3] = {demomap::kSurfaceLayer, 0, 0};
        m_stats.SetLevelLayers(levels, layers);
        m_scale.roundToClasses = 0;
        m_scale.minimumColour = 0x000000FF; // red
        m_scale.maximumColour = 0x00FF0000; // blue
        m_scale.neutralColour = 0x0000FF00; // green
    }
    void Add(int32_t area, float value)
    {
        const int32_t ids[3] = {area, -1, -1};
        m_stats.AddValue(m_country, ids, value);
    }

    CAreaStatistics m_stats;
    CColourScale m_scale;
};

TEST_F(StatisticMapTest, AreasTakeTheColourOfTheirValue)
{
    Add(1, 10);
    Add(2, 30);
    m_engine.SetStatistics(&m_stats, &m_scale);
    Paint();
    EXPECT_EQ(At(-80, 20), (Pixel{255, 0, 0}));  // the smallest value
    EXPECT_EQ(At(35, 15), (Pixel{0, 0, 255}));   // the largest
    EXPECT_EQ(At(-60, 40), kWhite);              // the hole stays a hole
    m_engine.SetStatistics(nullptr, nullptr);
    Paint();
    EXPECT_EQ(At(-80, 20), ToRgb(demomap::kHoleFill));
}

TEST_F(StatisticMapTest, AllAreasOfOneValueAndAreasWithoutValue)
{
    // Every area with the same value: the minimum colour, never a NaN colour.
    Add(1, 7);
    Add(2, 7);
    m_engine.SetStatistics(&m_stats, &m_scale);
    Paint();
    EXPECT_EQ(At(-80, 20), (Pixel{255, 0, 0}));
    EXPECT_EQ(At(35, 15), (Pixel{255, 0, 0}));
    // An area the statistics do not know has the value 0: the neutral colour.
    m_stats.Reset();
    Add(1, 7);
    Paint();
    EXPECT_EQ(At(35, 15), (Pixel{0, 255, 0}));
}

} // namespace
