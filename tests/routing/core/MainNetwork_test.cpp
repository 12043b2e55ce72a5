// Route ends on the network of their leg: the largest strongly connected
// part of the graph that an end belongs to. An end that cannot leave for it
// (a departure) or be reached from it (an arrival) goes to the road's other
// side, else to the nearest road of it within a short distance; an end on
// an island of its own keeps its island, and ends on two islands are never
// routed somewhere else.
#include <gtest/gtest.h>

#include <set>

#include "routing/core/MainNetwork.h"
#include "routing/core/RouteLeg.h"
#include "mapengine/mapdb/RoutePoint.h"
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

// An island 0.5 degrees east of the ring (55 km): a triangle of two-way
// roads (21-23) with a one-way lane beside 23 (26, up), where a car may
// turn round, and a dead-end street (24); and a two-way road reaching
// nothing 3 km south of the ring (25), beyond the distance an end moves.
std::vector<mapbuilder::RoadSpec> RingIslandAndFarRoad()
{
    std::vector<mapbuilder::RoadSpec> roads = RingAndIslands();
    roads.push_back(Way(21, 0.5f, 0, 0.51f, 0, 1112));
    roads.push_back(Way(22, 0.51f, 0, 0.505f, 0.008f, 1050));
    roads.push_back(Way(23, 0.505f, 0.008f, 0.5f, 0, 1050));
    roads.push_back(Way(26, 0.5f, 0, 0.505f, 0.008f, 1050, true, false));
    roads.push_back(Way(24, 0.51f, 0, 0.52f, 0, 1112));
    roads.push_back(Way(25, 0.005f, -0.03f, 0.006f, -0.03f, 111));
    return roads;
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

// Roads as the map writes them, moved to 5 E 47 N (0.01 degree of
// longitude: 758 m).
MapNet NetAt47(const std::vector<mapbuilder::RoadSpec>& specs)
{
    std::vector<Road> roads;
    for (mapbuilder::RoadSpec spec : specs) {
        for (float& x : spec.x)
            x += 5.0f;
        for (float& y : spec.y)
            y += 47.0f;
        roads.push_back(Road{spec});
    }
    return MapNet(roads);
}

// A leg between two ends: its error, and where its route starts and ends
// (0: where the end was placed).
struct LegCase {
    const char* what;
    const RoutePoint& from;
    const RoutePoint& to;
    int error;
    float fromX, toX;
};

void ExpectLegs(MapNet& net, const std::vector<LegCase>& cases)
{
    for (const LegCase& c : cases) {
        CRouteResult result;
        std::vector<float> polyline;
        ASSERT_EQ(ComputeRouteLeg(net.Geocoder(), c.from, c.to, RouteOptions{}, result, polyline, nullptr), c.error)
            << c.what;
        if (c.error != kRouteOk)
            continue;
        EXPECT_GT(result.GetInstructionCount(), 1) << c.what;
        ASSERT_GE(polyline.size(), 4u) << c.what;
        EXPECT_NEAR(polyline[0], c.fromX ? c.fromX : c.from.x, 1e-4) << c.what;
        EXPECT_NEAR(polyline[polyline.size() - 2], c.toX ? c.toX : c.to.x, 1e-4) << c.what;
    }
}

constexpr RouteEndRole kLeaving = RouteEndRole::kDeparture, kReached = RouteEndRole::kArrival;

} // namespace

TEST(MainNetwork, TheMainNetworkIsWhatTheSearchDrivesBothWaysWithoutTurningBack)
{
    RouteNet net(RingAndIslands());
    net.Build();
    const RouteNetworkParts parts(net.graph);
    const int32_t main = parts.Largest();
    const std::set<int32_t> expected{1, -1, 2, -2, 3, -3, 4, -4, 8};
    EXPECT_EQ(parts.SizeOf(main), static_cast<int32_t>(expected.size()));
    for (int32_t id = -12; id <= 12; ++id)
        EXPECT_EQ(parts.Contains(main, id), expected.count(id) == 1) << id;
}

