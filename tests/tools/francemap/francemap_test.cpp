// The demo map of France: area ids, street pools, style sheets, and a small
// variant built from the shared open data and read back with the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "mapengine/image/BmpImage.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/ColumnRef.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/francemap/SmallDemoMap.h"
#include "tests/tools/francemap/WrittenCountry.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/francemap/AdminLayers.h"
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

TEST(FranceMap, RoadSegmentsCarryEveryNameOfTheirEdgeAndTheTownsOfTheirSides)
{
    // An edge made of two streets with a road number, northwards along the
    // boundary x = 2.25 between 92048 (west) and 92012 (east).
    geoimport::RoadNetwork net;
    geoimport::RoadEdge e;
    e.points = {{2.25, 48.80}, {2.25, 48.81}};
    e.highway = "secondary";
    e.name = "Rue Descartes";
    e.otherNames = {"Rue Pasteur"};
    e.ref = "D 181";
    e.lengthMetres = 1112;
    net.edges.push_back(e);
    StreetPools pools;
    auto layers = BuildRoadLayers(net, pools, [](const geoimport::Point& p) { return p.x < 2.25 ? 92048 : 92012; });
    ASSERT_EQ(layers.size(), 1u);
    WrittenCountry written(layers);
    CMapLayer* layer = written.Open(layers[0].id, false);
    ASSERT_NE(layer, nullptr);
    const RoadSegment* segment = nullptr;
    CMapCountry* where = nullptr;
    float distance = 100;
    ASSERT_TRUE(layer->NearestRoad(2.25f, 48.805f, segment, where, distance));
    EXPECT_EQ(segment->leftUnit, 92048);
    EXPECT_EQ(segment->rightUnit, 92012);
    ASSERT_EQ(segment->nameCount, 3);
    const std::vector<std::string>& names = pools.Names();
    EXPECT_EQ(names[segment->names[0].nameId], "Descartes");
    EXPECT_EQ(names[segment->names[1].nameId], "Pasteur");
    EXPECT_EQ(pools.Types()[segment->names[1].typeIndex], "Rue");
    EXPECT_EQ(names[segment->names[2].nameId], "D181");
    EXPECT_TRUE(segment->names[2].IsRoadNumber());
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
                 {"Ab\x01z", "AB", 0},            {"\x8Cuilly", "Ozouer", -1},
                 {"\x8Cuilly", "OEUILLY", 0},      {"\xC6", "A", 1}};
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
    ASSERT_EQ(layers.size(), 7u); // 9, 10, 16 and the level tables 12-15
    EXPECT_EQ(stats.units, 6u);
    EXPECT_EQ(stats.names, 5u);
    EXPECT_EQ(stats.postCodes, 4u);

    WrittenCountry written(layers);
    CMapLayer* towns = written.Open(kTownLayer, false);
    CMapLayer* names = written.Open(kTownNameLayer, false);
    CMapLayer* codes = written.Open(kPostCodeLayer, false);
    ASSERT_TRUE(towns && names && codes);
    const ColumnData* ids = written.Column(towns, 0);
    const ColumnData* parents = written.Column(towns, 1);
    const ColumnData* levels = written.Column(towns, 2);
    const ColumnData* nameIndexes = written.Column(towns, 3);
    const ColumnData* nameTexts = written.Column(names, 0);
    const ColumnData* codeTexts = written.Column(codes, 0);
    const ColumnData* codeUnits = written.Column(codes, 1);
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
            // No road drawn beyond the scale where its blocks end (0: the
            // motorways' blocks never end; the primary roads' last blocks
            // hold those to the towns on the coast).
            const float blocksEnd[] = {0, kCoastRoadMaxScale, kMinorRoadMaxScale, kStreetMaxScale, kStreetMaxScale};
            for (int road = 201; road <= 205; ++road) {
                const CLayerStyle* style = format.FindStyle(road, 0);
                ASSERT_NE(style, nullptr) << road;
                const float range = style->ranges[kStyleRoad].maximum, end = blocksEnd[road - 201];
                if (end > 0) {
                    EXPECT_GT(range, 0) << sheets[i].first << " " << road;
                    EXPECT_LE(range, end) << sheets[i].first << " " << road;
                }
            }
            // The general map is a road map of France: its motorways and
            // trunk roads, with their numbers, at every scale.
            if (sheets[i].first.find("Generale") != std::string::npos) {
                const CLayerStyle* main = format.FindStyle(201, 0);
                EXPECT_EQ(main->ranges[kStyleRoad].maximum, 0);
                EXPECT_EQ(main->ranges[kStyleRoadNumber].maximum, 0);
            }
            EXPECT_NE(format.FindStyle(91, 7), nullptr);
        }
    }
}

