// The geocoder's tables of the demo map: unit outlines by level (1-5), the
// level tables (12-15) and the unit boundaries (17); the towns on the sides
// of a road; the commune under a point; one street network per place.
#include <gtest/gtest.h>

#include <cmath>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/MapShape.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/francemap/WrittenCountry.h"
#include "tools/francemap/AdminLayers.h"
#include "tools/francemap/CoveredGround.h"
#include "tools/francemap/RoadSides.h"
#include "tools/francemap/TownTables.h"
#include "tools/francemap/UnitLocator.h"
#include "tools/geoimport/Simplify.h"

using namespace francemap;
using geoimport::Path;
using geoimport::Point;
using geoimport::Polygon;

namespace {

Polygon Square(double x0, double y0, double x1, double y1)
{
    return Polygon{{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}}};
}

int64_t IntAt(const ColumnData* c, int row)
{
    int64_t v = -1;
    EXPECT_TRUE(c->IntegerAt(row, v)) << row;
    return v;
}

// The union of the extents of a row's shapes, and the anchor of the shape
// with the largest extent (what the geocoder's position and extent calls take).
struct RowGeometry {
    CGeoBox extent;
    float ax = 0, ay = 0;
    int shapes = 0;
};

RowGeometry GeometryOf(const MapShapeSet* set)
{
    RowGeometry g;
    float best = -1;
    for (int i = 0; set && i < set->Count(); ++i) {
        const MapShape* s = set->Shape(i);
        CGeoBox b;
        if (!s || !s->GetExtent(b))
            continue;
        ++g.shapes;
        if (g.shapes == 1)
            g.extent = b;
        g.extent.xmin = std::min(g.extent.xmin, b.xmin);
        g.extent.ymin = std::min(g.extent.ymin, b.ymin);
        g.extent.xmax = std::max(g.extent.xmax, b.xmax);
        g.extent.ymax = std::max(g.extent.ymax, b.ymax);
        if (b.Perimeter() > best) {
            best = b.Perimeter();
            s->GetAnchor(g.ax, g.ay);
        }
    }
    return g;
}

} // namespace

TEST(AdminLayers, AreaTablesHoldEachUnitOnceByIdWithItsOutline)
{
    // Given out of order; Boulogne in two pieces (a merged commune); a
    // commune of 3 m that the tolerance would wipe out; a unit with no outline.
    std::vector<UnitOutline> outlines = {
        {92048, kLevelCommune, {Square(2.20, 48.78, 2.26, 48.82)}},
        {92012, kLevelCommune, {Square(2.23, 48.83, 2.26, 48.85)}},
        {92, kLevelDepartement, {Square(2.14, 48.72, 2.34, 48.95)}},
        {75056, kLevelCommune, {Square(2.30, 48.86, 2.30004, 48.86003)}},
        {250, kLevelCountry, {Square(-5, 42, 8, 51)}},
        {92012, kLevelCommune, {Square(2.27, 48.86, 2.28, 48.87)}},
        {111, kLevelRegion, {Square(1.4, 48.1, 3.6, 49.3)}},
        {92040, kLevelCommune, {}}};
    AdminLayerStats stats;
    std::vector<mapbuilder::LayerSpec> specs = BuildUnitAreaLayers(outlines, geoimport::ToleranceForScale(200), &stats);
    ASSERT_EQ(specs.size(), 4u);
    EXPECT_EQ(stats.units, 6u);
    WrittenCountry written(specs);
    EXPECT_EQ(written.Open(5, true), nullptr); // no agglomeration outlines: no layer

    struct Expect {
        int layer;
        std::vector<int32_t> ids;
    } expects[] = {{1, {250}}, {2, {111}}, {3, {92}}, {4, {75056, 92012, 92048}}};
    for (const Expect& e : expects) {
        CMapLayer* layer = written.Open(e.layer, true);
        ASSERT_NE(layer, nullptr) << e.layer;
        const ColumnData* ids = written.Column(layer, kAreaUnitColumn);
        const ColumnData* objects = written.Column(layer, kAreaObjectColumn);
        ASSERT_TRUE(ids && objects) << e.layer;
        ASSERT_EQ(ids->Count(), static_cast<int>(e.ids.size())) << e.layer;
        for (int row = 0; row < ids->Count(); ++row) {
            EXPECT_EQ(IntAt(ids, row), e.ids[row]) << e.layer;
            RowGeometry g = GeometryOf(objects->ShapeSet(row));
            EXPECT_GT(g.shapes, 0) << e.ids[row];
            EXPECT_TRUE(g.extent.Contains(g.ax, g.ay)) << e.ids[row];
        }
    }
    // Both pieces of Boulogne give its extent, the larger its anchor; the
    // small commune keeps its own outline.
    CMapLayer* communes = written.Open(4, true);
    RowGeometry boulogne = GeometryOf(written.Column(communes, kAreaObjectColumn)->ShapeSet(1));
    EXPECT_NEAR(boulogne.extent.xmin, 2.23, 1e-5);
    EXPECT_NEAR(boulogne.extent.xmax, 2.28, 1e-5);
    EXPECT_NEAR(boulogne.extent.ymax, 48.87, 1e-5);
    EXPECT_LT(boulogne.ay, 48.85);
    RowGeometry tiny = GeometryOf(written.Column(communes, kAreaObjectColumn)->ShapeSet(0));
    EXPECT_NEAR(tiny.extent.xmax - tiny.extent.xmin, 0.00004, 1e-6);
}

