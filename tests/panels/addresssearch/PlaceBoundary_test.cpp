// Centring on a commune without an area object of its own: the one boundary
// object of its name inside its département's extent, or no move at all.
#include <gtest/gtest.h>

#include <map>

#include "panels/addresssearch/PlaceSearch.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/TestCountry.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TownTables.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

namespace {

using mapbuilder::ShapeSpec;

// Communes without areas: Alpha has one boundary inside its département,
// Beta two, Gamma one outside it.
enum : int32_t { kCountry = 1, kRegion = 2, kDepartement = 3, kAlpha = 10, kBeta = 11, kGamma = 12 };

// Builds a straight two-point line from (x0, y0) to (x1, y1); ShapeSpec::Polyline takes all the x
// coordinates first, then all the y coordinates.
ShapeSpec Line(float x0, float y0, float x1, float y1)
{
    return ShapeSpec::Polyline(ShapeType::Line, {x0, x1}, {y0, y1});
}

// Writes a one-country test map under root/Pays/Test: a chain country, region, département and
// three communes, one area for the département and four boundary lines. Returns false when the
// town tables cannot be built or the country cannot be written.
bool WriteBoundaryMap(const std::string& root)
{
    // Each unit gives its own id, its parent's id (-1 for the top of the chain), a number that
    // rises by one at each step down, and its name; the three communes share the département as
    // parent.
    std::vector<francemap::TownUnit> units = {{kCountry, -1, 1, "Pays test", {}},
                                              {kRegion, kCountry, 2, "Region", {}},
                                              {kDepartement, kRegion, 3, "Departement", {}},
                                              {kAlpha, kDepartement, 4, "Alpha", {}},
                                              {kBeta, kDepartement, 4, "Beta", {}},
                                              {kGamma, kDepartement, 4, "Gamma", {}}};
    std::vector<mapbuilder::LayerSpec> layers;
    std::map<int32_t, int32_t> nameIndex;
    // Besides the town tables, this fills nameIndex from unit id to name index, which tags each
    // boundary object below.
    if (!francemap::BuildTownTables(units, layers, nullptr, nullptr, &nameIndex))
        return false;
    mapbuilder::CellSpec area;
    area.objectCount = 1;
    // The département's only area: a FillExtent square with corners (0,0), (10,0), (10,10),
    // (0,10), since the x list {0,10,10,0} pairs with the y list {0,0,10,10}. Alpha's line and
    // both of Beta's lie inside it; Gamma's, at (20,20) to (21,21), does not.
    area.columns = {mapbuilder::I32Column({kDepartement}),
                    mapbuilder::ShapeColumn({{ShapeSpec::Polyline(ShapeType::FillExtent, {0, 10, 10, 0},
                                                                  {0, 0, 10, 10})}})};
    area.shapeColumn = 1;
    layers.push_back(francemap::OneCellLayer(3, "Zones 3", std::move(area)));
    // Boundary objects in ascending order of their name index.
    struct Boundary {
        int32_t unit;
        ShapeSpec shape;
    };
    std::vector<Boundary> boundaries = {{kAlpha, Line(2, 2, 3, 3)},
                                        {kBeta, Line(4, 4, 5, 5)},
                                        {kBeta, Line(6, 6, 7, 7)},
                                        {kGamma, Line(20, 20, 21, 21)}};
    // Parallel lists: object i has the shape set sets[i] and the name index names[i].
    std::vector<std::vector<ShapeSpec>> sets;
    std::vector<int32_t> names;
    for (const Boundary& b : boundaries) {
        sets.push_back({b.shape});
        names.push_back(nameIndex[b.unit]);
    }
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(sets.size());
    cell.columns = {mapbuilder::ShapeColumn(sets), mapbuilder::I32Column(names)};
    // Here the shapes are column 0, while the area cell above keeps them in column 1.
    cell.shapeColumn = 0;
    layers.push_back(francemap::OneCellLayer(17, "Limites", std::move(cell)));
    return tvtest::WriteTestCountry(root + "/Pays/Test", "Test", layers);
}

TEST(PlaceBoundary, OnlyOneBoundaryInsideTheParentMovesTheMap)
{
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteBoundaryMap(dir.str()));
    CAddressDatabase db;
    ASSERT_TRUE(db.Open(dir.str()));
    CPlaceSearch places(db.Geocoder());
    places.SetCountry(places.FindDatabase("Test"));
    places.SetLevel(2);
    // One row per commune, the three with no area object.
    ASSERT_EQ(places.RowCount(), 3);
    struct Case {
        const char* name;
        bool moves;
    };
    for (const Case& c : {Case{"Alpha", true}, Case{"Beta", false}, Case{"Gamma", false}}) {
        const int row = places.FilterByName(c.name);
        ASSERT_EQ(places.RowName(row), c.name);
        // Starting at -1 keeps a point that was never written outside the accepted 2..3 range.
        float x = -1, y = -1;
        // Only Alpha gives a point: Beta has two boundaries inside the extent, so neither is
        // chosen, and Gamma's single boundary lies outside it.
        EXPECT_EQ(places.PlacePoint(row, x, y), c.moves) << c.name;
        if (c.moves) {
            EXPECT_TRUE(x >= 2 && x <= 3 && y >= 2 && y <= 3) << x << " " << y;
        }
    }
}

} // namespace