using francemap_test::FranceMapSmall;
using francemap_test::RegistryCache;

TEST_F(FranceMapSmall, AreasCarryInseeCodesAndStreetsTheirTowns)
{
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
    monaco.Open((map->str() + "/Pays/Monaco/").c_str(), 1);
    CMapLayer streets(205);
    EXPECT_TRUE(streets.OpenForCountry(&monaco));

    BmpFontTrailer trailer;
    EXPECT_TRUE(ReadBmpFontTrailer(map->str() + "/Format/Res/Arial12.bmp", trailer));
    EXPECT_TRUE(std::filesystem::exists(map->dir / "SOURCES.txt"));
}

namespace {

// Every road segment of the country's road layers, loaded whole.
struct LoadedRoads {
    std::vector<std::unique_ptr<CMapLayer>> layers;
    std::vector<const RoadSegment*> segments;

    explicit LoadedRoads(CMapCountry* country)
    {
        for (int id = 201; id <= 205; ++id) {
            auto layer = std::make_unique<CMapLayer>(id);
            if (!layer->OpenForCountry(country))
                continue;
            layer->LoadAllCells();
            const CLayerFile* file = layer->FindFile(country);
            for (int b = 0; file && b < file->GetBlockCount(); ++b) {
                const CLayerBlock* block = file->GetBlock(b);
                // The simplified copies of the wider scales are left aside.
                if (!block->Suits(0.01f, country->GetCoordinateMode(), country->GetDatum()))
                    continue;
                for (int c = 0; c < block->GetCellCount(); ++c) {
                    const CCellColumn* column = block->GetCell(c)->GetColumnPtr(0);
                    for (int row = 0; column && row < column->Data().Count(); ++row)
                        if (const RoadSegment* s = column->Data().Road(row); s && s->pointCount >= 2)
                            segments.push_back(s);
                }
            }
            layers.push_back(std::move(layer));
        }
    }
};

// The row of a text in a pool layer's block 0, -1 when absent.
int PoolRow(CMapCountry* country, int layerId, const std::string& text)
{
    CMapLayer layer(layerId);
    if (!layer.OpenForCountry(country))
        return -1;
    layer.LoadAllCells();
    ColumnRef ref;
    layer.GetColumn(ref, country, 0, 0, 0, 0);
    for (int row = 0; ref.column && row < ref.column->Data().Count(); ++row)
        if (const char* t = ref.column->Data().PoolText(row); t && text == t)
            return row;
    return -1;
}

bool Named(const RoadSegment* s, int nameId)
{
    for (int i = 0; i < s->nameCount; ++i)
        if (s->names[i].nameId == nameId)
            return true;
    return false;
}

// Distance in metres from a point to a segment's polyline.
double MetresToSegment(float x, float y, const RoadSegment* s)
{
    const double k = 111320.0, c = std::cos(y * M_PI / 180);
    double best = 1e30;
    for (int i = 1; i < s->pointCount; ++i) {
        const double ax = (s->X()[i - 1] - x) * c * k, ay = (s->Y()[i - 1] - y) * k;
        const double bx = (s->X()[i] - x) * c * k, by = (s->Y()[i] - y) * k;
        const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    }
    return best;
}

// Whether two segments join the same two points (either way round).
bool SameEnds(const RoadSegment* a, const RoadSegment* b)
{
    auto at = [](const RoadSegment* s, int i) { return std::make_pair(s->X()[i], s->Y()[i]); };
    const int na = a->pointCount - 1, nb = b->pointCount - 1;
    return (at(a, 0) == at(b, 0) && at(a, na) == at(b, nb)) || (at(a, 0) == at(b, nb) && at(a, na) == at(b, 0));
}

// The point halfway along a segment's points (by vertex count, weighted).
void MiddleOf(const RoadSegment* s, float& x, float& y)
{
    const int i = s->pointCount / 2;
    x = (s->X()[i - 1] + s->X()[i]) / 2;
    y = (s->Y()[i - 1] + s->Y()[i]) / 2;
}

} // namespace

