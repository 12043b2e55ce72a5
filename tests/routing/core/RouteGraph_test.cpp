#include "routing/core/RouteGraph.h"

#include <gtest/gtest.h>

#include "tests/routing/core/RouteNet.h"

using namespace routetest;

namespace {

int EdgesOf(const CRouteGraph& g, int id)
{
    int n = 0;
    for (const RouteGraphEdge& e : g.Edges())
        n += e.id == id;
    return n;
}

int ForbiddenCount(const RouteGraphEdge* e)
{
    int n = 0;
    for (const ForbiddenTurn* f = e->forbidden; f; f = f->next)
        ++n;
    return n;
}

} // namespace

TEST(RouteGraphBuild, DirectionsGiveEdges)
{
    struct Case {
        const char* name;
        bool forward, backward;
        int nodes, plus, minus;
    };
    const Case cases[] = {
        {"closed both ways", false, false, 0, 0, 0},
        {"one-way forward", true, false, 2, 1, 0},
        {"one-way backward", false, true, 2, 0, 1},
        {"two-way", true, true, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteNet net({Way(7, 5.0f, 47.0f, 5.01f, 47.0f, 800, c.forward, c.backward)});
        net.Build();
        EXPECT_EQ(net.graph.NodeCount(), c.nodes);
        EXPECT_EQ(EdgesOf(net.graph, 7), c.plus);
        EXPECT_EQ(EdgesOf(net.graph, -7), c.minus);
        if (c.plus && c.minus) {
            EXPECT_EQ(net.graph.FindEdge(7)->cost, net.graph.FindEdge(-7)->cost);
        }
    }
}

TEST(RouteGraphBuild, EndsAtOneSpotOnOtherLevelsStayApart)
{
    auto bridge = Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 800);
    bridge.levels = {0, 1};
    auto road = Way(2, 5.01f, 47.0f, 5.02f, 47.0f, 800);
    road.levels = {2, 2};
    auto joined = Way(3, 5.01f, 47.0f, 5.01f, 47.01f, 800);
    joined.levels = {1, 1};
    RouteNet net({bridge, road, joined});
    net.Build();
    EXPECT_NE(net.graph.FindEdge(1)->to, net.graph.FindEdge(2)->from);
    EXPECT_EQ(net.graph.FindEdge(1)->to, net.graph.FindEdge(3)->from);
    EXPECT_EQ(net.graph.NodeCount(), 5);
}

TEST(RouteGraphBuild, SegmentListedTwiceAddsItsEdgesOnceOnTheFirstCopy)
{
    RouteNet net({Way(4, 5.0f, 47.0f, 5.01f, 47.0f, 800)});
    net.arrays = {MakeSegments(net.specs), MakeSegments(net.specs)};
    net.graph.Build(net.arrays, kShortest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, nullptr);
    EXPECT_EQ(net.graph.EdgeCount(), 2);
    EXPECT_EQ(net.graph.FindEdge(4)->segment, &net.arrays[0][0]);
    EXPECT_EQ(net.graph.FindEdge(-4)->segment, &net.arrays[0][0]);
}

TEST(RouteGraphBuild, ForbiddenTurnsFollowVehicleAndDirection)
{
    auto road = Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 800);
    ForbidTurn(road, 20, 0x1000, RoadFlag::Trucks);        // trucks, after +1
    ForbidTurn(road, 21, 0x1000, RoadFlag::Cars);          // cars, after +1 only
    ForbidTurn(road, 22, 0x0800 | 0x1000, RoadFlag::Cars); // cars, both ways
    RouteNet net({road});
    net.Build(kShortest, RoadFlag::Cars);
    EXPECT_EQ(ForbiddenCount(net.graph.FindEdge(1)), 2);
    EXPECT_EQ(ForbiddenCount(net.graph.FindEdge(-1)), 1);
    EXPECT_EQ(net.graph.FindEdge(-1)->forbidden->id, 22);

    RouteNet trucks({road});
    trucks.Build(kShortest, RoadFlag::Trucks);
    EXPECT_EQ(ForbiddenCount(trucks.graph.FindEdge(1)), 1);
    EXPECT_EQ(trucks.graph.FindEdge(1)->forbidden->id, 20);
    EXPECT_EQ(ForbiddenCount(trucks.graph.FindEdge(-1)), 0);
}

TEST(RouteGraphBuild, CostModels)
{
    const float L = 10000;
    auto motorway = Way(1, 5.0f, 47.0f, 5.1f, 47.0f, L, true, true,
                        kCarFlags | RoadFlag::Motorway | RoadFlag::Toll);
    motorway.classByte = 0x70; // 36.11111 m/s
    auto ferry = Way(2, 5.1f, 47.0f, 5.2f, 47.0f, L, true, true, kCarFlags | RoadFlag::Ferry | RoadFlag::Toll);
    ferry.classByte = 0x30; // 13.888889 m/s
    const std::vector<mapbuilder::RoadSpec> roads = {motorway, ferry};
    auto cost = [&](int criterion, float maxSpeed, int id) {
        RouteNet net(roads);
        net.arrays = {MakeSegments(roads)};
        net.graph.Build(net.arrays, criterion, maxSpeed, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars,
                        nullptr);
        return net.graph.FindEdge(id)->cost;
    };
    EXPECT_FLOAT_EQ(cost(kShortest, 130, 1), L);
    // Fastest: the class speed, held to the maximum speed.
    EXPECT_FLOAT_EQ(cost(kFastest, 130, 1), L / 36.11111f);
    EXPECT_FLOAT_EQ(cost(kFastest, 100, 1), L / (100 * 0.2777778f));
    EXPECT_FLOAT_EQ(cost(kFastest, 50, 2), L / 13.888889f);
    // Cheapest: a toll motorway pays the motorway and toll rates and the
    // driver's time; a ferry its own rate and the time, never the toll.
    const float driver = 18 * 0.00027777778f;
    EXPECT_FLOAT_EQ(cost(kCheapest, 130, 1), L * 0.65f * 0.001f + L * 10 * 0.00001f + L / 36.11111f * driver);
    EXPECT_FLOAT_EQ(cost(kCheapest, 130, 2), L * 90 * 0.00001f + L / 13.888889f * driver);
    // At 100 km/h the motorway is charged at the road rate.
    EXPECT_FLOAT_EQ(cost(kCheapest, 100, 1),
                    L * 0.5f * 0.001f + L * 10 * 0.00001f + L / (100 * 0.2777778f) * driver);
}

TEST(RouteGraphBuild, CancelStopsAfterTheCurrentArray)
{
    RouteNet net({Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 800)});
    std::vector<mapbuilder::RoadSpec> second = {Way(2, 6.0f, 47.0f, 6.01f, 47.0f, 800)};
    net.arrays = {MakeSegments(net.specs), MakeSegments(second)};
    std::atomic<bool> flag{true};
    int pumps = 0;
    RouteCancel cancel{&flag, [&](int) { ++pumps; }};
    net.graph.Build(net.arrays, kShortest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, &cancel);
    EXPECT_EQ(pumps, 1);
    EXPECT_NE(net.graph.FindEdge(1), nullptr);
    EXPECT_EQ(net.graph.FindEdge(2), nullptr);
}
