// The water tiles drawn over the land layers: each tile's rings filled by
// the even-odd rule are its water, whatever land reaches into it.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/francemap/LandPolygons.h"
#include "tools/francemap/SeaTiles.h"

namespace fm = francemap;
using geoimport::Box;
using geoimport::Path;
using geoimport::Point;
using geoimport::Polygon;

namespace {

Path Square(double x0, double y0, double x1, double y1) { return fm::BoxRing(Box{x0, y0, x1, y1}); }

// Whether the point is water by the even-odd rule over the tiles' rings.
bool Water(const std::vector<fm::MapObject>& tiles, const Point& p)
{
    int crossings = 0;
    for (const auto& t : tiles)
        for (const Polygon& poly : t.polygons)
            for (const Path& r : poly.rings)
                crossings += geoimport::RingContains(r, p);
    return crossings % 2 == 1;
}

} // namespace

TEST(SeaTiles, ClipRingKeepsWhatLiesInTheBoxAndRunsAlongItsBorder)
{
    const Box box{0, 0, 2, 2};
    struct Case {
        const char* what;
        Path ring;
        double area; // of the clipped ring, 0 for none
    } cases[] = {
        {"inside, as it is", Square(0.5, 0.5, 1.5, 1.5), 1},
        {"across the east side", Square(1, 0.5, 3, 1.5), 1},
        {"over the whole box", Square(-1, -1, 3, 3), 4},
        {"outside", Square(3, 3, 4, 4), 0},
        {"a triangle over a corner, cut to a square", {{1, 1}, {3, 1}, {1, 3}, {1, 1}}, 1},
        {"a triangle over a side", {{1, 1}, {3, 1.5}, {1, 2}, {1, 1}}, 0.75},
    };
    for (const Case& c : cases) {
        const Path clipped = fm::ClipRing(c.ring, box);
        const double area = clipped.empty() ? 0 : std::fabs(geoimport::SignedArea(clipped));
        EXPECT_NEAR(area, c.area, 1e-9) << c.what;
        for (const Point& p : clipped) {
            EXPECT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 2) << c.what;
        }
        if (!clipped.empty())
            EXPECT_EQ(clipped.front(), clipped.back()) << c.what << ": closed";
    }
}

TEST(SeaTiles, WaterIsTheTileLessTheLandWithItsLakes)
{
    // A coast cut by an estuary: land west of x=1 and east of x=1.2, an
    // island at sea, and a lake inside the land.
    Polygon west{{Square(-1, -1, 1.0, 3)}};
    west.rings.push_back(Square(0.2, 0.2, 0.4, 0.4)); // lake
    const std::vector<Polygon> land = {west, Polygon{{Square(1.2, -1, 3, 1.5)}},
                                       Polygon{{Square(1.5, 1.8, 1.7, 1.9)}}};
    const auto tiles = fm::SeaTiles(land, Box{0, 0, 2, 2}, 0.5);
    struct Probe {
        const char* what;
        Point p;
        bool water;
    } probes[] = {{"land", {0.7, 1.0}, false},    {"lake", {0.3, 0.3}, true},
                  {"estuary", {1.1, 0.7}, true},  {"other bank", {1.6, 0.7}, false},
                  {"open sea", {1.6, 1.6}, true}, {"island", {1.6, 1.85}, false},
                  {"sea by the coast", {1.1, 1.9}, true}};
    for (const Probe& p : probes)
        EXPECT_EQ(Water(tiles, p.p), p.water) << p.what;
    // Tiles all land hold no object; every object is one tile's size at most.
    EXPECT_LT(tiles.size(), 16u);
    for (const auto& t : tiles) {
        EXPECT_EQ(t.classIndex, fm::kSeaWater);
        Box b;
        for (const Path& r : t.polygons[0].rings)
            for (const Point& p : r)
                b.Add(p);
        EXPECT_LE(b.Width(), 0.5 + 1e-9);
        EXPECT_LE(b.Height(), 0.5 + 1e-9);
    }
}

TEST(SeaTiles, ATileOfManyIslandsIsCutSmaller)
{
    std::vector<Polygon> islands;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            islands.push_back(Polygon{{Square(i * 0.1 + 0.02, j * 0.1 + 0.02, i * 0.1 + 0.05, j * 0.1 + 0.05)}});
    const auto tiles = fm::SeaTiles(islands, Box{0, 0, 1, 1}, 1, {}, 30);
    EXPECT_GE(tiles.size(), 4u);
    for (const auto& t : tiles)
        EXPECT_LE(t.polygons[0].rings.size(), 31u);
    EXPECT_FALSE(Water(tiles, {0.03, 0.03}));
    EXPECT_TRUE(Water(tiles, {0.07, 0.07}));
}