TEST_F(FranceMapSmall, GeocoderTablesHoldTheTownTableUnits)
{
    if (!std::filesystem::is_directory(RegistryCache() + "/npm"))
        GTEST_SKIP() << "registry cache absent (scripts/fetch-demo-data.sh): no town tables to check";
    auto column = [&](CMapLayer& layer, int index) -> const ColumnData* {
        ColumnRef ref;
        layer.GetColumn(ref, &france, 0, 0, index, 0);
        return ref.column ? &ref.column->Data() : nullptr;
    };
    auto integer = [](const ColumnData* c, int row) {
        int64_t v = -1;
        EXPECT_TRUE(c->IntegerAt(row, v));
        return v;
    };
    CMapLayer towns(kTownLayer);
    ASSERT_TRUE(towns.OpenForCountry(&france));
    towns.LoadAllCells();
    const ColumnData* townIds = column(towns, 0);
    const ColumnData* townLevels = column(towns, 2);
    const ColumnData* townNames = column(towns, 3);
    ASSERT_TRUE(townIds && townLevels && townNames);
    std::map<int64_t, std::pair<int64_t, int64_t>> units; // id -> level, name index
    std::map<int64_t, std::set<int64_t>> byLevel;
    for (int row = 0; row < townIds->Count(); ++row) {
        units[integer(townIds, row)] = {integer(townLevels, row), integer(townNames, row)};
        byLevel[integer(townLevels, row)].insert(integer(townIds, row));
    }

    // Areas, loaded light as the geocoder does: each unit of the level once,
    // by ascending id, with an extent and an anchor inside it.
    for (int level = 1; level <= 4; ++level) {
        CMapLayer areas(level);
        ASSERT_TRUE(areas.OpenForCountry(&france)) << level;
        areas.LoadAllCellsLight();
        const ColumnData* ids = column(areas, 0);
        const ColumnData* objects = column(areas, 1);
        ASSERT_TRUE(ids && objects) << level;
        std::set<int64_t> seen;
        for (int row = 0; row < ids->Count(); ++row) {
            const int64_t id = integer(ids, row);
            if (row > 0) {
                EXPECT_LT(integer(ids, row - 1), id) << level;
            }
            seen.insert(id);
            EXPECT_EQ(units[id].first, level) << id;
            const MapShapeSet* set = objects->ShapeSet(row);
            ASSERT_TRUE(set && set->Count() > 0 && set->Shape(0)) << id;
            CGeoBox box;
            float x = 0, y = 0;
            ASSERT_TRUE(set->Shape(0)->GetExtent(box) && set->Shape(0)->GetAnchor(x, y)) << id;
            EXPECT_TRUE(box.Width() > 0 && box.Contains(x, y)) << id;
        }
        EXPECT_EQ(seen, byLevel[level]) << level;
    }
    CMapLayer agglomerations(5);
    EXPECT_FALSE(agglomerations.OpenForCountry(&france)); // no outlines inside communes

    // Level tables: the same units, by name index.
    for (int level = 2; level <= 5; ++level) {
        CMapLayer table(kLevelTableBase + level);
        ASSERT_TRUE(table.OpenForCountry(&france)) << level;
        table.LoadAllCells();
        const ColumnData* ids = column(table, 0);
        const ColumnData* names = column(table, 2);
        std::set<int64_t> seen;
        for (int row = 0; ids && names && row < ids->Count(); ++row) {
            seen.insert(integer(ids, row));
            EXPECT_EQ(integer(names, row), units[integer(ids, row)].second);
            if (row > 0) {
                EXPECT_LE(integer(names, row - 1), integer(names, row));
            }
        }
        EXPECT_EQ(seen, byLevel[level]) << level;
    }

    // Boundaries: by name index, each the name of its unit.
    CMapLayer boundaries(kBoundaryLayer);
    ASSERT_TRUE(boundaries.OpenForCountry(&france));
    boundaries.LoadAllCells();
    const ColumnData* names = column(boundaries, kBoundaryNameColumn);
    const ColumnData* ids = column(boundaries, kBoundaryUnitColumn);
    ASSERT_TRUE(names && ids);
    // Every unit with an outline: all but the units inside communes.
    EXPECT_EQ(static_cast<size_t>(ids->Count()), units.size() - byLevel[5].size());
    for (int row = 0; row < ids->Count(); ++row) {
        EXPECT_EQ(integer(names, row), units[integer(ids, row)].second);
        if (row > 0) {
            EXPECT_LE(integer(names, row - 1), integer(names, row));
        }
    }
}

