// Tables that the builder would never write: parent cycles, name indexes
// far outside the name table, a country without any table. Statuses, not
// hangs, crashes or huge allocations.
#include <gtest/gtest.h>

#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

namespace {

using mapbuilder::CellSpec;
using mapbuilder::LayerSpec;

// Writes one country package into folder under the given alias and returns WriteCountry's result.
// With withTables false the package holds no layer at all. Otherwise it holds towns, a one-name
// pool, post codes, one area, one street and two street name pools, with references that point
// past their tables, below zero or round in a loop.
bool WriteDamagedCountry(const std::string& folder, const std::string& alias, bool withTables)
{
    std::vector<LayerSpec> layers;
    if (withTables) {
        CellSpec towns;
        towns.objectCount = 4;
        // Rows 0-2 are each other's parents; row 3 points outside the block.
        towns.columns = {mapbuilder::I32Column({1, 2, 3, 4}), mapbuilder::I32Column({1, 2, 0, 99}),
                         mapbuilder::U8Column({4, 5, 5, 2}),
                         mapbuilder::I32Column({0, 2000000000, -5, 0}, 5)};
        // The last column indexes the one-entry pool "Noms": rows 0 and 3 give index 0, row 1
        // points far past the pool and row 2 is negative.
        layers.push_back(francemap::OneCellLayer(9, "Unit\xE9s", towns));
        layers.push_back(francemap::BuildPoolLayer(10, "Noms", {"Alpha"}));
        CellSpec codes;
        codes.objectCount = 3;
        // Code 01000 has two rows, for unit 1 and for unit 77, which no town row carries. Code
        // 02000 names unit -1.
        codes.columns = {francemap::FixedTexts({"01000", "01000", "02000"}), mapbuilder::I32Column({1, 77, -1})};
        layers.push_back(francemap::OneCellLayer(16, "Codes", codes));
        CellSpec areas;
        areas.objectCount = 1;
        areas.columns = {mapbuilder::I32Column({1}),
                         mapbuilder::ShapeColumn({{mapbuilder::ShapeSpec::Polyline(15, {0, 1, 1, 0}, {0, 0, 1, 1})}})};
        areas.shapeColumn = 1;
        layers.push_back(francemap::OneCellLayer(4, "Zones", areas));
        mapbuilder::RoadSpec road;
        road.leftUnit = road.rightUnit = 1;
        // Both name references hold values far beyond the two-entry pools written below, one too
        // high and one negative, so the street has no readable name.
        road.names = {RoadNameRef{5000, 900, 1}, RoadNameRef{-3, 0, 0}};
        road.firstRangeStart = 1;
        road.firstRangeEnd = 9;
        road.x = {0.2f, 0.3f};
        road.y = {0.5f, 0.5f};
        mapbuilder::BlockSpec block;
        block.cells[0].objectCount = 1;
        block.cells[0].columns = {mapbuilder::RoadColumn({road})};
        block.cells[0].roadColumn = 0;
        layers.push_back(LayerSpec{205, "Rues", {block}});
        layers.push_back(francemap::BuildPoolLayer(301, "Noms de rues", {"", "de la Paix"}));
        layers.push_back(francemap::BuildPoolLayer(304, "Types", {"", "Rue"}));
    }
    std::vector<mapbuilder::PackageMember> members;
    for (const LayerSpec& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = info.title = alias;
    info.aliases = {alias};
    return mapbuilder::WriteCountry(folder, info, members);
}

TEST(DamagedTables, StatusesWithoutHangsOrCrashes)
{
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteDamagedCountry(dir.file("Pays/France"), "France", true));
    // Monaco gets a package with no layers, so its lookups have no table to read.
    ASSERT_TRUE(WriteDamagedCountry(dir.file("Pays/Monaco"), "Monaco", false));
    CAddressDatabase db;
    // Opening must succeed with both damaged countries present.
    ASSERT_TRUE(db.Open(dir.str()));
    CGeocoder& geo = db.Geocoder();
    CMapCountry* france = geo.FindCountry("France");
    ASSERT_NE(france, nullptr);

    EXPECT_FALSE(geo.IsTownInCountry(france, 1, "France")); // the parent cycle ends the walk
    TownLookupResult byName; // rows 0 and 3 share the name, row 1's index is out of the table
    // An empty code makes the search go by name alone; two rows match "Alpha", so the status is
    // several towns.
    EXPECT_FALSE(geo.FindTown(france, "", "Alpha", byName));
    EXPECT_EQ(byName.status, kTownSeveral);
    EXPECT_EQ(byName.candidates, (std::vector<int32_t>{1, 4}));
    TownLookupResult byCode; // the parent of the code's first unit, through the cycle
    EXPECT_TRUE(geo.FindTown(france, "01000", "Beta", byCode, {true, true, true}));
    EXPECT_EQ(byCode.status, kTownNotFound);
    EXPECT_EQ(byCode.candidates, std::vector<int32_t>{2});
    std::vector<RoadSegment> found;
    // Unit 1 owns the only street, but its names cannot be resolved, so a search by name finds
    // nothing.
    EXPECT_EQ(geo.FindStreet(france, 1, "", found, 3, "Rue de la Paix", false, false), 0);
    EXPECT_EQ(geo.FindStreet(france, 1, "", found, 0, nullptr, true, false), 0); // no readable name
    std::string name;
    // Unit 2 is row 1, whose name index lies far past the one-name pool, so no name comes back.
    EXPECT_FALSE(geo.GetTownName(france, 2, name));

    CAddressGeocoding geocoding(geo);
    struct Case {
        const char* street;
        const char* code;
        const char* town;
        const char* country;
    } cases[] = {
        {"3 Rue de la Paix", "01000", "Alpha", "France"}, {"", "02000", "", "France"},
        {"1 rue X", "98000", "Monaco", "Monaco"},          {"", "", "Alpha", "France"},
    };
    // Each address must give a status from 0 to 4 and a level of at most 4. This includes the
    // country without tables and a code whose unit is -1, whatever the damaged rows lead to.
    for (const Case& c : cases) {
        AddressLocation out;
        const int status = geocoding.Geocode({c.street, c.code, c.town, c.country}, out);
        EXPECT_GE(status, 0) << c.town;
        EXPECT_LE(status, 4) << c.town;
        EXPECT_LE(out.level, 4) << c.town;
    }
}

} // namespace
