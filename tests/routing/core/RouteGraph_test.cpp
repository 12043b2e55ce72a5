/*
 * Tests how CRouteGraph::Build turns road segments into nodes and signed edges. It covers which
 * travel directions yield edges, how ends join only at equal positions on equal levels, and that a
 * segment listed twice is added once. It also covers which forbidden turns an edge keeps for a
 * vehicle, how each criterion prices an edge, how a cancel stops the build between arrays, and
 * that large or repeated builds keep every node and the edge order. Most cases build through
 * RouteNet with fixed rates; the others call Build directly so that one argument can vary.
 */
#include "routing/core/RouteGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/routing/core/RouteNet.h"

using namespace routetest;

namespace {

// Counts the edges with this signed id. A one-way forward road gives only the edge with the
// segment's id, and a one-way backward road gives only the negated id.
int EdgesOf(const CRouteGraph& g, int id)
{
    int n = 0;
    for (const RouteGraphEdge& e : g.Edges())
        n += e.id == id;
    return n;
}

// Walks the edge's linked list of forbidden turns until the null link.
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
        // nodes is the expected node count; plus and minus are the expected counts of edges 7 and
        // -7.
        int nodes, plus, minus;
    };
    // A road closed both ways adds no edge and, as expected here, no node either.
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
        // Only a two-way road has both edges. Under kShortest each costs the road's length, so the
        // two must be equal.
        if (c.plus && c.minus) {
            EXPECT_EQ(net.graph.FindEdge(7)->cost, net.graph.FindEdge(-7)->cost);
        }
    }
}

TEST(RouteGraphBuild, EndsAtOneSpotOnOtherLevelsStayApart)
{
    auto bridge = Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 800);
    // levels gives the level at the start and at the end. The bridge ends at level 1 on the spot
    // where road 2 starts at level 2, so the two stay apart. Way 3 starts there at level 1 and
    // joins the bridge. That leaves 5 nodes: the bridge's start, the shared level-1 end, road 2's
    // two ends and way 3's far end.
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
    // Two arrays built from the same specs hold equal segments at different addresses.
    net.arrays = {MakeSegments(net.specs), MakeSegments(net.specs)};
    // As the CostModels expectations show, 18 is the driver's hourly rate, 0.5 and 0.65 the road
    // and motorway rates per kilometre, 10 the toll rate and 90 the ferry rate.
    net.graph.Build(net.arrays, kShortest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, nullptr);
    EXPECT_EQ(net.graph.EdgeCount(), 2);
    // Both edges point at the copy in the first array; the second copy adds nothing.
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
    // For cars, edge +1 keeps turns 21 and 22. Edge -1 keeps only 22, the one car turn also
    // flagged for the backward way. Turn 20 is for trucks only.
    net.Build(kShortest, RoadFlag::Cars);
    EXPECT_EQ(ForbiddenCount(net.graph.FindEdge(1)), 2);
    EXPECT_EQ(ForbiddenCount(net.graph.FindEdge(-1)), 1);
    EXPECT_EQ(net.graph.FindEdge(-1)->forbidden->id, 22);

    RouteNet trucks({road});
    trucks.Build(kShortest, RoadFlag::Trucks);
    // For trucks only turn 20 stays, and only on +1, since it carries no backward flag.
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
    // Each call builds a fresh net, so every cost comes from a graph holding just these two roads.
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
    // 100 km/h is 27.78 m/s, below the class speed of 36.11 m/s, so the cap sets the time: 10000 /
    // 27.78 = 360 s.
    EXPECT_FLOAT_EQ(cost(kFastest, 100, 1), L / (100 * 0.2777778f));
    // At 50 km/h the cap and the ferry's class speed are both 13.888889 m/s.
    EXPECT_FLOAT_EQ(cost(kFastest, 50, 2), L / 13.888889f);
    // Cheapest: a toll motorway pays the motorway and toll rates and the
    // driver's time; a ferry its own rate and the time, never the toll.
    const float driver = 18 * 0.00027777778f;
    // Worked: 10000 m × 0.65 / 1000 = 6.5, plus a toll of 10000 × 10 × 0.00001 = 1, plus 276.9 s ×
    // 0.005 per second = 1.385, about 8.885 in all.
    EXPECT_FLOAT_EQ(cost(kCheapest, 130, 1), L * 0.65f * 0.001f + L * 10 * 0.00001f + L / 36.11111f * driver);
    // Ferry: 10000 × 90 × 0.00001 = 9, plus 720 s × 0.005 = 3.6, giving 12.6. Its Toll flag adds
    // nothing.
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
    // The flag is already set, yet the first array is added in full. The build pumps once and
    // stops before the second array.
    std::atomic<bool> flag{true};
    int pumps = 0;
    RouteCancel cancel{&flag, [&](int) { ++pumps; }};
    net.graph.Build(net.arrays, kShortest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, &cancel);
    EXPECT_EQ(pumps, 1);
    EXPECT_NE(net.graph.FindEdge(1), nullptr);
    EXPECT_EQ(net.graph.FindEdge(2), nullptr);
}

