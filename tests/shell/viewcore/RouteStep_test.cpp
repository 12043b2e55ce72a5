// Where a route step added on the map lies on its road, on segments built
// with the map database writer; and the map's context menu rules.
#include "shell/viewcore/RouteStep.h"
#include "shell/viewcore/MapContextMenu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mapengine/foundation/BlockPool.h"
#include "tests/support/BuiltRoad.h"
#include "tools/mapbuilder/RoadWriter.h"

namespace {

using tvtest::BuiltRoad;

// An eastward street at latitude 48.8: its right-hand side is the south.
mapbuilder::RoadSpec EastwardStreet(uint16_t a, uint16_t b)
{
    mapbuilder::RoadSpec r;
    r.firstRangeStart = a;
    r.firstRangeEnd = b;
    r.secondRangeStart = 101;
    r.secondRangeEnd = 141;
    r.startByte = 1;
    r.endByte = 1;
    r.x = {2.0f, 2.01f};
    r.y = {48.8f, 48.8f};
    return r;
}

} // namespace

TEST(RouteStep, HouseNumberOfTheClickedSideMovedToItsParity)
{
    struct Case {
        uint16_t a, b;
        float y; // south of the street: right-hand side
        long number;
        bool right;
    };
    const Case cases[] = {
        {1, 21, 48.7999f, 11, true},   // odd range at the middle
        {2, 20, 48.7999f, 10, true},   // 11 moved to the even 10
        {0, 30, 48.7999f, 30, true},   // no first number: the last
        {7, 0, 48.7999f, 7, true},     // no last number: the first
        {1, 21, 48.8001f, 121, false}, // north: the second range, 101 to 141
    };
    for (const Case& c : cases) {
        BuiltRoad road(EastwardStreet(c.a, c.b));
        RouteStepPlacement p;
        ASSERT_TRUE(PlaceRouteStep(road.seg, 2.005f, c.y, p));
        EXPECT_NEAR(p.fraction, 0.5f, 1e-3) << c.a << ".." << c.b;
        EXPECT_EQ(p.rightSide, c.right) << c.a << ".." << c.b;
        EXPECT_EQ(p.houseNumber, c.number) << c.a << ".." << c.b;
        EXPECT_EQ(p.part, 0);
    }

    mapbuilder::RoadSpec plain = EastwardStreet(0, 0);
    plain.secondRangeStart = plain.secondRangeEnd = 0;
    BuiltRoad unnumbered(plain);
    RouteStepPlacement p;
    ASSERT_TRUE(PlaceRouteStep(unnumbered.seg, 2.005f, 48.7999f, p));
    EXPECT_EQ(p.houseNumber, 0);

    RoadSegment empty;
    EXPECT_FALSE(PlaceRouteStep(empty, 2.0f, 48.8f, p));
}

TEST(RouteStep, PartAndOffsetsPointAcrossTheRoadToTheClickedSide)
{
    // East, then north: a click beside the second part.
    mapbuilder::RoadSpec r = EastwardStreet(2, 20);
    r.x = {2.0f, 2.01f, 2.01f};
    r.y = {48.8f, 48.8f, 48.81f};
    BuiltRoad road(r);
    RouteStepPlacement p;
    ASSERT_TRUE(PlaceRouteStep(road.seg, 2.0101f, 48.805f, p)); // east of a northward part: right
    EXPECT_EQ(p.part, 1);
    EXPECT_TRUE(p.rightSide);
    // Northward part: first offset 9 metres' worth of degrees, second none.
    EXPECT_NEAR(p.firstOffset, 9.000009e-6f, 1e-9);
    EXPECT_NEAR(p.secondOffset, 0, 1e-9);

    // An eastward part: the marker moves south on the right, north on the left.
    const double c = std::cos(48.8 * 0.017453292519943295);
    float first, second;
    RouteStepOffsets(true, 48.8, 0.01, 0, first, second);
    EXPECT_NEAR(first, 0, 1e-9);
    EXPECT_NEAR(second, -1 / (c * 111111), 1e-9);
    RouteStepOffsets(false, 48.8, 0.01, 0, first, second);
    EXPECT_NEAR(second, 1 / (c * 111111), 1e-9);
    // A part of no length (a repeated point) sets no offset rather than NaN.
    RouteStepOffsets(true, 48.8, 0, 0, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST(RouteStep, SideFlagFromDirectionAndHeadings)
{
    struct Case {
        bool right;
        uint8_t direction, start, end;
        bool flag;
    };
    const Case cases[] = {
        {true, 0x00, 1, 0, true},  {true, 0x40, 1, 1, false}, {true, 0x00, 1, 1, true},
        {true, 0x00, 0, 0, false}, {false, 0x40, 1, 1, true}, {false, 0x00, 1, 1, false},
        {false, 0x00, 0, 0, true}, {false, 0x40, 0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouteStepSideFlag(c.right, c.direction, c.start, c.end), c.flag)
            << c.right << " " << int(c.direction) << " " << int(c.start) << " " << int(c.end);
}

TEST(MapContextMenu, RulesOfTheItems)
{
    EXPECT_FALSE(MapContextMenuRules(false, 0, false).contactProperties);
    EXPECT_TRUE(MapContextMenuRules(true, 0, false).contactProperties);
    EXPECT_TRUE(MapContextMenuRules(false, 1, false).routeStep);
    EXPECT_FALSE(MapContextMenuRules(false, 2, false).routeStep); // statistics format
    EXPECT_STREQ(MapContextMenuRules(false, 2, false).routeStepTip, kRouteStepOnStatisticsTip) << "says why";
    EXPECT_STREQ(MapContextMenuRules(false, 1, false).routeStepTip, "");
    EXPECT_FALSE(MapContextMenuRules(false, 0, true).routeStep);  // no route planning
    EXPECT_STREQ(MapContextMenuRules(false, 3, true).routeStepTip, "") << "no route planning to explain";
    EXPECT_TRUE(MapContextMenuRules(false, 3, true).reperage);
}

TEST(MapContextMenu, StatisticsAroundAPointOnlyWhereAStatisticIsShown)
{
    struct Case {
        bool statisticsFormat, computed, enabled;
        const char* tip;
    };
    const Case cases[] = {
        {true, true, true, ""},
        {false, true, false, kStatisticsAroundOnRoadMapTip},
        {false, false, false, kStatisticsAroundOnRoadMapTip},
        {true, false, false, kStatisticsAroundWithoutStatisticTip},
    };
    for (const Case& c : cases) {
        const StatisticsAroundPointState s = StatisticsAroundPointRule(c.statisticsFormat, c.computed);
        EXPECT_EQ(s.enabled, c.enabled) << c.statisticsFormat << c.computed;
        EXPECT_STREQ(s.tip, c.tip) << c.statisticsFormat << c.computed;
    }
}
