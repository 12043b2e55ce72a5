// A lake between two countries, left by their land polygons as a gap with
// its shores, takes over the French part's water area that was closed back
// across the land.
#include <gtest/gtest.h>

#include "tools/francemap/BorderLakes.h"
#include "tools/francemap/SeaTiles.h"

namespace fm = francemap;
using geoimport::Box;
using geoimport::Path;
using geoimport::Point;
using geoimport::Polygon;

namespace {

Path Square(double x0, double y0, double x1, double y1) { return fm::BoxRing(Box{x0, y0, x1, y1}); }

bool Covers(const geoimport::Feature& f, const Point& p)
{
    for (const Polygon& poly : f.polygons) {
        bool in = geoimport::RingContains(poly.rings[0], p);
        for (size_t r = 1; r < poly.rings.size(); ++r)
            in = in && !geoimport::RingContains(poly.rings[r], p);
        if (in)
            return true;
    }
    return false;
}

// The lake: 0.5 x 0.1 degrees (some 390 km²), its south shore on y = 46,
// with an arm down to 45.95 at its west end (the Petit Lac) and a step of
// the north shore's land polygon (a water rectangle over it) at x 6.1.
const Path kLake = {{5.9, 45.95}, {6.0, 45.95}, {6.0, 46.0},  {6.4, 46.0},  {6.4, 46.1},  {6.15, 46.1},
                    {6.15, 46.14}, {6.1, 46.14}, {6.1, 46.1}, {5.9, 46.1}, {5.9, 45.95}};

// Natural Earth's outline of it, 2 km north of the south shore.
const Path kNaturalEarth = {{5.88, 45.96}, {5.99, 45.96}, {5.99, 46.02}, {6.42, 46.02},
                            {6.42, 46.12}, {5.88, 46.12}, {5.88, 45.96}};

} // namespace

TEST(BorderLakes, AGapIsALakeWhereNaturalEarthsLakeCoversHalfOfIt)
{
    const std::vector<Polygon> lakes = {Polygon{{kNaturalEarth}}};
    struct Case {
        const char* what;
        Path gap;
        bool lake;
    } cases[] = {
        {"the lake between the shores", kLake, true},
        {"a sliver between two borders, off the lake", Square(7.0, 46.0, 7.05, 46.05), false},
        {"a gap under a hectare's size, inside the lake", Square(6.1, 46.05, 6.105, 46.055), false},
        {"a gap a third of which lies in the lake", Square(6.3, 46.05, 6.6, 46.1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fm::GapIsLake(c.gap, lakes), c.lake) << c.what;
}

TEST(BorderLakes, TheFrenchPartClosedOverTheLandTakesTheLakeAlongItsShore)
{
    const std::vector<Polygon> outlines = {Polygon{{kNaturalEarth}}};
    geoimport::FeatureCollection water;
    water.features.resize(3);
    // Along the shore from x 6.05 to 6.35 (a point every 300 m), closed by
    // a straight line 3 km inland.
    Path closed;
    for (double x = 6.05; x <= 6.35; x += 0.004)
        closed.push_back(Point{x, 46.0 + 0.0005});
    closed.push_back(Point{6.35, 45.973});
    closed.push_back(Point{6.05, 45.973});
    closed.push_back(closed.front());
    water.features[0].polygons = {Polygon{{closed}}};
    water.features[0].properties = {{"class", "lake"}, {"name", "Le L\xC3\xA9man"}};
    // A pond by the shore and the sea stay as they are.
    water.features[1].polygons = {Polygon{{Square(6.1, 45.99, 6.11, 45.995)}}};
    water.features[1].properties = {{"class", "lake"}};
    water.features[2].polygons = {Polygon{{Square(6.0, 45.9, 6.4, 46.0)}}};
    water.features[2].properties = {{"class", "ocean"}};
    const Polygon pond = water.features[1].polygons[0];

    EXPECT_EQ(fm::RedrawAlongLakes(water, {kLake}, outlines), 1u);
    const geoimport::Feature& leman = water.features[0];
    EXPECT_EQ(leman.Get("name"), "Le L\xC3\xA9man");
    EXPECT_EQ(leman.Get(fm::kAlongBorderLake), "1");
    struct Probe {
        const char* what;
        Point p;
        bool water;
    } probes[] = {
        {"between the shore and Natural Earth's outline", {6.2, 46.01}, true},
        {"under Natural Earth's outline", {6.2, 46.05}, true},
        {"the towns on the shore, where the area was closed", {6.2, 45.99}, false},
        {"the land at the end of the area's shore", {6.3, 45.98}, false},
        {"the step on the far shore", {6.12, 46.13}, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Covers(leman, p.p), p.water) << p.what;
    EXPECT_EQ(water.features[1].polygons[0].rings, pond.rings) << "the pond";
    EXPECT_TRUE(water.features[1].Get(fm::kAlongBorderLake).empty());
    EXPECT_EQ(water.features[2].polygons.size(), 1u) << "the sea";
    EXPECT_TRUE(water.features[2].Get(fm::kAlongBorderLake).empty());
}
