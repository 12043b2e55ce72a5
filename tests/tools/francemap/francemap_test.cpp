// The demo map of France: area ids, street pools, style sheets, and a small
// variant built from the shared open data and read back with the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "mapengine/image/BmpImage.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/FranceMap.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/francemap/StyleSheets.h"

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
        EXPECT_EQ(format.statIds[0] ? format.statIds[1] : kAreaIdColumn, kAreaIdColumn);
        EXPECT_EQ(format.title.find("Statistique") != std::string::npos, statLayers[i] != 0);
        for (int layer : {30, 31, 32, 33, 34, 41}) {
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
    struct Expect {
        int layer;
        int id;
    } areas[] = {{32, 11}, {33, 92}, {34, 92048}, {31, 250}};
    for (const Expect& e : areas) {
        CMapLayer layer(e.layer);
        ASSERT_TRUE(layer.OpenForCountry(&france)) << e.layer;
        EXPECT_EQ(layer.LoadAllCells(), 1);
        int value = -1;
        CMapCountry* where = nullptr;
        ASSERT_TRUE(layer.HitShape(meudonX, meudonY, kAreaIdColumn, value, where)) << e.layer;
        EXPECT_EQ(value, e.id) << e.layer;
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
