// The régions, départements and communes are outlined by their boundaries,
// not along the shore: where IGN's coast runs inland of the coast the water
// is drawn to, their outlines edged the coast on land.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mapengine/mapdb/MapShape.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/francemap/ShoreOutlines.h"

using namespace francemap;
using geoimport::Path;
using geoimport::Point;

namespace {

// Two communes side by side, 0.01° (about 1 km) square, the sea south of
// them: west (0-0.01) and east (0.01-0.02); and an island in the sea.
constexpr double kSide = 0.01;

geoimport::Feature Square(double x0, double y0, double side = kSide)
{
    geoimport::Feature f;
    f.polygons.push_back({{{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}}}});
    return f;
}

geoimport::FeatureCollection Communes()
{
    geoimport::FeatureCollection fc;
    fc.features = {Square(0, 0), Square(kSide, 0), Square(0.005, -0.02, 0.003)};
    return fc;
}

// The sea: everything south of the coast y = 0, less the island.
bool Sea(const Point& p) { return p.y < 0 && !(p.x > 0.005 && p.x < 0.008 && p.y > -0.02 && p.y < -0.017); }

using Segment = std::pair<Point, Point>;

std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> Segments(const ShoreOutline& outline)
{
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> out;
    for (const Path& l : outline.lines)
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            std::pair<double, double> a{l[i].x, l[i].y}, b{l[i + 1].x, l[i + 1].y};
            out.insert(a < b ? std::pair{a, b} : std::pair{b, a});
        }
    return out;
}

} // namespace

TEST(ShoreOutlines, BoundariesAndLandBordersAreOutlinedTheShoreIsNot)
{
    const auto outlines = OutlinesOffShore(Communes(), Sea);
    ASSERT_EQ(outlines.size(), 3u);
    struct Case {
        const char* what;
        size_t commune;
        std::pair<double, double> a, b;
        bool outlined;
    } cases[] = {
        {"the west commune's shore", 0, {0, 0}, {kSide, 0}, false},
        {"the boundary of the two communes, west side", 0, {kSide, 0}, {kSide, kSide}, true},
        {"the boundary of the two communes, east side", 1, {kSide, 0}, {kSide, kSide}, true},
        {"the land border north, 1 km from the sea", 0, {0, kSide}, {kSide, kSide}, true},
        {"the land border west, its middle 550 m from the sea", 0, {0, 0}, {0, kSide}, true},
        {"the east commune's shore", 1, {kSide, 0}, {2 * kSide, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segments(outlines[c.commune]).count(c.a < c.b ? std::pair{c.a, c.b} : std::pair{c.b, c.a}), c.outlined ? 1u : 0u)
            << c.what;
    // Each commune's outline is one line round its land side; the island, all
    // shore, has none.
    EXPECT_EQ(outlines[0].lines.size(), 1u);
    EXPECT_EQ(outlines[1].lines.size(), 1u);
    EXPECT_TRUE(outlines[2].lines.empty());
    for (const ShoreOutline& o : outlines)
        EXPECT_TRUE(o.shore);
    // Without water every edge is outlined, each ring as one closed line:
    // no shore, the rings outline the area as they did.
    const auto dry = OutlinesOffShore(Communes(), [](const Point&) { return false; });
    for (const ShoreOutline& o : dry) {
        EXPECT_FALSE(o.shore);
        ASSERT_EQ(o.lines.size(), 1u);
        EXPECT_EQ(o.lines[0].size(), 5u);
        EXPECT_EQ(o.lines[0].front(), o.lines[0].back());
    }
}

TEST(ShoreOutlines, WaterIsNearWithinThreeHundredMetres)
{
    struct Case {
        const char* what;
        double metresNorth; // of the coast y = 0
        bool near;
    } cases[] = {{"on the coast", 0, true}, {"250 m inland", 250, true}, {"400 m inland", 400, false}};
    for (const Case& c : cases)
        EXPECT_EQ(NearWater(Point{0.5, c.metresNorth / geoimport::kMetresPerDegree}, Sea), c.near) << c.what;
}

// Written apart, the rings are only filled and the outline lines follow
// them (the engine draws a line after an area of its object as the area's
// contour); the blocks of a country's scale keep the rings' outline.
TEST(ShoreOutlines, AreasOutlinedApartAreFilledRingsThenTheirLines)
{
    MapObject commune;
    commune.polygons = Communes().features[0].polygons;
    commune.label = "Ouest";
    commune.areaId = 1;
    commune.outlinedApart = true;
    commune.outline = OutlinesOffShore(Communes(), Sea)[0].lines;
    ScaleRange apart{0, 20, 1};
    apart.outlinesApart = true;
    AreaNamePool names;
    const mapbuilder::LayerSpec layer = BuildShapeLayer(34, "Communes", {commune}, {apart, {20, 0, 20}}, nullptr, &names);
    ASSERT_EQ(layer.blocks.size(), 2u);
    struct Case {
        const char* what;
        size_t block;
        std::vector<std::pair<bool, bool>> shapes; // outline, line
    } cases[] = {
        {"outlined apart", 0, {{false, false}, {false, true}}},
        {"outlined by its ring", 1, {{true, false}}},
    };
    for (const Case& c : cases) {
        const mapbuilder::BlockSpec& block = layer.blocks[c.block];
        ASSERT_EQ(block.cells.size(), 1u) << c.what;
        const std::string& bytes = block.cells.begin()->second.columns[kAreaShapeColumn].values;
        MapShapeSet set;
        ASSERT_GT(set.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << c.what;
        ASSERT_EQ(set.Count(), static_cast<int>(c.shapes.size())) << c.what;
        for (int i = 0; i < set.Count(); ++i) {
            const MapShapeInfo info = set.Shape(i)->Describe();
            EXPECT_EQ(info.outline, c.shapes[static_cast<size_t>(i)].first) << c.what << " shape " << i;
            EXPECT_EQ(info.line, c.shapes[static_cast<size_t>(i)].second) << c.what << " shape " << i;
            EXPECT_EQ(info.fill, !info.line) << c.what << " shape " << i;
        }
    }
}
