#include <gtest/gtest.h>

#include <atomic>

#include "tests/routing/core/RouteNet.h"

using namespace routetest;
using Ids = std::vector<int>;

namespace {

// P0 -1- P1 -2- P2 -5- P4 along y = 47, and P1 -3- P3 -4- P2 above: a
// triangle P1 P2 P3 with a road in and a road out. Every part is 1000 m.
std::vector<mapbuilder::RoadSpec> Triangle()
{
    return {Way(1, 5.00f, 47.00f, 5.01f, 47.00f, 1000), Way(2, 5.01f, 47.00f, 5.02f, 47.00f, 1000),
            Way(3, 5.01f, 47.00f, 5.01f, 47.01f, 1000), Way(4, 5.01f, 47.01f, 5.02f, 47.00f, 1000),
            Way(5, 5.02f, 47.00f, 5.03f, 47.00f, 1000)};
}

// The points of the triangle's segment 2 alone.
std::vector<mapbuilder::RoadSpec> Lone(uint8_t direction = 0x02)
{
    auto r = Way(2, 5.01f, 47.00f, 5.02f, 47.00f, 1000);
    r.direction = direction;
    return {r};
}

// Ways 1..n end to end from west to east along y = 47, each step degrees
// long and of that length in metres.
std::vector<mapbuilder::RoadSpec> Chain(int n, float step, int length)
{
    std::vector<mapbuilder::RoadSpec> chain;
    for (int i = 0; i < n; ++i)
        chain.push_back(Way(i + 1, 5.0f + step * static_cast<float>(i), 47.0f, 5.0f + step * static_cast<float>(i + 1),
                            47.0f, length));
    return chain;
}

} // namespace

TEST(RouteSearch, SameSegmentArrivalAheadIsDirect)
{
    RouteNet net(Triangle());
    net.Build();
    const RouteEnds ends = net.Ends(2, true, 0.2f, 2, true, 0.7f);
    const SearchOutcome r = net.Find(ends);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(r.cost, 500);
    EXPECT_EQ(r.driven, Ids({2}));
    ASSERT_EQ(r.polyline.size(), 4u); // departure point, arrival point
    EXPECT_FLOAT_EQ(r.polyline[0], ends.departureX);
    EXPECT_FLOAT_EQ(r.polyline[2], ends.arrivalX);
}

TEST(RouteSearch, SameSegmentArrivalBehind)
{
    struct Case {
        const char* name;
        std::vector<mapbuilder::RoadSpec> roads;
        bool C, D;
        bool ok;
        int error;
        float cost;
        Ids driven;
    };
    const Case cases[] = {
        // Both sides allowed on a segment not marked open both ways: back along it.
        {"opposite sides allowed", Triangle(), true, true, true, 0, 500, {-2}},
        // Otherwise the route leaves along the segment and comes back round.
        {"loop back round the triangle", Triangle(), false, true, true, 0, 2500, {2, -4, -3, 2}},
        {"loop back without a way round", Lone(), false, false, false, kRouteNoConnection, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteNet net(c.roads);
        net.Build();
        const SearchOutcome r = net.Find(net.Ends(2, true, 0.7f, 2, true, 0.2f, c.C, c.D));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FLOAT_EQ(r.cost, c.cost);
        EXPECT_EQ(r.driven, c.driven);
        if (!c.ok) {
            EXPECT_TRUE(r.polyline.empty());
        }
    }
}

TEST(RouteSearch, OppositeSidesOfOneSegmentWithoutAWayGiveError7)
{
    RouteNet net(Lone());
    net.Build();
    const SearchOutcome r = net.Find(net.Ends(2, true, 0.2f, 2, false, 0.7f));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kRouteNoConnectionOptions);
    // Allowed on the arrival's opposite side it is direct.
    const SearchOutcome d = net.Find(net.Ends(2, true, 0.2f, 2, false, 0.7f, false, true));
    ASSERT_TRUE(d.ok);
    EXPECT_FLOAT_EQ(d.cost, 500);
}

