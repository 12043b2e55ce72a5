// Route ends on the main network of a leg: an end on a road cut off from the
// largest strongly connected part of the graph moves to the nearest road of
// that part; one already on it stays where the user put it.
#include <gtest/gtest.h>

#include <set>

#include "routing/core/MainNetwork.h"
#include "routing/core/RouteLeg.h"
#include "routing/core/RoutePoint.h"
#include "tests/routing/core/MapNet.h"
#include "tests/routing/core/RouteNet.h"

using namespace routetest;

namespace {

// A ring of four two-way roads (1-4) around (0.005, 0.005) crossed by a
// one-way diagonal (8, from A to C), and what lies off its main network: a
// one-way road no road leads into (5, into B), a two-way road reaching
// nothing (6), a road closed to cars (7), a dead-end street (10, north of D)
// and another two-way road reaching nothing (9) beside the diagonal.
std::vector<mapbuilder::RoadSpec> RingAndIslands()
{
    return {Way(1, 0, 0, 0.01f, 0, 1112),
            Way(2, 0.01f, 0, 0.01f, 0.01f, 1112),
            Way(3, 0, 0.01f, 0.01f, 0.01f, 1112),
            Way(4, 0, 0.01f, 0, 0, 1112),
            Way(5, 0.02f, 0.003f, 0.01f, 0, 1160, true, false),
            Way(6, 0.005f, 0.02f, 0.006f, 0.02f, 111),
            Way(7, 0.02f, 0.005f, 0.03f, 0.005f, 1112, false, false),
            Way(8, 0, 0, 0.01f, 0.01f, 1572, true, false),
            Way(9, 0.004f, 0.0065f, 0.0041f, 0.0065f, 11),
            Way(10, 0, 0.01f, 0, 0.02f, 1112)};
}

RoutePoint PointOn(const RoadSegment& s, float fraction, uint8_t side)
{
    RoutePoint p;
    p.segment.CopyWithCountry(s);
    p.fraction = fraction;
    p.side = side;
    p.houseNumber = 8;
    s.PointAtFraction(p.x, p.y, fraction);
    return p;
}

} // namespace

TEST(MainNetwork, TheMainNetworkIsWhatTheSearchDrivesBothWaysWithoutTurningBack)
{
    RouteNet net(RingAndIslands());
    net.Build();
    const MainNetwork main = MainNetworkEdges(net.graph);
    const std::set<int32_t> expected{1, -1, 2, -2, 3, -3, 4, -4, 8};
    EXPECT_EQ(main.Count(), expected.size());
    for (int32_t id = -12; id <= 12; ++id)
        EXPECT_EQ(main.Contains(id), expected.count(id) == 1) << id;
}

TEST(MainNetwork, AnEndOffTheMainNetworkMovesToTheNearestRoadOfIt)
{
    RouteNet net(RingAndIslands());
    net.Build();
    const MainNetwork main = MainNetworkEdges(net.graph);
    struct Case {
        const char* what;
        int road;
        float fraction;
        uint8_t side;
        int expectedRoad; // 0: the point stays
        float expectedFraction;
        uint8_t expectedSide;
    } cases[] = {
        {"on the ring: stays", 2, 0.3f, 0, 0, 0.3f, 0},
        {"one-way road no road leads into: onto road 2 beside it", 5, 0.5f, 1, 2, 0.15f, 1},
        {"isolated two-way road: onto road 3, on its left", 6, 0.5f, 1, 3, 0.55f, 0},
        {"road closed to cars: onto road 2", 7, 0.0f, 1, 2, 0.5f, 1},
        {"beside the one-way diagonal: its own direction", 9, 0.5f, 0, 8, 0.5275f, 1},
        {"dead-end street: onto the ring at its mouth", 10, 0.2f, 1, 3, 0.0f, 0},
    };
    for (const Case& c : cases) {
        RoutePoint p = PointOn(*net.Segment(c.road), c.fraction, c.side);
        const bool moved = PlaceOnMainNetwork(net.arrays, main, p);
        EXPECT_EQ(moved, c.expectedRoad != 0) << c.what;
        EXPECT_EQ(p.segment.id, c.expectedRoad ? c.expectedRoad : c.road) << c.what;
        EXPECT_NEAR(p.fraction, c.expectedFraction, 0.02) << c.what;
        if (c.road != 10) { // at the mouth, either side of the ring's corner
            EXPECT_EQ(p.side, c.expectedSide) << c.what;
        }
        EXPECT_EQ(p.houseNumber, c.expectedRoad ? 0 : 8) << c.what << ": a number of another street is dropped";
        float x = 0, y = 0;
        p.segment.PointAtFraction(x, y, p.fraction);
        EXPECT_FLOAT_EQ(p.x, x) << c.what;
        EXPECT_FLOAT_EQ(p.y, y) << c.what;
    }
    // On the main network but reached the way that is not on it: the
    // other side of the same road.
    RoutePoint wrongWay = PointOn(*net.Segment(8), 0.5f, 0);
    EXPECT_TRUE(PlaceOnMainNetwork(net.arrays, main, wrongWay));
    EXPECT_EQ(wrongWay.segment.id, 8);
    EXPECT_EQ(wrongWay.side, 1);
}

TEST(MainNetwork, AnEmptyGraphLeavesTheEndAlone)
{
    RouteNet net({RingAndIslands()[6]}); // the road closed to cars alone: no edge
    net.Build();
    const MainNetwork main = MainNetworkEdges(net.graph);
    EXPECT_EQ(main.Count(), 0u);
    RoutePoint p = PointOn(*net.Segment(7), 0.5f, 1);
    EXPECT_FALSE(PlaceOnMainNetwork(net.arrays, main, p));
    EXPECT_EQ(p.segment.id, 7);
}

// Through the whole leg: a road no road leads into, a dead-end street
// arrived at from its dead end: the leg starts or ends on the ring instead
// of failing.
TEST(MainNetwork, ALegFromAndToAnIslandFindsItsWay)
{
    std::vector<Road> roads;
    for (mapbuilder::RoadSpec& spec : RingAndIslands()) {
        for (float& x : spec.x)
            x += 5.0f;
        for (float& y : spec.y)
            y += 47.0f;
        roads.push_back(Road{spec});
    }
    MapNet net(roads);
    ASSERT_TRUE(net.ok);
    const RoutePoint island = PointOn(*net.Segment(5), 0.5f, 1), ring = PointOn(*net.Segment(3), 0.5f, 1),
                     deadEnd = PointOn(*net.Segment(10), 0.5f, 0);
    for (const auto& [from, to] : {std::pair{island, ring}, std::pair{ring, island}, std::pair{ring, deadEnd}}) {
        CRouteResult result;
        std::vector<float> polyline;
        EXPECT_EQ(ComputeRouteLeg(net.Geocoder(), from, to, RouteOptions{}, result, polyline, nullptr), kRouteOk);
        EXPECT_GT(result.GetInstructionCount(), 1);
    }
}