// A unit given its own point (a commune's town) is anchored there, not at the
// middle of its outline: the place search centres on the anchor.
TEST(AdminLayers, AUnitsOwnPointIsItsAnchor)
{
    const std::vector<UnitOutline> outlines = {{13055, kLevelCommune, {Square(5.30, 43.20, 5.60, 43.40)}},
                                               {13001, kLevelCommune, {Square(5.60, 43.20, 5.70, 43.30)}}};
    const std::vector<mapbuilder::LayerSpec> specs =
        BuildUnitAreaLayers(outlines, geoimport::ToleranceForScale(200), nullptr, {{13055, {5.3741, 43.2951}}});
    WrittenCountry written(specs);
    CMapLayer* communes = written.Open(4, true);
    ASSERT_NE(communes, nullptr);
    const RowGeometry own = GeometryOf(written.Column(communes, kAreaObjectColumn)->ShapeSet(1));
    EXPECT_NEAR(own.ax, 5.3741, 1e-4);
    EXPECT_NEAR(own.ay, 43.2951, 1e-4);
    const RowGeometry other = GeometryOf(written.Column(communes, kAreaObjectColumn)->ShapeSet(0));
    EXPECT_NEAR(other.ax, 5.65, 0.02) << "no point of its own: the middle of its outline";
}