TEST(RouteSearch, FailuresAndTheirCodes)
{
    // Q0 -10- Q1 <-11- Q2 -12- Q3: the link 11 is one-way from Q2 to Q1.
    const std::vector<mapbuilder::RoadSpec> oneWay = {
        Way(10, 6.00f, 47.0f, 6.01f, 47.0f, 1000), Way(11, 6.02f, 47.0f, 6.01f, 47.0f, 1000, true, false),
        Way(12, 6.02f, 47.0f, 6.03f, 47.0f, 1000)};
    RouteNet net(oneWay);
    net.Build();
    EXPECT_EQ(net.Find(net.Ends(10, true, 0.5f, 12, true, 0.5f, true, true)).error, kRouteNoConnection);
    EXPECT_TRUE(net.Find(net.Ends(12, false, 0.5f, 10, false, 0.5f, true, true)).ok);
    EXPECT_EQ(net.Find(net.Ends(99, true, 0.5f, 12, true, 0.5f)).error, kRouteNoDeparture);
    EXPECT_EQ(net.Find(net.Ends(10, true, 0.5f, 99, true, 0.5f)).error, kRouteNoArrival);
    int count = 7;
    int error = 0;
    EXPECT_FALSE(net.graph.FindRoute(net.Ends(10, true, 0.5f, 12, true, 0.5f), count, nullptr, nullptr, error,
                                     nullptr));
    EXPECT_EQ(error, kRouteNoPolyline);
    EXPECT_EQ(count, 0);
}

TEST(RouteSearch, UTurns)
{
    struct Case {
        const char* name;
        uint8_t direction; // of the dead-end segment 2
        bool U;
        int error;
    };
    const Case cases[] = {
        {"u-turns refused", 0x02, false, kRouteNoConnection},
        {"u-turns allowed", 0x02, true, 0},
        {"not on a segment open both ways", 0x32, true, kRouteNoConnection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto roads = Triangle();
        roads.resize(2); // P0 -1- P1 -2- P2, a dead end at P2
        roads[1].direction = c.direction;
        RouteNet net(roads);
        net.Build();
        const SearchOutcome r = net.Find(net.Ends(2, true, 0.5f, 1, false, 0.5f, false, false, c.U));
        EXPECT_EQ(r.error, c.error);
        if (c.error == 0) {
            EXPECT_FLOAT_EQ(r.cost, 2000);
            EXPECT_EQ(r.driven, Ids({2, -2, -1}));
        }
    }
}

TEST(RouteSearch, ForbiddenTurnBarsBothDirectionsAfterItsEdgeOnly)
{
    auto roads = Triangle();
    ForbidTurn(roads[1], -5, 0x1000, RoadFlag::Cars); // after +2, no turn onto 5 (either way)
    RouteNet net(roads);
    net.Build();
    const SearchOutcome r = net.Find(net.Ends(1, true, 0.5f, 5, true, 0.5f));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.driven, Ids({1, 3, 4, 5}));
    EXPECT_FLOAT_EQ(r.cost, 3000);
    // Another vehicle is not concerned.
    RouteNet trucks(roads);
    trucks.Build(kShortest, RoadFlag::Trucks);
    EXPECT_EQ(trucks.Find(trucks.Ends(1, true, 0.5f, 5, true, 0.5f)).driven, Ids({1, 2, 5}));
}

TEST(RouteSearch, ArrivalOnTheOppositeSideWhenCheaper)
{
    RouteNet net(Triangle());
    net.Build();
    // From segment 5 towards P2, to segment 2 driven forward near its end.
    const SearchOutcome d = net.Find(net.Ends(5, false, 0.5f, 2, true, 0.9f, false, true));
    ASSERT_TRUE(d.ok);
    EXPECT_FLOAT_EQ(d.cost, 600);
    EXPECT_EQ(d.driven, Ids({-5, -2}));
    const SearchOutcome e = net.Find(net.Ends(5, false, 0.5f, 2, true, 0.9f, false, false));
    ASSERT_TRUE(e.ok);
    EXPECT_FLOAT_EQ(e.cost, 3400);
    EXPECT_EQ(e.driven, Ids({-5, -4, -3, 2}));
}