TEST(SeaTiles, InlandTheSliversBetweenTwoCountriesStayLandAndTheLakesWater)
{
    // Two countries whose outlines leave a sliver between them, one with a
    // lake; the coast lies far away.
    Polygon west{{Square(-1, -1, 0.99, 3)}};
    west.rings.push_back(Square(0.2, 0.2, 0.4, 0.4));
    const std::vector<Polygon> land = {west, Polygon{{Square(1.01, -1, 3, 3)}}};
    const auto inland = fm::SeaTiles(land, Box{0, 0, 2, 2}, 0.5, [](const Box&) { return false; });
    const auto coast = fm::SeaTiles(land, Box{0, 0, 2, 2}, 0.5, [](const Box&) { return true; });
    EXPECT_FALSE(Water(inland, {1.0, 1.0})) << "the sliver inland";
    EXPECT_TRUE(Water(coast, {1.0, 1.0})) << "the same by a coast: an estuary";
    EXPECT_TRUE(Water(inland, {0.3, 0.3})) << "the lake";
    EXPECT_FALSE(Water(inland, {0.7, 0.7}));
    EXPECT_FALSE(Water(inland, {1.5, 1.5}));
}

TEST(SeaTiles, ByACoastTheGapsAndOverlapsOfTwoCountriesAreLandTheirEstuaryWater)
{
    // Two countries meeting on x=1 up to a coast at y=2: the eastern one
    // overlaps the western one at the south, leaves a notch that the western
    // one closes, and opens an estuary onto the sea. The western one has a lake.
    Path east = {{0.95, 0},  {2, 0},   {2, 2},   {1.2, 2}, {1.1, 1.7},  {1.0, 2},
                 {1.0, 1.2}, {1.3, 1.1}, {1.0, 1.0}, {0.95, 0.5}, {0.95, 0}};
    Polygon west{{Square(0, 0, 1, 2)}};
    west.rings.push_back(Square(0.2, 0.2, 0.4, 0.4));
    geoimport::FeatureCollection land;
    land.features.resize(2);
    land.features[0].polygons = {west};
    land.features[1].polygons = {Polygon{{east}}};
    std::vector<Path> gaps;
    const auto merged = fm::MergedLand(land, &gaps, 4, 0);
    EXPECT_EQ(gaps.size(), 1u) << "the notch";
    const auto tiles = fm::SeaTiles(merged, Box{-0.5, -0.5, 2.5, 3}, 0.5);
    struct Probe {
        const char* what;
        Point p;
        bool water;
    } probes[] = {{"the notch the western land closes", {1.1, 1.1}, false},
                  {"where the two overlap", {0.97, 0.25}, false},
                  {"the western land", {0.5, 1.0}, false},
                  {"the eastern land", {1.5, 0.5}, false},
                  {"the lake", {0.3, 0.3}, true},
                  {"the estuary", {1.1, 1.9}, true},
                  {"the sea", {1.0, 2.5}, true}};
    for (const Probe& p : probes)
        EXPECT_EQ(Water(tiles, p.p), p.water) << p.what;
}

TEST(SeaTiles, LakesSideBySideAreAreasOfTheirOwnNotHolesOfOneAnother)
{
    // Inland, a tile's water is its lakes: the engine fills an area's holes
    // under the box of its outer rings, so a lake drawn as a hole of another
    // lake far from it was left unfilled.
    Polygon land{{Square(-1, -1, 3, 3)}};
    land.rings.push_back(Square(0.1, 0.1, 0.2, 0.2));
    land.rings.push_back(Square(1.6, 1.6, 1.9, 1.8));
    const auto tiles = fm::SeaTiles({land}, Box{0, 0, 2, 2}, 2, [](const Box&) { return false; });
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_TRUE(Water(tiles, {0.15, 0.15}));
    EXPECT_TRUE(Water(tiles, {1.7, 1.7}));
    for (const Polygon& p : tiles[0].polygons) {
        Box outer;
        for (const Point& q : p.rings[0])
            outer.Add(q);
        for (const Path& r : p.rings)
            for (const Point& q : r)
                EXPECT_TRUE(q.x >= outer.xmin && q.x <= outer.xmax && q.y >= outer.ymin && q.y <= outer.ymax)
                    << "a ring outside the box of its area's outer ring";
    }
}