TEST(MainNetwork, AnEndThatCannotJoinTheNetworkMovesOntoIt)
{
    RouteNet net(RingAndIslands());
    net.Build();
    const RouteNetworkParts parts(net.graph);
    struct Case {
        const char* what;
        int road;
        float fraction;
        uint8_t side;
        RouteEndRole role;
        int expectedRoad; // the road it is placed on
        float expectedFraction;
        uint8_t expectedSide;
    } cases[] = {
        {"on the ring: stays", 2, 0.3f, 0, kLeaving, 2, 0.3f, 0},
        {"one-way road no road leads into, left: stays, it leads onto the ring", 5, 0.5f, 1, kLeaving, 5, 0.5f, 1},
        {"one-way road no road leads into, reached: onto road 2 beside it", 5, 0.5f, 1, kReached, 2, 0.15f, 1},
        {"isolated two-way road: onto road 3, on its left", 6, 0.5f, 1, kLeaving, 3, 0.55f, 0},
        {"road closed to cars: onto road 2", 7, 0.0f, 1, kReached, 2, 0.5f, 1},
        {"beside the one-way diagonal: its own direction", 9, 0.5f, 0, kReached, 8, 0.5275f, 1},
        {"the one-way diagonal the wrong way: its own direction", 8, 0.5f, 0, kLeaving, 8, 0.5f, 1},
        {"dead-end street, leaving towards its end: the other side", 10, 0.2f, 1, kLeaving, 10, 0.2f, 0},
        {"dead-end street, leaving towards its mouth: stays", 10, 0.2f, 0, kLeaving, 10, 0.2f, 0},
        {"dead-end street, reached from its mouth: stays", 10, 0.2f, 1, kReached, 10, 0.2f, 1},
        {"dead-end street, reached from its end: the other side", 10, 0.2f, 0, kReached, 10, 0.2f, 1},
    };
    for (const Case& c : cases) {
        RoutePoint p = PointOn(*net.Segment(c.road), c.fraction, c.side);
        EXPECT_TRUE(parts.Place(p, c.role, parts.Largest())) << c.what;
        EXPECT_EQ(p.segment.id, c.expectedRoad) << c.what;
        EXPECT_NEAR(p.fraction, c.expectedFraction, 0.02) << c.what;
        EXPECT_EQ(p.side, c.expectedSide) << c.what;
        EXPECT_EQ(p.houseNumber, c.expectedRoad == c.road ? 8 : 0)
            << c.what << ": a number of another street is dropped";
        float x = 0, y = 0;
        p.segment.PointAtFraction(x, y, p.fraction);
        EXPECT_FLOAT_EQ(p.x, x) << c.what;
        EXPECT_FLOAT_EQ(p.y, y) << c.what;
    }
}

TEST(MainNetwork, AnEndIsNeverMovedFar)
{
    RouteNet net(RingIslandAndFarRoad());
    net.Build();
    const RouteNetworkParts parts(net.graph);
    ASSERT_TRUE(parts.Contains(parts.Largest(), 1));
    struct Case {
        const char* what;
        int road;
        RouteEndRole role;
    } cases[] = {
        {"a road reaching nothing 3 km off the ring", 25, kLeaving},
        {"the island's triangle, 55 km off", 21, kReached},
        {"the island's dead-end street", 24, kLeaving},
    };
    for (const Case& c : cases) {
        RoutePoint p = PointOn(*net.Segment(c.road), 0.5f, 1);
        EXPECT_FALSE(parts.Place(p, c.role, parts.Largest())) << c.what;
        EXPECT_EQ(p.segment.id, c.road) << c.what << ": left where it was";
        EXPECT_EQ(p.houseNumber, 8) << c.what;
    }
}