TEST(AdminLayers, BoundariesFollowTheNameIndexAndLeaveOutUnnamedUnits)
{
    std::vector<UnitOutline> outlines = {{92048, kLevelCommune, {Square(2.20, 48.78, 2.26, 48.82)}},
                                         {92012, kLevelCommune, {Square(2.23, 48.83, 2.26, 48.85)}},
                                         {75056, kLevelCommune, {Square(2.25, 48.81, 2.42, 48.90)}},
                                         {92, kLevelDepartement, {Square(2.14, 48.72, 2.34, 48.95)}}};
    const std::map<int32_t, int32_t> nameIndexes = {{92048, 7}, {92012, 2}, {92, 4}, {999, 1}};
    WrittenCountry written({BuildBoundaryLayer(outlines, nameIndexes, geoimport::ToleranceForScale(700))});
    CMapLayer* layer = written.Open(kBoundaryLayer, false);
    ASSERT_NE(layer, nullptr);
    const ColumnData* shapes = written.Column(layer, kBoundaryShapeColumn);
    const ColumnData* names = written.Column(layer, kBoundaryNameColumn);
    const ColumnData* units = written.Column(layer, kBoundaryUnitColumn);
    ASSERT_TRUE(shapes && names && units);
    const std::pair<int32_t, int32_t> rows[] = {{2, 92012}, {4, 92}, {7, 92048}};
    ASSERT_EQ(names->Count(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(IntAt(names, row), rows[row].first);
        EXPECT_EQ(IntAt(units, row), rows[row].second);
        const MapShapeSet* set = shapes->ShapeSet(row);
        ASSERT_TRUE(set && set->Count() > 0) << row;
        float x = 0, y = 0;
        ASSERT_TRUE(set->Shape(0)->GetAnchor(x, y));
        EXPECT_TRUE(set->Shape(0)->ContainsPoint(x, y)) << row; // full parse keeps the ring
    }
}

TEST(TownTables, LevelTablesListEachLevelByNameWithItsTownRow)
{
    std::vector<TownUnit> units = {{250, -1, kLevelCountry, "France", {}},
                                   {111, 250, kLevelRegion, "\xCEle-de-France", {}},
                                   {124, 250, kLevelRegion, "Centre-Val de Loire", {}},
                                   {92, 111, kLevelDepartement, "Hauts-de-Seine", {}},
                                   {75, 111, kLevelDepartement, "Paris", {}},
                                   {92048, 92, kLevelCommune, "Meudon", {}},
                                   {92012, 92, kLevelCommune, "Boulogne-Billancourt", {}},
                                   {75056, 75, kLevelCommune, "Paris", {}},
                                   {28001, 28, kLevelCommune, "Abondant", {}}};
    std::vector<mapbuilder::LayerSpec> specs;
    std::map<int32_t, int32_t> nameIndexes;
    ASSERT_TRUE(BuildTownTables(units, specs, nullptr, nullptr, &nameIndexes));
    EXPECT_EQ(nameIndexes.size(), units.size());
    WrittenCountry written(specs);
    CMapLayer* towns = written.Open(kTownLayer, false);
    ASSERT_NE(towns, nullptr);
    const ColumnData* townIds = written.Column(towns, 0);
    const ColumnData* townNames = written.Column(towns, 3);

    const std::vector<int32_t> expected[] = {{124, 111}, {92, 75}, {28001, 92012, 92048, 75056}, {}};
    for (int level = kLevelRegion; level <= kLevelAgglomeration; ++level) {
        CMapLayer* table = written.Open(kLevelTableBase + level, false);
        ASSERT_NE(table, nullptr) << level; // present even when empty
        const ColumnData* ids = written.Column(table, 0);
        const ColumnData* rows = written.Column(table, 1);
        const ColumnData* names = written.Column(table, 2);
        const std::vector<int32_t>& want = expected[level - kLevelRegion];
        if (want.empty()) {
            EXPECT_TRUE(!ids || ids->Count() == 0);
            continue;
        }
        ASSERT_TRUE(ids && rows && names) << level;
        ASSERT_EQ(ids->Count(), static_cast<int>(want.size())) << level;
        EXPECT_EQ(names->Type(), 3); // unsigned 16-bit, as table 9's
        for (int row = 0; row < ids->Count(); ++row) {
            const int64_t id = IntAt(ids, row);
            EXPECT_EQ(id, want[row]) << level;
            const int townRow = static_cast<int>(IntAt(rows, row));
            EXPECT_EQ(IntAt(townIds, townRow), id);
            EXPECT_EQ(IntAt(names, row), IntAt(townNames, townRow));
            EXPECT_EQ(IntAt(names, row), nameIndexes.at(static_cast<int32_t>(id)));
            if (row > 0) {
                EXPECT_LE(IntAt(names, row - 1), IntAt(names, row));
            }
        }
    }
}

TEST(RoadSides, EachSideTakesTheTownOnItsSideOfTheDigitisedDirection)
{
    // West of x = 2.25 is 92048, east 92012; 75056 holds an island in the
    // east; nothing north of 48.9.
    const auto unitAt = [](const Point& p) -> int32_t {
        if (p.y > 48.9)
            return 0;
        if (p.x > 2.27 && p.x < 2.28 && p.y > 48.82 && p.y < 48.83)
            return 75056;
        return p.x < 2.25 ? 92048 : 92012;
    };
    struct Case {
        const char* what;
        Path line;
        int32_t left, right;
    } cases[] = {
        {"boundary street northwards", {{2.25, 48.80}, {2.25, 48.81}}, 92048, 92012},
        {"boundary street southwards", {{2.25, 48.81}, {2.25, 48.80}}, 92012, 92048},
        {"street within one town", {{2.22, 48.80}, {2.23, 48.80}, {2.23, 48.81}}, 92048, 92048},
        // Two points, the far one on the island: the middle decides, not an end.
        {"short street ending in an island", {{2.265, 48.825}, {2.275, 48.825}}, 92012, 92012},
        {"along the edge of the data", {{2.23, 48.9}, {2.24, 48.9}}, 92048, 92048},
        {"beyond the data", {{2.23, 48.95}, {2.24, 48.95}}, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t left = -1, right = -1;
        SideUnits(c.line, unitAt, left, right);
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
    }
    Point l, r, m;
    SidePoints({{2.0, 48.0}, {2.0, 48.0}}, l, r, m); // no length
    EXPECT_EQ(l, m);
    EXPECT_EQ(r, m);
}

TEST(UnitLocator, EnclavesAndNeighboursAcrossGridCells)
{
    geoimport::Feature outer, enclave, east;
    Polygon withHole = Square(2.0, 48.0, 2.2, 48.2);
    withHole.rings.push_back(Square(2.05, 48.05, 2.1, 48.1).rings[0]);
    outer.polygons = {withHole};
    enclave.polygons = {Square(2.05, 48.05, 2.1, 48.1)};
    east.polygons = {Square(2.2, 48.0, 2.4, 48.2)};
    UnitLocator locator(0.05);
    locator.Add(outer, 1);
    locator.Add(enclave, 2);
    locator.Add(east, 3);
    EXPECT_EQ(locator.UnitAt({2.07, 48.07}), 2);
    EXPECT_EQ(locator.UnitAt({2.15, 48.15}), 1);
    EXPECT_EQ(locator.UnitAt({2.35, 48.01}), 3);
    EXPECT_EQ(locator.UnitAt({2.5, 48.1}), 0);
    EXPECT_EQ(locator.UnitAt({-3, 40}), 0);
}

TEST(CoveredGround, TheOlderNetworkIsCutWhereTheNewerLies)
{
    // The newer network: one street eastwards at 48.85 from 2.30 to 2.31.
    geoimport::RoadNetwork newer, older;
    geoimport::RoadEdge street;
    street.name = "Avenue Kl\xE9" "ber";
    street.highway = "secondary";
    street.points = {{2.30, 48.85}, {2.305, 48.85}, {2.31, 48.85}};
    newer.edges.push_back(street);
    const double m = 1.0 / 111320; // a metre of latitude
    auto edge = [](const char* name, Path points) {
        geoimport::RoadEdge e;
        e.name = name;
        e.highway = "residential";
        e.points = std::move(points);
        e.lengthMetres = geoimport::PathLengthMetres(e.points);
        return e;
    };
    // The same street 3 m off (gone); a street 40 m north (kept whole); a
    // street crossing the newer one, which no newer road carries (kept whole
    // across it); a street that runs on from the newer one's end (kept
    // beyond it, joined to it).
    older.edges = {edge("Avenue Kl\xE9" "ber", {{2.30, 48.85 + 3 * m}, {2.31, 48.85 + 3 * m}}),
                   edge("Rue Lauriston", {{2.30, 48.85 + 40 * m}, {2.31, 48.85 + 40 * m}}),
                   edge("Rue de Presbourg", {{2.303, 48.84}, {2.303, 48.86}}),
                   edge("Avenue Kl\xE9" "ber", {{2.305, 48.85}, {2.32, 48.85}})};
    // Distance in metres from the newer street (x 2.30 to 2.31 at y 48.85).
    auto MetresFromNewer = [m](const Point& p) {
        const double mx = m / std::cos(48.85 * M_PI / 180);
        const double dx = p.x < 2.30 ? 2.30 - p.x : p.x > 2.31 ? p.x - 2.31 : 0;
        return std::hypot(dx / mx, (p.y - 48.85) / m);
    };
    CoveredGround ground;
    ground.AddNetwork(newer);
    EXPECT_TRUE(ground.Covers({2.3025, 48.85 + 9 * m}));
    EXPECT_FALSE(ground.Covers({2.3025, 48.85 + 25 * m}));
    geoimport::RoadNetwork kept = ground.Outside(older);

    size_t lauriston = 0, presbourg = 0, kleber = 0;
    for (const auto& e : kept.edges) {
        ASSERT_GE(e.points.size(), 2u);
        EXPECT_NEAR(e.lengthMetres, geoimport::PathLengthMetres(e.points), 0.01) << e.name;
        // Kléber goes on from the newer street's end; nothing else comes near it.
        const bool joined = e.name == street.name;
        for (size_t i = joined ? 1 : 0; i < e.points.size(); ++i)
            EXPECT_GT(MetresFromNewer(e.points[i]), 8) << e.name << " point " << i;
        if (e.name == "Rue Lauriston") {
            ++lauriston;
            EXPECT_EQ(e.points, older.edges[1].points);
        } else if (e.name == "Rue de Presbourg") {
            ++presbourg;
            EXPECT_EQ(e.points, older.edges[2].points);
        } else {
            ++kleber;
            EXPECT_EQ(e.points.front(), street.points.back()); // joined where the newer one ends
            EXPECT_GT(e.points[1].x, 2.31);                    // the rest beyond it
            EXPECT_DOUBLE_EQ(e.points.back().x, 2.32);
        }
    }
    EXPECT_EQ(lauriston, 1u);
    EXPECT_EQ(presbourg, 1u);
    EXPECT_EQ(kleber, 1u);
}