TEST_F(FranceMapSmall, ParisStreetsCarryTheTownsOfTheirSides)
{
    LoadedRoads roads(&france);

    // A street of each town, named once in the pool, found with the town on a side.
    struct Street {
        const char* name; // as the pool holds it: the type word is apart
        int32_t town;
    } streets[] = {{"de Rivoli", 75056}, {"de Vaugirard", 75056}, {"Jean Jaur\xE8s", 92012},
                   {"Marcel Sembat", 92012}, {"de la R\xE9publique", 92048}, {"d'I\xE9na", 75056}};
    for (const Street& s : streets) {
        const int nameId = PoolRow(&france, kStreetNameLayer, s.name);
        ASSERT_GT(nameId, 0) << s.name;
        size_t found = 0;
        for (const RoadSegment* seg : roads.segments)
            found += Named(seg, nameId) && (seg->leftUnit == s.town || seg->rightUnit == s.town);
        EXPECT_GT(found, 0u) << s.name;
    }

    // Every segment has a town on each side; boundary streets have two.
    size_t none = 0, twoTowns = 0;
    for (const RoadSegment* seg : roads.segments) {
        none += seg->leftUnit == 0 || seg->rightUnit == 0;
        twoTowns += seg->leftUnit != seg->rightUnit;
    }
    EXPECT_EQ(none, 0u);
    EXPECT_GT(twoTowns, 10u);

    // Rue de Rivoli at the Louvre: Paris on both sides.
    const int rivoli = PoolRow(&france, kStreetNameLayer, "de Rivoli");
    const CGeoBox louvre{2.325f, 48.855f, 2.345f, 48.866f};
    size_t rivoliSegments = 0;
    for (const RoadSegment* seg : roads.segments)
        if (Named(seg, rivoli) && louvre.Contains(seg->X()[0], seg->Y()[0])) {
            ++rivoliSegments;
            EXPECT_EQ(seg->leftUnit, 75056);
            EXPECT_EQ(seg->rightUnit, 75056);
        }
    EXPECT_GT(rivoliSegments, 10u);
}

