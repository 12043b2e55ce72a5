/*
 * Compares the route search with ReferenceRouteCost over the same built graph. Both run on 300
 * random grids and, when the shared data is present, on an imported street network. For each pair
 * of ends they must agree on whether the arrival is reached, on the cost, and on the id of the
 * last segment driven. RandomGrid and the GraphML import give road specs, RouteNet builds the
 * graph for a criterion, and its Ends feed both Find and the reference.
 */
#include "routing/reference/ReferenceDijkstra.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <random>

#include "tests/support/TestSupport.h"
#include "tools/geoimport/RoadImport.h"

#include "tests/routing/core/RouteNet.h"

using namespace routetest;

namespace {

// A grid of w x h crossings with random lengths, one-way streets, turn
// bans, roads open both ways and bridges that do not meet what they cross.
std::vector<mapbuilder::RoadSpec> RandomGrid(std::mt19937& random, int w, int h)
{
    std::vector<mapbuilder::RoadSpec> roads;
    // Crossings are 0.01 degree apart from 5 E 47 N, so a 12 x 10 grid spans 0.11 by 0.09 degrees.
    auto at = [](int i) { return 5.0f + 0.01f * static_cast<float>(i); };
    auto aty = [](int j) { return 47.0f + 0.01f * static_cast<float>(j); };
    int id = 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            for (int dir = 0; dir < 2; ++dir) {
                // dir 0 joins a crossing to its east neighbour and dir 1 to its north one. A 12 x
                // 10 grid has at most 11*10 + 12*9 = 218 roads.
                const int i2 = i + (dir == 0), j2 = j + (dir == 1);
                // The bounds test runs first, so random() is drawn only for links inside the grid;
                // reordering it would change every later draw and so all the trials.
                if (i2 >= w || j2 >= h || random() % 10 == 0) continue;
                // Values 2 to 5 leave the road open both ways, so about one road in three is
                // one-way.
                const int way = static_cast<int>(random() % 6); // 0: forward only, 1: backward only
                // Lengths run 500 to 690 m in steps of 10.
                auto r = Way(id, at(i), aty(j), at(i2), aty(j2), static_cast<float>(50 + random() % 20) * 10,
                             way != 1, way != 0);
                // The class is put in the upper four bits, 0 to 7.
                r.classByte = static_cast<uint8_t>((random() % 8) << 4);
                if (random() % 8 == 0) r.direction = 0x32;
                if (random() % 15 == 0) r.levels = {1, 1};
                if (random() % 6 == 0)
                    ForbidTurn(r, 1 + static_cast<int32_t>(random() % (2 * w * h)),
                               random() % 2 ? 0x1000 : 0x0800, RoadFlag::Cars);
                roads.push_back(r);
                ++id;
            }
    return roads;
}

} // namespace

TEST(ReferenceDijkstra, AgreesWithTheSearchOnRandomGraphs)
{
    // The fixed seed makes each run build the same grids and ends, so the trial number
    // SCOPED_TRACE reports can be replayed.
    std::mt19937 random(2026);
    int reached = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        RouteNet net(RandomGrid(random, 12, 10));
        const int criterion = static_cast<int>(random() % 3);
        net.Build(criterion);
        const int n = static_cast<int>(net.specs.size());
        const int a = net.specs[random() % n].id;
        int e = net.specs[random() % n].id;
        // A trial with the same road at both ends is skipped but still counts towards the 300.
        if (e == a) continue;
        const RouteEnds ends =
            net.Ends(a, random() % 2, static_cast<float>(random() % 100) / 100, e, random() % 2,
                     static_cast<float>(random() % 100) / 100, random() % 2, random() % 2, random() % 2);
        const SearchOutcome found = net.Find(ends);
        const ReferenceResult ref = ReferenceRouteCost(net.graph, ends);
        EXPECT_EQ(found.ok, ref.reached) << found.error;
        if (found.ok && ref.reached) {
            ++reached;
            EXPECT_EQ(found.cost, ref.cost);
            // The last id driven must be the arrival id the reference reports.
            const int last = found.driven.back();
            EXPECT_EQ(last, ref.arrivalId);
        }
    }
    // More than 100 of the 300 trials must reach, so agreement is not only over unreachable pairs.
    EXPECT_GT(reached, 100);
}

TEST(ReferenceDijkstra, AgreesWithTheSearchOnMeudonsStreets)
{
    const std::filesystem::path data = tvtest::SharedDataDir();
    const std::string file = data.empty() ? "" : (data / "roads/meudon-drive.graphml").string();
    // Without the shared data the test is skipped, not failed.
    if (file.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "pas de donn\xC3\xA9" "es ouvertes (../shared/data)";
    geoimport::RoadNetwork network;
    ASSERT_TRUE(geoimport::ReadGraphMlFile(file, network));
    std::vector<mapbuilder::RoadSpec> roads;
    for (const geoimport::RoadEdge& e : network.edges) {
        // Ids are numbered from 1 in the order roads are kept, so ids 1 to roads.size() are drawn
        // below.
        if (e.points.size() < 2) continue;
        // Only the edge's two end points are kept, with its own length; every road is open
        // forward, and backward too unless one-way.
        auto r = Way(static_cast<int32_t>(roads.size() + 1), static_cast<float>(e.points.front().x),
                     static_cast<float>(e.points.front().y), static_cast<float>(e.points.back().x),
                     static_cast<float>(e.points.back().y), static_cast<float>(e.lengthMetres), true, !e.oneway);
        roads.push_back(r);
    }
    ASSERT_GT(roads.size(), 500u);
    std::mt19937 random(92190);
    // Each criterion builds its own graph from the same roads, while the random sequence runs on
    // across both.
    for (int criterion : {kShortest, kFastest}) {
        RouteNet net(roads);
        net.Build(criterion);
        int reached = 0;
        for (int trial = 0; trial < 60; ++trial) {
            const int a = 1 + static_cast<int>(random() % roads.size());
            const int e = 1 + static_cast<int>(random() % roads.size());
            if (a == e) continue;
            const RouteEnds ends = net.Ends(a, true, 0.3f, e, true, 0.6f, true, true, false);
            const SearchOutcome found = net.Find(ends);
            const ReferenceResult ref = ReferenceRouteCost(net.graph, ends);
            // ASSERT ends the test at the first disagreement on reachability.
            ASSERT_EQ(found.ok, ref.reached) << trial;
            if (!found.ok) continue;
            ++reached;
            EXPECT_EQ(found.cost, ref.cost) << trial;
            EXPECT_EQ(found.driven.back(), ref.arrivalId) << trial;
        }
        // At least 31 of the 60 pairs must be reached for each criterion.
        EXPECT_GT(reached, 30);
    }
}
