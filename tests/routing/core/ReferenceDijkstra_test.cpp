#include "routing/reference/ReferenceDijkstra.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/routing/core/RouteNet.h"

using namespace routetest;

namespace {

// A grid of w x h crossings with random lengths, one-way streets, turn
// bans, roads open both ways and bridges that do not meet what they cross.
std::vector<mapbuilder::RoadSpec> RandomGrid(std::mt19937& random, int w, int h)
{
    std::vector<mapbuilder::RoadSpec> roads;
    auto at = [](int i) { return 5.0f + 0.01f * static_cast<float>(i); };
    auto aty = [](int j) { return 47.0f + 0.01f * static_cast<float>(j); };
    int id = 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            for (int dir = 0; dir < 2; ++dir) {
                const int i2 = i + (dir == 0), j2 = j + (dir == 1);
                if (i2 >= w || j2 >= h || random() % 10 == 0) continue;
                const int way = static_cast<int>(random() % 6); // 0: forward only, 1: backward only
                auto r = Way(id, at(i), aty(j), at(i2), aty(j2), static_cast<float>(50 + random() % 20) * 10,
                             way != 1, way != 0);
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
            const int last = found.driven.back();
            EXPECT_EQ(last, ref.arrivalId);
        }
    }
    EXPECT_GT(reached, 100);
}
