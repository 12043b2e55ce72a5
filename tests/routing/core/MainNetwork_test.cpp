// Route ends on the main network of a leg: an end on a road cut off from the
// largest strongly connected part of the graph moves to the nearest road of
// that part; one already on it stays where the user put it.
#include <gtest/gtest.h>

#include "routing/core/MainNetwork.h"
#include "routing/core/RouteLeg.h"
#include "routing/core/RoutePoint.h"
#include "tests/routing/core/MapNet.h"
#include "tests/routing/core/RouteNet.h"

using namespace routetest;

namespace {

// A ring of four roads (1-4; 3 one-way eastwards from D to C) around
// (0.005, 0.005), and three islands: a one-way road no road leads into
// (5, into B), a two-way road reaching nothing (6), and a road closed to cars
// next to it (7, open in neither direction).
std::vector<mapbuilder::RoadSpec> RingAndIslands()
{
    return {Way(1, 0, 0, 0.01f, 0, 1112),          Way(2, 0.01f, 0, 0.01f, 0.01f, 1112),
            Way(3, 0, 0.01f, 0.01f, 0.01f, 1112, true, false), Way(4, 0, 0.01f, 0, 0, 1112),
            Way(5, 0.02f, 0.003f, 0.01f, 0, 1160, true, false), Way(6, 0.005f, 0.02f, 0.006f, 0.02f, 111),
            Way(7, 0.02f, 0.005f, 0.03f, 0.005f, 1112, false, false)};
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

TEST(MainNetwork, TheLargestStronglyConnectedPartHoldsTheRingOnly)
{
    RouteNet net(RingAndIslands());
    net.Build();
    const auto main = MainNetworkSegments(net.graph);
    EXPECT_EQ(main, (std::unordered_set<int32_t>{1, 2, 3, 4}));
}

TEST(MainNetwork, AnEndOffTheMainNetworkMovesToTheNearestRoadOfIt)
{
    RouteNet net(RingAndIslands());
    net.Build();
    const auto main = MainNetworkSegments(net.graph);
    struct Case {
        const char* what;
        int road;
        float fraction;
        int expectedRoad; // 0: the point stays
        float expectedFraction;
        uint8_t expectedSide;
    } cases[] = {
        {"on the ring: stays", 2, 0.3f, 0, 0.3f, 0},
        {"one-way road no road leads into: onto road 2 beside it", 5, 0.5f, 2, 0.15f, 1},
        // North of an eastward one-way road lies on its left: still the way it runs.
        {"isolated two-way road: onto the one-way road 3, its own direction", 6, 0.5f, 3, 0.55f, 1},
        {"road closed to cars: onto road 2", 7, 0.0f, 2, 0.5f, 1},
    };
    for (const Case& c : cases) {
        RoutePoint p = PointOn(*net.Segment(c.road), c.fraction, 0);
        const bool moved = PlaceOnMainNetwork(net.arrays, main, p);
        EXPECT_EQ(moved, c.expectedRoad != 0) << c.what;
        EXPECT_EQ(p.segment.id, c.expectedRoad ? c.expectedRoad : c.road) << c.what;
        EXPECT_NEAR(p.fraction, c.expectedFraction, 0.02) << c.what;
        EXPECT_EQ(p.side, c.expectedSide) << c.what;
        EXPECT_EQ(p.houseNumber, c.expectedRoad ? 0 : 8) << c.what << ": a number of another street is dropped";
        float x = 0, y = 0;
        p.segment.PointAtFraction(x, y, p.fraction);
        EXPECT_FLOAT_EQ(p.x, x) << c.what;
        EXPECT_FLOAT_EQ(p.y, y) << c.what;
    }
}

TEST(MainNetwork, AnEmptyGraphLeavesTheEndAlone)
{
    RouteNet net({RingAndIslands()[6]}); // the road closed to cars alone: no edge
    net.Build();
    const auto main = MainNetworkSegments(net.graph);
    EXPECT_TRUE(main.empty());
    RoutePoint p = PointOn(*net.Segment(7), 0.5f, 1);
    EXPECT_FALSE(PlaceOnMainNetwork(net.arrays, main, p));
    EXPECT_EQ(p.segment.id, 7);
}

// Through the whole leg: a departure on a road no road leads into is an
// arrival no route reaches; the leg starts from the ring instead of failing.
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
    RoutePoint island = PointOn(*net.Segment(5), 0.5f, 1), ring = PointOn(*net.Segment(3), 0.5f, 1);
    for (const auto& [from, to] : {std::pair{island, ring}, std::pair{ring, island}}) {
        CRouteResult result;
        std::vector<float> polyline;
        EXPECT_EQ(ComputeRouteLeg(net.Geocoder(), from, to, RouteOptions{}, result, polyline, nullptr), kRouteOk);
        EXPECT_GT(result.GetInstructionCount(), 1);
    }
}