// Ends meet only at the very same float position: 0 and -0 are one place,
// a position that is not a number meets nothing, not even itself.
TEST(RouteGraphBuild, EndsMeetAtEqualPositionsOnly)
{
    // NaN compares unequal even to itself, so an end at NaN never finds a node to join and the
    // graph keeps 4 nodes.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float firstEndX, secondStartX;
        bool joined;
    } cases[] = {
        {"same position", 0.5f, 0.5f, true},
        {"0 and -0", 0.0f, -0.0f, true},
        {"-0 and 0", -0.0f, 0.0f, true},
        {"one float apart", 0.5f, std::nextafter(0.5f, 1.0f), false},
        {"not a number", nan, nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = Way(1, -0.5f, 47.0f, c.firstEndX, 47.0f, 800);
        auto second = Way(2, c.secondStartX, 47.0f, 1.0f, 47.0f, 800);
        RouteNet net({first, second});
        net.Build();
        EXPECT_EQ(net.graph.FindEdge(1)->to == net.graph.FindEdge(2)->from, c.joined);
        EXPECT_EQ(net.graph.NodeCount(), c.joined ? 3 : 4);
    }
}

// A build far beyond the tables' first room, and a second build into the
// same graph: every end found again, every edge kept in creation order.
TEST(RouteGraphBuild, LargeBuildsKeepEveryNodeAndTheEdgeOrder)
{
    // A 150 × 150 grid gives 22500 nodes. The rows and the columns give 150 × 149 = 22350 one-way
    // edges each, 44700 in all.
    constexpr int kSide = 150;
    std::vector<mapbuilder::RoadSpec> rows, columns;
    int32_t id = 1;
    auto x = [](int i) { return 2.0f + 0.001f * static_cast<float>(i); };
    auto y = [](int j) { return 46.0f + 0.001f * static_cast<float>(j); };
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i)
            rows.push_back(Way(id++, x(i), y(j), x(i + 1), y(j), 100, true, false));
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j + 1 < kSide; ++j)
            columns.push_back(Way(id++, x(i), y(j), x(i), y(j + 1), 100, true, false));
    RouteNet net(rows);
    net.arrays = {MakeSegments(rows)};
    net.graph.Build(net.arrays, kShortest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, nullptr);
    // The rows alone touch every grid point.
    EXPECT_EQ(net.graph.NodeCount(), kSide * kSide);
    RoadSegmentArrays more{MakeSegments(columns)};
    // A second Build adds to the same graph. Every column end must be found among the nodes that
    // already exist.
    net.graph.Build(more, kShortest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, nullptr);
    EXPECT_EQ(net.graph.NodeCount(), kSide * kSide); // the columns end where the rows do
    // id - 1 is 44700, the ids handed out from 1 in the order the edges were made.
    ASSERT_EQ(net.graph.EdgeCount(), id - 1);
    int32_t expected = 1;
    // Edges are walked in creation order, rows first and then columns.
    for (const RouteGraphEdge& e : net.graph.Edges())
        ASSERT_EQ(e.id, expected++);
    // The column leaving (i, j) starts at the node of the row edge leaving it.
    const int32_t row = 7 * (kSide - 1) + 3 + 1, column = static_cast<int32_t>(rows.size()) + 3 * (kSide - 1) + 7 + 1;
    // Worked: the row leaving i = 3, j = 7 has id 7 × 149 + 3 + 1 = 1047. The column leaving the
    // same point has id 22350 + 3 × 149 + 7 + 1 = 22805.
    EXPECT_EQ(net.graph.FindEdge(row)->from, net.graph.FindEdge(column)->from);
}
