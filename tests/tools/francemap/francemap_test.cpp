// The demo map of France: area ids, street pools, style sheets, and a small
// variant built from the shared open data and read back with the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "mapengine/image/BmpImage.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/ColumnRef.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "tests/support/TestSupport.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/francemap/FranceMap.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/francemap/StyleSheets.h"
#include "tools/francemap/TownTables.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/PackageWriter.h"

using namespace francemap;

TEST(FranceMap, InseeCodesBecomeAreaIds)
{
    struct Case {
        const char* code;
        bool departement;
        int32_t id;
    } cases[] = {{"92", true, 92},       {"2A", true, 201},   {"2B", true, 202},  {"971", true, 971},
                 {"11", false, 11},      {"92048", false, 92048}, {"2A004", false, 20004},
                 {"2B033", false, 20033}, {"", false, -1},    {"9X", true, -1},   {"1234567", false, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(InseeAreaId(c.code, c.departement), c.id) << c.code;
}

TEST(FranceMap, StreetNamesSplitIntoTypeWordAndName)
{
    StreetPools pools;
    std::string type, name;
    pools.Split("Avenue de Verdun", type, name);
    EXPECT_EQ(type, "Avenue");
    EXPECT_EQ(name, "de Verdun");
    pools.Split("All\xE9" "e des Tilleuls", type, name);
    EXPECT_EQ(type, "All\xE9" "e");
    pools.Split("Grande Rue", type, name);
    EXPECT_EQ(type, "");
    EXPECT_EQ(name, "Grande Rue");
    EXPECT_EQ(pools.Name(""), 0);
    int32_t a = pools.Name("de Verdun");
    EXPECT_EQ(pools.Name("de Verdun"), a);
    EXPECT_NE(pools.Name("Grande Rue"), a);
    EXPECT_EQ(RoadLayerOf("motorway_link"), 201);
    EXPECT_EQ(RoadLayerOf("residential"), 205);
    EXPECT_EQ(RoadLayerOf("footway"), 0);
}

TEST(TownTables, CollationKeysIgnoreCaseAccentsAndTrailingBlanks)
{
    struct Case {
        const char* a;
        const char* b;
        int order; // sign of a against b
    } cases[] = {{"\xC9lancourt", "ELANCOURT  ", 0},   {"Ecully", "\xC9lancourt", -1},
                 {"Meudon", "Meudon-la-For\xEAt", -1}, {"AB", "AB C", -1},
                 {"Paris", "paris", 0},                 {"Zutkerque", "\xC9pinal", 1},
                 {"Ab\x01z", "AB", 0}};
    for (const Case& c : cases) {
        const int got = CollationKey(c.a).compare(CollationKey(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " / " << c.b;
    }
    const std::pair<const char*, const char*> codes[] = {
        {"92190", "92190"}, {"1400", "01400"}, {"06000 Nice", "06000"}, {"", ""}, {"CEDEX", ""}};
    for (const auto& [code, form] : codes)
        EXPECT_EQ(PostCodeTableForm(code), form) << code;
}

TEST(TownTables, UnitsSortedWithParentRowsNamesOnceAndPostCodesInOrder)
{
    // Paris is a département and a commune of the same name; 75056 is
    // given twice (the second is dropped) and a unit without a name has no row.
    std::vector<TownUnit> units = {{75056, 75, kLevelCommune, "Paris", {"75002", "75001"}},
                                   {92048, 92, kLevelCommune, "Meudon", {"92360", "92190"}},
                                   {250, -1, kLevelCountry, "France", {}},
                                   {75, 111, kLevelDepartement, "Paris", {}},
                                   {92, 111, kLevelDepartement, "Hauts-de-Seine", {}},
                                   {111, 250, kLevelRegion, "\xCEle-de-France", {}},
                                   {75056, 75, kLevelCommune, "Doublon", {"99999"}},
                                   {92040, 92, kLevelCommune, "", {"92130"}}};
    std::vector<mapbuilder::LayerSpec> layers;
    TownTableStats stats;
    ASSERT_TRUE(BuildTownTables(units, layers, &stats));
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(stats.units, 6u);
    EXPECT_EQ(stats.names, 5u);
    EXPECT_EQ(stats.postCodes, 4u);

    tvtest::TempDir dir;
    std::vector<mapbuilder::PackageMember> members;
    for (const auto& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = info.title = "France";
    ASSERT_TRUE(mapbuilder::WriteCountry(dir.str() + "/France", info, members));
    CMapCountry france;
    france.Open((dir.str() + "/France/").c_str(), 0);
    CMapLayer towns(kTownLayer), names(kTownNameLayer), codes(kPostCodeLayer);
    for (CMapLayer* l : {&towns, &names, &codes}) {
        ASSERT_TRUE(l->OpenForCountry(&france)) << l->GetId();
        l->LoadAllCells();
    }
    auto column = [&](CMapLayer& layer, int index) -> const ColumnData* {
        ColumnRef ref;
        layer.GetColumn(ref, &france, 0, 0, index, 0);
        return ref.column ? &ref.column->Data() : nullptr;
    };
    const ColumnData* ids = column(towns, 0);
    const ColumnData* parents = column(towns, 1);
    const ColumnData* levels = column(towns, 2);
    const ColumnData* nameIndexes = column(towns, 3);
    const ColumnData* nameTexts = column(names, 0);
    const ColumnData* codeTexts = column(codes, 0);
    const ColumnData* codeUnits = column(codes, 1);
    for (const ColumnData* c : {ids, parents, levels, nameIndexes, nameTexts, codeTexts, codeUnits})
        ASSERT_NE(c, nullptr);

    // Rows by id, parents as rows of the same block.
    struct Row {
        int32_t id, parent, level;
        const char* name;
    } rows[] = {{75, 2, 3, "Paris"},     {92, 2, 3, "Hauts-de-Seine"}, {111, 3, 2, "\xCEle-de-France"},
                {250, -1, 1, "France"},  {75056, 0, 4, "Paris"},       {92048, 1, 4, "Meudon"}};
    ASSERT_EQ(ids->Count(), 6);
    for (int row = 0; row < 6; ++row) {
        int64_t id = 0, parent = 0, level = 0, nameIndex = 0;
        ASSERT_TRUE(ids->IntegerAt(row, id) && parents->IntegerAt(row, parent) &&
                    levels->IntegerAt(row, level) && nameIndexes->IntegerAt(row, nameIndex));
        EXPECT_EQ(id, rows[row].id);
        EXPECT_EQ(parent, rows[row].parent) << id;
        EXPECT_EQ(level, rows[row].level) << id;
        const char* name = nameTexts->PoolText(nameIndex);
        ASSERT_NE(name, nullptr) << id;
        EXPECT_STREQ(name, rows[row].name) << id;
    }
    // Names once each, in collation order (the accent of Île ignored).
    const char* const sortedNames[] = {"France", "Hauts-de-Seine", "\xCEle-de-France", "Meudon", "Paris"};
    ASSERT_EQ(nameTexts->Count(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_STREQ(nameTexts->PoolText(row), sortedNames[row]);
    const std::pair<const char*, int32_t> postCodes[] = {
        {"75001", 75056}, {"75002", 75056}, {"92190", 92048}, {"92360", 92048}};
    ASSERT_EQ(codeUnits->Count(), 4);
    for (int row = 0; row < 4; ++row) {
        int64_t unit = 0;
        ASSERT_TRUE(codeUnits->IntegerAt(row, unit));
        EXPECT_STREQ(codeTexts->PoolText(row), postCodes[row].first);
        EXPECT_EQ(unit, postCodes[row].second);
    }
}

TEST(FranceMap, StyleSheetsParseAsWritten)
{
    auto sheets = BuildStyleSheets();
    ASSERT_EQ(sheets.size(), 5u);
    for (size_t i = 1; i < sheets.size(); ++i)
        EXPECT_LT(sheets[i - 1].first, sheets[i].first); // format ids follow the names
    const int statLayers[] = {0, 0, 34, 33, 32};
    for (size_t i = 0; i < sheets.size(); ++i) {
        CMapFormat format;
        ASSERT_TRUE(format.LoadText("Format/" + sheets[i].first, sheets[i].second)) << sheets[i].first;
        EXPECT_EQ(format.statIds[0], statLayers[i]) << sheets[i].first;
        EXPECT_EQ(format.statIds[0] ? format.statIds[1] : kAreaLayerIdColumn, kAreaLayerIdColumn);
        EXPECT_EQ(format.title.find("Statistique") != std::string::npos, statLayers[i] != 0);
        for (int layer : {kAreaNameLayer, 31, 32, 33, 34, kNeighbourLayer, 41}) {
            uint8_t visible = 0;
            format.GetStyleVisible(layer, 0, visible);
            EXPECT_EQ(visible, 1) << sheets[i].first << " layer " << layer;
        }
        if (statLayers[i]) {
            const CLayerStyle* stat = format.FindStyle(statLayers[i], 0);
            ASSERT_NE(stat, nullptr);
            EXPECT_NE(stat->enabled[kStyleSurface], 0);
        } else {
            for (int road = 201; road <= 205; ++road)
                EXPECT_NE(format.FindStyle(road, 0), nullptr) << road;
            EXPECT_NE(format.FindStyle(91, 7), nullptr);
        }
    }
}

namespace {

struct SmallMap {
    tvtest::TempDir dir;
    BuildReport report;
    bool ok = false;
    std::string error;
};

// One build for the tests below.
SmallMap& Built()
{
    static SmallMap map;
    static bool done = false;
    if (!done) {
        done = true;
        BuildOptions options;
        options.output = map.dir.str();
        options.sharedData = tvtest::SharedDataDir().string();
        const char* cache = std::getenv("TV_DATA_CACHE");
        options.cache = cache ? cache : "";
        options.small = true;
        map.ok = BuildFranceMap(options, map.report, &map.error);
    }
    return map;
}

} // namespace

TEST(FranceMapSmall, AreasCarryInseeCodesAndStreetsTheirTowns)
{
    if (tvtest::SharedDataDir().empty())
        GTEST_SKIP() << "../shared/data absent: the small demo map is not built";
    SmallMap& map = Built();
    ASSERT_TRUE(map.ok) << map.error;

    CMapCountry france;
    france.Open((map.dir.str() + "/Pays/France/").c_str(), 0);
    EXPECT_STREQ(france.GetName(), "France");
    EXPECT_STREQ(france.GetDatum(), "WGS84");

    const float meudonX = 2.235f, meudonY = 48.81f;
    CMapLayer areaNames(kAreaNameLayer);
    ASSERT_TRUE(areaNames.OpenForCountry(&france));
    areaNames.LoadAllCells();
    struct Expect {
        int layer;
        int id;
        const char* name;
    } areas[] = {{32, 11, "\xCEle-de-France"}, {33, 92, "Hauts-de-Seine"}, {34, 92048, "Meudon"}, {31, 250, "France"}};
    for (const Expect& e : areas) {
        CMapLayer layer(e.layer);
        ASSERT_TRUE(layer.OpenForCountry(&france)) << e.layer;
        EXPECT_EQ(layer.LoadAllCells(), 1);
        int value = -1, nameIndex = -1;
        CMapCountry* where = nullptr;
        ASSERT_TRUE(layer.HitShape(meudonX, meudonY, kAreaLayerIdColumn, value, where)) << e.layer;
        EXPECT_EQ(value, e.id) << e.layer;
        ASSERT_TRUE(layer.HitShape(meudonX, meudonY, kAreaNameColumn, nameIndex, where)) << e.layer;
        ColumnRef names;
        areaNames.GetColumn(names, &france, 0, 0, 0, nameIndex);
        ASSERT_NE(names.column, nullptr);
        EXPECT_STREQ(names.column->Data().PoolText(nameIndex), e.name) << e.layer;
    }

    // Avenue de Verdun (D 989) at a node of the Meudon graph.
    CMapLayer primary(202);
    ASSERT_TRUE(primary.OpenForCountry(&france));
    primary.LoadAllCells();
    const RoadSegment* segment = nullptr;
    CMapCountry* where = nullptr;
    float distance = 50;
    ASSERT_TRUE(primary.NearestRoad(2.2490431f, 48.8177637f, segment, where, distance));
    EXPECT_LT(distance, 5);
    EXPECT_GT(segment->length, 0);
    EXPECT_TRUE(segment->leftUnit == 92048 || segment->leftUnit == 92040) << segment->leftUnit;
    EXPECT_GE(segment->nameCount, 1);

    CMapCountry monaco;
    monaco.Open((map.dir.str() + "/Pays/Monaco/").c_str(), 1);
    CMapLayer streets(205);
    EXPECT_TRUE(streets.OpenForCountry(&monaco));

    BmpFontTrailer trailer;
    EXPECT_TRUE(ReadBmpFontTrailer(map.dir.str() + "/Format/Res/Arial12.bmp", trailer));
    EXPECT_TRUE(std::filesystem::exists(map.dir.path() / "SOURCES.txt"));
}

// Monaco's streets carry the house numbers of its OpenStreetMap addresses:
// read back from the map database, the segment under an address holds its
// number and places it near the address.
TEST(FranceMapSmall, MonacoSegmentsHoldTheNumbersOfTheirAddresses)
{
    if (tvtest::SharedDataDir().empty())
        GTEST_SKIP() << "../shared/data absent: the small demo map is not built";
    SmallMap& map = Built();
    ASSERT_TRUE(map.ok) << map.error;
    std::vector<AddressPoint> addresses;
    AddressReadStats stats;
    ASSERT_TRUE(ReadOsmAddresses((tvtest::SharedDataDir() / "addresses/monaco-osm-addresses.csv").string(), "Monaco",
                                 addresses, stats));
    CMapCountry monaco;
    monaco.Open((map.dir.str() + "/Pays/Monaco/").c_str(), 1);
    std::vector<std::unique_ptr<CMapLayer>> layers;
    for (int id = 201; id <= 205; ++id) {
        layers.push_back(std::make_unique<CMapLayer>(id));
        if (layers.back()->OpenForCountry(&monaco))
            layers.back()->LoadAllCells();
    }
    size_t held = 0;
    std::vector<double> off;
    for (const AddressPoint& a : addresses) {
        const RoadSegment* nearest = nullptr;
        float best = 40;
        for (auto& layer : layers) {
            const RoadSegment* segment = nullptr;
            CMapCountry* where = nullptr;
            float distance = best;
            if (layer->NearestRoad(float(a.lon), float(a.lat), segment, where, distance) && distance < best) {
                best = distance;
                nearest = segment;
            }
        }
        if (!nearest)
            continue;
        const int lo1 = std::min(nearest->firstRangeStart, nearest->firstRangeEnd),
                  hi1 = std::max(nearest->firstRangeStart, nearest->firstRangeEnd),
                  lo2 = std::min(nearest->secondRangeStart, nearest->secondRangeEnd),
                  hi2 = std::max(nearest->secondRangeStart, nearest->secondRangeEnd);
        if (!((lo1 <= a.number && a.number <= hi1) || (lo2 <= a.number && a.number <= hi2)))
            continue;
        ++held;
        float x = 0, y = 0;
        ASSERT_TRUE(nearest->PointForHouseNumber(x, y, a.number, 5));
        off.push_back(GreatCircleDistance(x, y, a.lon, a.lat));
    }
    EXPECT_GT(held, addresses.size() / 2);
    // Few addresses a street (single numbers sit at their segment's middle),
    // and the nearest segment may be another street's.
    std::sort(off.begin(), off.end());
    ASSERT_FALSE(off.empty());
    EXPECT_LT(off[off.size() / 2], 40);
}
