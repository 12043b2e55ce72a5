// A water area of the source closed across the land by a straight chord
// (a lake of 110 km over the Saône valley and the Bresse) holds the map's
// own land roads: it is left out and named. Roads along a bank, bridges and
// tunnels are no land inside the water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/francemap/WaterOverLand.h"
#include "tools/geoimport/JsonImport.h"

using namespace francemap;
using geoimport::Point;

namespace {

// Near Tournus: 0.01° of latitude is 1,113 m, of longitude 765 m.
constexpr double kX = 4.90, kY = 46.55;

geoimport::RoadEdge Road(std::vector<Point> points, bool bridge = false, bool tunnel = false)
{
    geoimport::RoadEdge e;
    for (Point& p : points)
        p = Point{kX + p.x, kY + p.y};
    e.points = std::move(points);
    e.highway = "secondary";
    e.bridge = bridge;
    e.tunnel = tunnel;
    return e;
}

// A rectangle from (x0, y0) to (x1, y1), in hundredths of a degree off the
// fixture's corner.
std::string Area(const char* cls, const char* name, double x0, double y0, double x1, double y1)
{
    auto at = [](double x, double y) {
        return "[" + std::to_string(kX + x / 100) + "," + std::to_string(kY + y / 100) + "]";
    };
    return std::string(R"({"type":"Feature","properties":{"class":")") + cls + R"(","name":")" + name +
           R"("},"geometry":{"type":"Polygon","coordinates":[[)" + at(x0, y0) + "," + at(x1, y0) + "," + at(x1, y1) +
           "," + at(x0, y1) + "," + at(x0, y0) + "]]}}\n";
}

// The same rectangle as a ring.
geoimport::Path Ring(double x0, double y0, double x1, double y1)
{
    auto at = [](double x, double y) { return Point{kX + x / 100, kY + y / 100}; };
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), at(x0, y0)};
}

} // namespace

TEST(WaterOverLand, AnAreaHoldingLandRoadsIsLeftOutAndNamed)
{
    geoimport::FeatureCollection water;
    geoimport::ParseGeoJsonSeq(
        Area("lake", "La Sa\xC3\xB4ne", 0, 0, 10, 4) +        // 7.6 km by 4.5 km, over the valley
            Area("lake", "Lac", 20, 0, 22, 2) +                 // crossed by a bridge and a tunnel
            Area("lake", "Port", 30, 0, 30.5, 0.5) +            // its quay along the bank
            Area("lake", "Bassin", 40, 0, 43, 3) +              // 1.5 km of road inside, 7.6 km²
            Area("ocean", "Baie", 50, 0, 60, 10),               // no road at all
        water);
    ASSERT_EQ(water.features.size(), 5u);
    geoimport::RoadNetwork roads;
    roads.edges = {
        // Across the valley, the chord's lake over it: three roads of 7.6 km
        // inside it, 0.67 km for each of its km².
        Road({{-0.01, 0.01}, {0.11, 0.01}}),
        Road({{-0.01, 0.02}, {0.11, 0.02}}),
        Road({{0.11, 0.03}, {-0.01, 0.03}}),
        // Over the lake on a bridge, under it in a tunnel.
        Road({{0.19, 0.01}, {0.23, 0.01}}, true),
        Road({{0.21, -0.01}, {0.21, 0.03}}, false, true),
        // The quay, 10 m inside the harbour's edge.
        Road({{0.30, 0.0001}, {0.305, 0.0001}}),
        // 1.5 km across the basin, as a dam's road across a reservoir.
        Road({{0.40, 0.01}, {0.41961, 0.01}}),
    };
    const std::vector<double> km = LandRoadKm(water, {&roads});
    ASSERT_EQ(km.size(), 5u);
    EXPECT_NEAR(km[0], 3 * 7.6, 0.5) << "the roads 25 m or more inside";
    EXPECT_EQ(km[1], 0) << "bridges and tunnels are no land";
    EXPECT_EQ(km[2], 0) << "a quay along the bank";
    EXPECT_NEAR(km[3], 1.5, 0.06) << "under 2 km: kept";
    EXPECT_EQ(km[4], 0);

    const std::vector<WaterOverLand> dropped = DropWaterOverLand(water, {&roads});
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].name, "La Sa\xC3\xB4ne");
    EXPECT_NEAR(dropped[0].km2, 34.4, 1);
    EXPECT_NEAR(dropped[0].roadKm, 3 * 7.6, 0.5);
    ASSERT_EQ(water.features.size(), 4u);
    for (const auto& f : water.features)
        EXPECT_NE(f.Get("name"), "La Sa\xC3\xB4ne");
}

TEST(WaterOverLand, ALargeAreaNeedsRoadsForItsSize)
{
    // The same 2.5 km of road inside a lake of 5 km² and inside a sea of
    // 1,300 km²: the lake is over land, the sea may hold a causeway's worth.
    geoimport::FeatureCollection water;
    geoimport::ParseGeoJsonSeq(Area("lake", "Petit", 0, 0, 4, 1.5) + Area("ocean", "Mer", 10, 0, 60, 30), water);
    ASSERT_EQ(water.features.size(), 2u);
    geoimport::RoadNetwork roads;
    roads.edges = {Road({{0.005, 0.0075}, {0.0377, 0.0075}}), Road({{0.20, 0.10}, {0.2327, 0.10}})};
    const std::vector<WaterOverLand> dropped = DropWaterOverLand(water, {&roads});
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].name, "Petit");
    ASSERT_EQ(water.features.size(), 1u);
    EXPECT_EQ(water.features[0].Get("name"), "Mer");
}

// The land polygons closed lakes across the land too: a lake of the land
// (a hole of its polygon) over land roads is land again, and so is the
// island in it, which would otherwise come out as water (the tiles are
// filled even-odd); a lake without roads keeps its hole and its island.
TEST(WaterOverLand, ALakeOfTheLandOverLandRoadsIsLandAgain)
{
    std::vector<geoimport::Polygon> land = {
        {{Ring(-10, -10, 60, 20), Ring(0, 0, 10, 4), Ring(20, 0, 30, 10)}}, // a false lake, a true one
        {{Ring(4, 1.5, 5, 2.5)}},                                              // an island in the false lake
        {{Ring(24, 4, 26, 6)}},                                                // an island in the true lake
        {{Ring(100, 0, 110, 10)}},                                             // land elsewhere
    };
    geoimport::RoadNetwork roads;
    // Across the false lake, twice 7.6 km inside it; along the true lake's
    // bank, on land.
    roads.edges = {Road({{-0.01, 0.01}, {0.11, 0.01}}), Road({{-0.01, 0.03}, {0.11, 0.03}}),
                   Road({{0.20, 0.10001}, {0.30, 0.10001}})};
    const std::vector<WaterOverLand> filled = FillLakesOverLand(land, {&roads});
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_NEAR(filled[0].km2, 34.4, 1);
    EXPECT_NEAR(filled[0].roadKm, 2 * 7.6, 0.5);
    ASSERT_EQ(land.size(), 3u) << "the false lake's island is gone with it";
    ASSERT_EQ(land[0].rings.size(), 2u);
    EXPECT_EQ(land[0].rings[1], Ring(20, 0, 30, 10)) << "the true lake is kept";
    EXPECT_EQ(land[1].rings[0], Ring(24, 4, 26, 6));
    EXPECT_EQ(land[2].rings[0], Ring(100, 0, 110, 10));
}