TEST(MainNetwork, AnEndBelongsToThePartItsRoadLeadsTo)
{
    RouteNet net(RingIslandAndFarRoad());
    net.Build();
    const RouteNetworkParts parts(net.graph);
    const int32_t ring = parts.Largest();
    RoutePoint onIsland = PointOn(*net.Segment(22), 0.5f, 1);
    const int32_t island = parts.HomeOf(onIsland, kLeaving);
    ASSERT_NE(island, RouteNetworkParts::kNoPart);
    EXPECT_NE(island, ring);
    EXPECT_EQ(parts.SizeOf(island), 7) << "the triangle's three roads both ways and the lane";
    struct Case {
        const char* what;
        int road;
        uint8_t side;
        RouteEndRole role;
        int32_t home;
    } cases[] = {
        {"the island's dead-end street, leaving towards its end", 24, 1, kLeaving, island},
        {"the island's dead-end street, reached from its end", 24, 0, kReached, island},
        {"the ring's dead-end street", 10, 1, kLeaving, ring},
        {"a one-way road no road leads into", 5, 1, kReached, ring},
        {"a road closed to cars beside the ring", 7, 1, kLeaving, ring},
        {"a road reaching nothing 3 km off the ring", 25, 1, kLeaving, RouteNetworkParts::kNoPart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parts.HomeOf(PointOn(*net.Segment(c.road), 0.5f, c.side), c.role), c.home) << c.what;
}

TEST(MainNetwork, AnEmptyGraphLeavesTheEndAlone)
{
    RouteNet net({RingAndIslands()[6]}); // the road closed to cars alone: no edge
    net.Build();
    const RouteNetworkParts parts(net.graph);
    EXPECT_EQ(parts.Largest(), RouteNetworkParts::kNoPart);
    RoutePoint departure = PointOn(*net.Segment(7), 0.5f, 1), arrival = PointOn(*net.Segment(7), 0.8f, 1);
    PlaceEndsOnMainNetwork(net.graph, departure, arrival);
    EXPECT_EQ(departure.segment.id, 7);
    EXPECT_EQ(arrival.segment.id, 7);
    EXPECT_FLOAT_EQ(arrival.fraction, 0.8f);
}

// Through the whole leg: a road no road leads into, a dead-end street
// arrived at from its dead end, a route on the island; ends on the ring and
// on the island cannot be joined.
TEST(MainNetwork, ALegStaysOnTheNetworkOfItsEnds)
{
    MapNet net = NetAt47(RingIslandAndFarRoad());
    ASSERT_TRUE(net.ok);
    const RoutePoint island = PointOn(*net.Segment(5), 0.5f, 1), ring = PointOn(*net.Segment(3), 0.5f, 1),
                     deadEnd = PointOn(*net.Segment(10), 0.5f, 0), triangle = PointOn(*net.Segment(21), 0.5f, 1),
                     islandDeadEnd = PointOn(*net.Segment(24), 0.5f, 1);
    ExpectLegs(net, {
                        {"from a road no road leads into", island, ring, kRouteOk, 0, 0},
                        {"to a road no road leads into: from road 2 beside it", ring, island, kRouteOk, 0, 5.01f},
                        {"to a dead-end street reached from its end", ring, deadEnd, kRouteOk, 0, 0},
                        {"on the island", islandDeadEnd, triangle, kRouteOk, 0, 0},
                        {"on the island, back", triangle, islandDeadEnd, kRouteOk, 0, 0},
                        {"from the ring to the island", ring, triangle, kRouteNoConnection, 0, 0},
                        {"from the island to the ring", islandDeadEnd, deadEnd, kRouteNoConnection, 0, 0},
                    });
}

// Ends no way of driving joins, where no part with a loop takes them both:
// a valley road without loops (31-33) and, 700 m above its end, a piece of
// road the data joins to nothing (34-35), as the hairpins below a pass; a
// road 5 km off (36). An end on the piece moves onto the valley road that
// reaches the other end, or the other end onto the piece, whichever moves
// less; never 5 km.
TEST(MainNetwork, EndsOnPiecesWithoutLoopsMoveWhereTheyJoin)
{
    MapNet net = NetAt47({Way(31, 0, 0, 0.01f, 0, 758), Way(32, 0.01f, 0, 0.02f, 0, 758),
                          Way(33, 0.02f, 0, 0.03f, 0, 758), Way(34, 0.035f, 0.004f, 0.04f, 0.008f, 600),
                          Way(35, 0.04f, 0.008f, 0.045f, 0.012f, 600), Way(36, 0.1f, 0.05f, 0.11f, 0.05f, 758)});
    ASSERT_TRUE(net.ok);
    const RoutePoint valley = PointOn(*net.Segment(31), 0.5f, 1), pass = PointOn(*net.Segment(35), 0.5f, 1),
                     far = PointOn(*net.Segment(36), 0.5f, 1);
    ExpectLegs(net, {
                        {"from the piece: from the valley road's end", pass, valley, kRouteOk, 5.03f, 0},
                        {"to the piece: to the valley road's end", valley, pass, kRouteOk, 0, 5.03f},
                        {"from 5 km off: no route", far, valley, kRouteNoConnection, 0, 0},
                        {"to 5 km off: no route", valley, far, kRouteNoConnection, 0, 0},
                    });
}

// The departure's part (a ring, with the dead end 40 it starts on) is the
// larger, but the arrival, on a triangle (51-53) 2.9 km east of it, is too
// far to move onto it: the triangle's part is tried, which the departure
// reaches by moving 1.6 km. Both ends stayed, and no route was found.
TEST(MainNetwork, WhereTheLargerPartCannotTakeBothEndsTheOtherIsTried)
{
    std::vector<mapbuilder::RoadSpec> specs = RingAndIslands();
    specs.resize(4); // the ring alone
    specs.push_back(Way(40, 0.01f, 0.005f, 0.025f, 0.005f, 1137));
    specs.push_back(Way(51, 0.045f, 0.003f, 0.05f, 0.003f, 379));
    specs.push_back(Way(52, 0.05f, 0.003f, 0.0475f, 0.007f, 490));
    specs.push_back(Way(53, 0.0475f, 0.007f, 0.045f, 0.003f, 490));
    MapNet net = NetAt47(specs);
    ASSERT_TRUE(net.ok);
    const RoutePoint departure = PointOn(*net.Segment(40), 0.95f, 1), arrival = PointOn(*net.Segment(52), 0.5f, 1);
    // The departure moves to the triangle's west corner, 1.6 km east.
    ExpectLegs(net, {{"onto the triangle", departure, arrival, kRouteOk, 5.045f, 0}});
}