TEST(SeaTiles, TileWaterIsFoundAtAPoint)
{
    // A coast at x=1 (sea east of it) with a lagoon by it, and far inland a lake.
    Polygon land{{Square(-3, -1, 1, 3)}};
    land.rings.push_back(Square(0.6, 0.2, 0.9, 0.4)); // lagoon
    land.rings.push_back(Square(-2.6, 0.2, -2.3, 0.4)); // lake
    const auto tiles = fm::SeaTiles({land}, Box{-3, 0, 2, 1}, 0.25, [](const Box& b) { return b.xmax > 0; });
    const fm::TileWater water(tiles);
    struct Probe {
        const char* what;
        Point p;
        bool water;
    } probes[] = {{"the sea", {1.5, 0.5}, true},
                  {"the lagoon by the coast", {0.7, 0.3}, true},
                  {"the lake inland", {-2.5, 0.3}, true},
                  {"land by the coast", {0.5, 0.6}, false},
                  {"land inland", {-2, 0.6}, false},
                  {"outside every tile", {5, 5}, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(water.At(p.p), p.water) << p.what;
}

namespace {

// A line of the zoom-14 web map grid, in degrees.
double GridLon(double tx) { return tx / 16384 * 360 - 180; }
double GridLat(double ty) { return std::atan(std::sinh(M_PI * (1 - 2 * ty / 16384))) * 180 / M_PI; }

geoimport::Feature Country(const char* a3, Path ring)
{
    geoimport::Feature f;
    f.properties["A3"] = a3;
    f.polygons.push_back(Polygon{{std::move(ring)}});
    return f;
}

} // namespace

// France's land polygon with a notch of water cut along the grid (a step, as
// over the shore of Thau): the communes redraw the land of the squares around
// it, unless a neighbour's land meets them.
TEST(SeaTiles, GridStepsAreRedrawnFromTheCommunes)
{
    const double west = 3.50, coast = GridLon(8358), south = GridLat(5997), north = GridLat(5991);
    const double notchWest = GridLon(8356), notchNorth = GridLat(5994), notchSouth = GridLat(5995);
    const Path france = {{west, south}, {coast, south}, {coast, notchSouth}, {notchWest, notchSouth},
                         {notchWest, notchNorth}, {coast, notchNorth}, {coast, north}, {west, north}, {west, south}};
    geoimport::FeatureCollection communes;
    communes.features.push_back(Country("", Square(west, south, coast, north)));
    const Point notch{GridLon(8356.5), GridLat(5994.5)}, sea{coast + 0.01, GridLat(5994.5)}, inland{3.55, GridLat(5994.5)};
    const Box area{3.25, 43.25, 3.75, 43.75};
    struct Case {
        const char* what;
        const char* neighbour; // "" for none
        bool notchWater;
    } cases[] = {
        {"France alone: the notch is the commune's land", "", false},
        {"a neighbour's island in the notch's square: left as it is", "ESP", true},
    };
    for (const Case& c : cases) {
        geoimport::FeatureCollection land;
        land.features.push_back(Country("FRA", france));
        if (*c.neighbour)
            land.features.push_back(Country(c.neighbour, Square(GridLon(8356.2), GridLat(5994.8), GridLon(8356.4),
                                                                 GridLat(5994.6))));
        std::vector<Polygon> polygons = fm::AllPolygons(land);
        const std::vector<Box> squares = fm::GridStepSquares(land.features[0]);
        EXPECT_FALSE(squares.empty()) << c.what;
        const std::vector<Polygon> redrawn = fm::StepSquaresAsAreas(polygons, land, communes, squares);
        polygons.insert(polygons.end(), redrawn.begin(), redrawn.end());
        const auto tiles = fm::SeaTiles(polygons, area, 0.25);
        EXPECT_EQ(Water(tiles, notch), c.notchWater) << c.what;
        EXPECT_TRUE(Water(tiles, sea)) << c.what;
        EXPECT_FALSE(Water(tiles, inland)) << c.what;
    }
}

// The neighbours' outline keeps its coasts and borders, not its steps.
TEST(SeaTiles, TheOutlineLeavesTheGridStepsOut)
{
    const double x0 = GridLon(8470), x1 = GridLon(8471), y0 = GridLat(5806), y1 = GridLat(5805);
    // A step along the grid, a diagonal coast, a short upright piece of
    // border, a slanting border, a step back along the grid.
    const Path ring = {{x0, y0}, {x1, y0}, {x1 + 0.01, y1}, {x1 + 0.01, y1 + 0.0005}, {x0, y1 + 0.003}, {x0, y0}};
    const std::vector<Path> lines = fm::OutlineOffGrid(Country("CHE", ring));
    size_t points = 0;
    for (const Path& l : lines)
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            ++points;
            const bool gridStep = (l[i].y == y0 && l[i + 1].y == y0) || (l[i].x == x0 && l[i + 1].x == x0);
            EXPECT_FALSE(gridStep) << "segment " << i;
        }
    EXPECT_EQ(points, 3u) << "the diagonal coast and the two pieces of border";
}