// On a road marked open both ways an end keeps to the side its point lies
// on, even where the options allow the other; an end whose point lay well
// off the road joins it in either direction.
TEST(RouteSearch, AnEndOffItsRoadJoinsItEitherWay)
{
    std::vector<mapbuilder::RoadSpec> roads = Triangle();
    for (auto& r : roads)
        r.direction |= RoadDirection::OpenForward | RoadDirection::OpenBackward;
    struct Case {
        const char* name;
        bool departureSide, arrivalSide;
        float arrivalFraction;
        int arrivalId;
        bool departureEitherWay, arrivalEitherWay;
        float cost;
        Ids driven;
    } cases[] = {
        {"departure beside its road: ahead, round and back", true, false, 0.5f, 1, false, false, 3000, {2, -4, -3, -1}},
        {"departure off its road: straight back", true, false, 0.5f, 1, true, false, 1000, {-2, -1}},
        {"arrival beside its road: reached round the far side", true, false, 0.9f, 2, false, false, 2600, {1, 3, 4, -2}},
        {"arrival off its road: reached the near way", true, false, 0.9f, 2, false, true, 1400, {1, 2}},
    };
    RouteNet net(roads);
    net.Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int departureId = c.arrivalId == 1 ? 2 : 1;
        RouteEnds ends = net.Ends(departureId, c.departureSide, 0.5f, c.arrivalId, c.arrivalSide, c.arrivalFraction,
                                  true, true);
        ends.departureEitherWay = c.departureEitherWay;
        ends.arrivalEitherWay = c.arrivalEitherWay;
        const SearchOutcome r = net.Find(ends);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FLOAT_EQ(r.cost, c.cost);
        EXPECT_EQ(r.driven, c.driven);
    }
}

TEST(RouteSearch, PolylineJoinsPartsOncePerNode)
{
    RouteNet net(Triangle());
    net.Build();
    const RouteEnds ends = net.Ends(1, true, 0.5f, 5, true, 0.5f);
    const SearchOutcome r = net.Find(ends);
    ASSERT_TRUE(r.ok);
    const std::vector<float> expected = {ends.departureX, ends.departureY, 5.01f, 47.0f, 5.02f, 47.0f,
                                         ends.arrivalX,   ends.arrivalY};
    EXPECT_EQ(r.polyline, expected);
}

TEST(RouteSearch, StarNodeOverTheQueueLimit)
{
    // Spokes from a hub: after the departure spoke every other one but the
    // arrival is queued at once.
    auto star = [](int spokes) {
        std::vector<mapbuilder::RoadSpec> roads;
        roads.reserve(spokes);
        for (int i = 1; i <= spokes; ++i)
            roads.push_back(Way(i, 5.0f, 47.0f, 5.0f + 1e-3f * static_cast<float>(i % 1000 + 1),
                                47.0f + 1e-3f * static_cast<float>(i / 1000 + 1), 10));
        return roads;
    };
    const int fits = CRouteGraph::kQueueCells + 2;
    for (int spokes : {fits, fits + 1}) {
        SCOPED_TRACE(spokes);
        RouteNet net(star(spokes));
        net.Build();
        const SearchOutcome r = net.Find(net.Ends(1, false, 0.5f, 2, true, 0.5f));
        EXPECT_EQ(r.error, spokes == fits ? 0 : kRouteQueueFull);
    }
}

TEST(RouteSearch, CancelIsSeenAtThe131072ndPop)
{
    const int n = 140000;
    RouteNet net(Chain(n, 1e-5f, 1));
    net.Build();
    std::atomic<bool> flag{true}; // set before the search: noticed at the first pump only
    int pumps = 0;
    RouteCancel cancel{&flag, [&](int) { ++pumps; }};
    const SearchOutcome r = net.Find(net.Ends(1, true, 0.5f, n, true, 0.5f), &cancel);
    EXPECT_EQ(r.error, kRouteCancelled);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(net.graph.LastPopCount(), CRouteGraph::kPumpEvery);
    flag = false;
    const SearchOutcome done = net.Find(net.Ends(1, true, 0.5f, n, true, 0.5f), &cancel);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(pumps, 2);
}

// A chain of ways from west to east: an arrival a few ways from the
// departure is settled long before the far end of the chain is reached,
// and the search stops there with the route the whole walk would give.
TEST(RouteSearch, SearchStopsOnceTheArrivalCannotGetCheaper)
{
    const int n = 5000;
    RouteNet net(Chain(n, 1e-4f, 10));
    net.Build();
    struct Case {
        const char* name;
        int arrival;
        Ids driven;
        int64_t maxPops;
    };
    const Case cases[] = {
        {"arrival three ways on", 3, {1, 2, 3}, 10},
        {"arrival at the far end", n, {}, 2 * n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchOutcome r = net.Find(net.Ends(1, true, 0.5f, c.arrival, true, 0.5f));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FLOAT_EQ(r.cost, 10.0f * static_cast<float>(c.arrival - 1));
        EXPECT_EQ(r.driven.size(), static_cast<size_t>(c.arrival));
        if (!c.driven.empty()) {
            EXPECT_EQ(r.driven, c.driven);
        }
        EXPECT_LE(net.graph.LastPopCount(), c.maxPops);
    }
}
