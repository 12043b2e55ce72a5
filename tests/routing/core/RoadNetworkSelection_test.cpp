#include "routing/core/RoadNetworkSelection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "tests/routing/core/MapNet.h"

using namespace routetest;

namespace {

// Departure near Lyon (4.85, 45.75), arrival near Lille (3.06, 50.63).
std::vector<Road> Roads()
{
    auto at = [](int layer, int id, float x, float y, uint32_t flags = kCarFlags) {
        Road r{Way(id, x, y, x + 0.001f, y, 100, true, true, flags)};
        r.layer = layer;
        return r;
    };
    return {
        at(201, 1, 4.85f, 45.76f),                                  // a motorway at the departure
        at(201, 2, 4.86f, 45.76f, kCarFlags | RoadFlag::Toll),      // a toll motorway there
        at(201, 3, 8.9f, 48.0f),                                    // 400 km east of the pair's box
        at(202, 4, 3.0f, 41.6f),                                    // 460 km south of Lyon: beyond 300 km
        at(205, 5, 4.85f, 45.77f),                                  // a street 2 km from the departure
        at(205, 6, 3.06f, 50.58f),                                  // a street 5.5 km from the arrival
        at(205, 7, 4.0f, 48.0f),                                    // a street far from both
        at(203, 8, 3.07f, 50.64f),                                  // a level-2 road at the arrival
        at(205, 9, 4.85f, 45.76f, RoadFlag::Buses | RoadFlag::Paved), // buses only
    };
}

MapNet& Net()
{
    static MapNet net(Roads());
    return net;
}

std::set<int> Ids(const CRoadNetworkSelection& s)
{
    std::set<int> ids;
    for (const auto& array : s.Arrays())
        for (const RoadSegment& r : array)
            ids.insert(r.id);
    return ids;
}

} // namespace

TEST(RoadNetworkSelection, LevelsReadTheirMarginsAroundThePairOrEachPoint)
{
    ASSERT_TRUE(Net().ok);
    CRoadNetworkSelection s;
    s.SetDatabase(&Net().Geocoder());
    s.Select(4.85f, 45.75f, 3.06f, 50.63f, "WGS84", RoadFlag::Cars | RoadFlag::Paved, 0, nullptr);
    EXPECT_EQ(Ids(s), std::set<int>({1, 2, 3, 5, 8}));
    // Tolls refused: no toll segment at any level.
    s.Select(4.85f, 45.75f, 3.06f, 50.63f, "WGS84", RoadFlag::Cars | RoadFlag::Paved, RoadFlag::Toll, nullptr);
    EXPECT_EQ(Ids(s), std::set<int>({1, 3, 5, 8}));
    // Buses take their own.
    s.Select(4.85f, 45.75f, 3.06f, 50.63f, "WGS84", RoadFlag::Buses, 0, nullptr);
    EXPECT_EQ(Ids(s).count(9), 1u);
}

TEST(RoadNetworkSelection, TwoIdenticalPointsListOverlappingBoxesTwice)
{
    CRoadNetworkSelection s;
    s.SetDatabase(&Net().Geocoder());
    s.Select(4.85f, 45.75f, 4.85f, 45.75f, "WGS84", RoadFlag::Cars, 0, nullptr);
    int street = 0;
    for (const auto& array : s.Arrays())
        for (const RoadSegment& r : array)
            street += r.id == 5;
    EXPECT_EQ(street, 2); // once per point's box; the graph adds it once
}

TEST(RoadNetworkSelection, CancelDuringTheDeparturesLevel2QueryStopsBeforeTheArrivals)
{
    std::atomic<bool> flag{false};
    int pumps = 0;
    RouteCancel cancel{&flag, [&](int) {
                           if (++pumps == 3) flag = true; // levels 0, 1, then 2 around the departure
                       }};
    CRoadNetworkSelection s;
    s.SetDatabase(&Net().Geocoder());
    s.Select(4.85f, 45.75f, 3.06f, 50.63f, "WGS84", RoadFlag::Cars, 0, &cancel);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(Ids(s), std::set<int>({1, 2, 3})); // what was read so far stays
    flag = true;
    s.Select(4.85f, 45.75f, 3.06f, 50.63f, "WGS84", RoadFlag::Cars, 0, &cancel);
    EXPECT_TRUE(s.Arrays().empty());
    CRoadNetworkSelection none;
    none.Select(4.85f, 45.75f, 3.06f, 50.63f, "WGS84", RoadFlag::Cars, 0, nullptr);
    EXPECT_TRUE(none.Arrays().empty());
}