TEST_F(FranceMapSmall, OneNetworkWhereTheStreetGraphsAndTheParisStreetsMeet)
{
    LoadedRoads roads(&france);

    // Inside the Trocadéro and Meudon graphs' areas, no segment's middle
    // lies on another segment of the same name (two networks would give
    // each street twice, a few metres apart at most).
    const CGeoBox graphs[] = {{2.2735f, 48.8541f, 2.3008f, 48.8720f}, {2.2046f, 48.7826f, 2.2550f, 48.8237f}};
    std::map<int, std::vector<const RoadSegment*>> byName;
    size_t inside = 0;
    for (const RoadSegment* s : roads.segments) {
        float x = 0, y = 0;
        MiddleOf(s, x, y);
        bool in = false;
        for (const CGeoBox& g : graphs)
            in = in || g.Contains(x, y);
        if (in && s->nameCount > 0 && !s->names[0].IsRoadNumber()) {
            byName[s->names[0].nameId].push_back(s);
            ++inside;
        }
    }
    EXPECT_GT(inside, 1000u);
    // Copies lie on each other both ways; segments of one street that meet
    // at a junction do not (the graphs' own stubs of a few metres at
    // roundabouts are left aside), nor do the two carriageways of a one-way
    // loop, which join the same two points of one network.
    auto onEachOther = [](const RoadSegment* a, const RoadSegment* b) {
        float ax = 0, ay = 0, bx = 0, by = 0;
        MiddleOf(a, ax, ay);
        MiddleOf(b, bx, by);
        return MetresToSegment(ax, ay, b) < 2.0 && MetresToSegment(bx, by, a) < 2.0;
    };
    size_t doubled = 0;
    for (const auto& [name, list] : byName)
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                doubled += list[i]->length > 15 && list[j]->length > 15 && !SameEnds(list[i], list[j]) &&
                           onEachOther(list[i], list[j]);
    EXPECT_EQ(doubled, 0u);
}

// Monaco's streets carry the house numbers of its OpenStreetMap addresses:
// read back from the map database, the segment under an address holds its
// number and places it near the address.
// The small variant's national roads: the A13 and the N118 with their
// numbers, each stretch once although both extracts hold it, joined to the
// other roads at identical coordinates, and driven at the urban limits of
// a motorway and a trunk road (90 and 70 km/h) where their data gives none.
TEST_F(FranceMapSmall, NationalRoadsJoinTheStreetsOnce)
{
    LoadedRoads roads(&france);
    std::set<std::pair<float, float>> numberedEnds, otherEnds;
    std::set<std::vector<float>> shapes;
    size_t doubled = 0;
    for (const auto& [number, kmh] : {std::pair<const char*, float>{"A13", 90}, {"N118", 70}}) {
        const int id = PoolRow(&france, kStreetNameLayer, number);
        ASSERT_GT(id, 0) << number;
        size_t found = 0;
        for (const RoadSegment* seg : roads.segments) {
            bool numbered = false;
            for (int i = 0; i < seg->nameCount; ++i)
                numbered = numbered || (seg->names[i].IsRoadNumber() && seg->names[i].nameId == id);
            const int n = seg->pointCount;
            auto& ends = numbered ? numberedEnds : otherEnds;
            ends.insert({seg->X()[0], seg->Y()[0]});
            ends.insert({seg->X()[n - 1], seg->Y()[n - 1]});
            if (!numbered)
                continue;
            ++found;
            EXPECT_GE(seg->SpeedByClass() * 3.6f, kmh - 1) << number;
            std::vector<float> shape(seg->X(), seg->X() + 2 * n);
            doubled += !shapes.insert(shape).second;
        }
        EXPECT_GT(found, 3u) << number;
    }
    EXPECT_EQ(doubled, 0u);
    size_t joins = 0;
    for (const auto& end : numberedEnds)
        joins += otherEnds.count(end);
    EXPECT_GE(joins, 4u);
}

TEST_F(FranceMapSmall, MonacoSegmentsHoldTheNumbersOfTheirAddresses)
{
    std::vector<AddressPoint> addresses;
    AddressReadStats stats;
    ASSERT_TRUE(ReadOsmAddresses((tvtest::SharedDataDir() / "addresses/monaco-osm-addresses.csv").string(), "Monaco",
                                 addresses, stats));
    CMapCountry monaco;
    monaco.Open((map->str() + "/Pays/Monaco/").c_str(), 1);
    // The segments of street scale (the wider scales' copies carry no numbers).
    LoadedRoads roads(&monaco);
    size_t held = 0;
    std::vector<double> off;
    for (const AddressPoint& a : addresses) {
        const RoadSegment* nearest = nullptr;
        double best = 40;
        for (const RoadSegment* seg : roads.segments)
            if (const double d = MetresToSegment(float(a.lon), float(a.lat), seg); d < best) {
                best = d;
                nearest = seg;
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

