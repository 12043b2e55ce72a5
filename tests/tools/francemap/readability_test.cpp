// The demo map reads well at every scale: its style sheets (one group for
// every place label, areas of several rings named and outlined, the chief
// towns in the statistics formats, detailed water below Natural Earth's
// scales), the OpenStreetMap water and coast, and the communes' own names.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "tools/francemap/CommuneNames.h"
#include "tools/francemap/SeaTiles.h"
#include "tools/francemap/StyleSheets.h"
#include "tools/francemap/WaterLayers.h"
#include "tools/geoimport/JsonImport.h"

namespace fm = francemap;
using geoimport::Box;
using geoimport::Path;
using geoimport::Point;

namespace {

struct LoadedSheet {
    std::string file;
    CMapFormat format;
};

std::vector<std::unique_ptr<LoadedSheet>> LoadSheets()
{
    std::vector<std::unique_ptr<LoadedSheet>> sheets;
    for (const auto& [file, text] : fm::BuildStyleSheets()) {
        auto s = std::make_unique<LoadedSheet>();
        s->file = file;
        EXPECT_TRUE(s->format.LoadText("Format/" + file, text)) << file;
        sheets.push_back(std::move(s));
    }
    return sheets;
}

bool Draws(const CLayerStyle& s, int kind) { return s.enabled[kind] != 0; }

} // namespace

TEST(DemoMapSheets, EveryPlaceLabelOfAFormatSharesOneGroup)
{
    for (const auto& sheet : LoadSheets()) {
        std::set<int32_t> groups;
        std::set<int> labelled;
        for (int i = 0; i < sheet->format.GetStyleCount(); ++i) {
            const CLayerStyle* s = sheet->format.GetStyle(i);
            if (s && Draws(*s, kStyleLabel)) {
                groups.insert(s->labelGroup);
                labelled.insert(s->layerId);
            }
        }
        EXPECT_EQ(groups.size(), 1u) << sheet->file;
        EXPECT_NE(*groups.begin(), 0) << sheet->file << ": group 0 never refuses an overlap";
        // Régions, départements (or the statistic's areas), localities.
        for (int layer : {32, 91})
            EXPECT_TRUE(labelled.count(layer)) << sheet->file << " layer " << layer;
    }
}

// The engine draws an area of several rings (an island, a hole) through its
// surface: an area style with outlines or labels but no surface would leave
// Bretagne, Normandie or Corse without outline or name.
TEST(DemoMapSheets, AreasWithOutlinesOrNamesDrawTheirSurfaceAtTheSameScales)
{
    for (const auto& sheet : LoadSheets())
        for (int i = 0; i < sheet->format.GetStyleCount(); ++i) {
            const CLayerStyle* s = sheet->format.GetStyle(i);
            if (!s || s->layerId < 31 || s->layerId > 34)
                continue;
            const std::string what = sheet->file + " layer " + std::to_string(s->layerId);
            for (int kind : {kStyleContour, kStyleLabel}) {
                if (!Draws(*s, kind))
                    continue;
                ASSERT_TRUE(Draws(*s, kStyleSurface)) << what;
                const float surfaceMax = s->ranges[kStyleSurface].maximum, max = s->ranges[kind].maximum;
                EXPECT_TRUE(surfaceMax == 0 || (max != 0 && max <= surfaceMax)) << what << " kind " << kind;
                EXPECT_LE(s->ranges[kStyleSurface].minimum, s->ranges[kind].minimum) << what << " kind " << kind;
            }
            // Outline-only areas stay unseen.
            if (s->layerId != 31 && s->surface.colour.a != 0) {
                EXPECT_EQ(s->surface.colour.a, 255) << what;
            }
        }
}

TEST(DemoMapSheets, StatisticsFormatsNameTheChiefTownsAsTheGeneralMapDoes)
{
    auto sheets = LoadSheets();
    const CMapFormat& general = sheets[0]->format;
    for (size_t i = 2; i < sheets.size(); ++i) {
        const CMapFormat& stat = sheets[i]->format;
        for (int type : {1, 2}) {
            const CLayerStyle* town = stat.FindStyle(91, type);
            const CLayerStyle* same = general.FindStyle(91, type);
            ASSERT_NE(town, nullptr) << sheets[i]->file << " class " << type;
            ASSERT_NE(same, nullptr);
            EXPECT_TRUE(Draws(*town, kStyleLabel) && Draws(*town, kStylePoint)) << sheets[i]->file;
            EXPECT_EQ(town->ranges[kStyleLabel], same->ranges[kStyleLabel]) << sheets[i]->file;
        }
        // The smaller towns stay off the colours.
        EXPECT_EQ(stat.FindStyle(91, 3), nullptr) << sheets[i]->file;
        uint8_t visible = 0;
        stat.GetStyleVisible(91, 0, visible);
        EXPECT_EQ(visible, 1) << sheets[i]->file;
    }
}

TEST(DemoMapSheets, DetailedWaterTakesOverWhereNaturalEarthStops)
{
    auto sheets = LoadSheets();
    for (size_t i = 0; i < 2; ++i) {
        const CMapFormat& f = sheets[i]->format;
        const CLayerStyle* river = f.FindStyle(42, 2);
        const CLayerStyle* osmRiver = f.FindStyle(fm::kWaterLayer, fm::kWaterRiver);
        const CLayerStyle* bed = f.FindStyle(fm::kWaterLayer, fm::kWaterSurface);
        const CLayerStyle* land = f.FindStyle(fm::kWaterLayer, fm::kWaterLand);
        const CLayerStyle* sea = f.FindStyle(fm::kWaterLayer, fm::kWaterSea);
        const CLayerStyle* france = f.FindStyle(31, 0);
        ASSERT_TRUE(river && osmRiver && bed && land && sea && france) << sheets[i]->file;
        EXPECT_EQ(river->ranges[kStyleLine].minimum, fm::kWaterDetailMaxScale);
        EXPECT_EQ(osmRiver->ranges[kStyleLine].maximum, fm::kWaterDetailMaxScale);
        EXPECT_EQ(bed->ranges[kStyleSurface].maximum, fm::kWaterDetailMaxScale);
        // The coast's land covers the coarse sea, its sea the coarse land,
        // both under the roads and over the country's fill.
        EXPECT_GT(land->depths[kStyleSurface], france->depths[kStyleSurface]);
        EXPECT_GT(sea->depths[kStyleSurface], land->depths[kStyleSurface]);
        EXPECT_EQ(sea->surface.colour, f.FindStyle(41, 0)->surface.colour);
        EXPECT_EQ(land->surface.colour, france->surface.colour);
        // The coarse coast outline is not drawn over the detailed one.
        EXPECT_EQ(france->ranges[kStyleContour].minimum, fm::kWaterDetailMaxScale);
    }
}

TEST(DemoMapSheets, WaterAroundFranceLiesOverTheAreasAndTheirLinesUnderTheRoads)
{
    for (const auto& sheet : LoadSheets()) {
        const CMapFormat& f = sheet->format;
        const CLayerStyle* water = f.FindStyle(fm::kSeaLayer, fm::kSeaWater);
        const CLayerStyle* ground = f.FindStyle(41, fm::kBackgroundLand);
        const CLayerStyle* sea = f.FindStyle(41, fm::kBackgroundSea);
        const CLayerStyle* neighbours = f.FindStyle(40, 0);
        ASSERT_TRUE(water && ground && sea && neighbours) << sheet->file;
        // In every sheet, the statistics' too: without the water the ground
        // would be land to the horizon.
        EXPECT_TRUE(Draws(*water, kStyleSurface)) << sheet->file;
        EXPECT_EQ(water->surface.colour, sea->surface.colour) << sheet->file;
        EXPECT_EQ(ground->surface.colour, neighbours->surface.colour) << sheet->file;
        EXPECT_LT(ground->depths[kStyleSurface], neighbours->depths[kStyleSurface]) << sheet->file;
        for (int i = 0; i < f.GetStyleCount(); ++i) {
            const CLayerStyle* s = f.GetStyle(i);
            // The water itself: the tiles, the large lakes, the water areas of France.
            if (!s || s->layerId == fm::kSeaLayer || (s->layerId == 42 && s->classIndex >= 3) ||
                (s->layerId == fm::kWaterLayer && (s->classIndex == fm::kWaterLake || s->classIndex == fm::kWaterBay)))
                continue;
            // Every area and boundary line lies under the water, every road over it.
            const bool road = s->layerId >= 201 && s->layerId <= 205;
            for (int kind : {kStyleSurface, kStyleContour})
                if (Draws(*s, kind) && !road)
                    EXPECT_LT(s->depths[kind], water->depths[kStyleSurface]) << sheet->file << " " << s->name;
            if (road && Draws(*s, kStyleRoad))
                EXPECT_GT(s->depths[kStyleRoad], water->depths[kStyleSurface]) << sheet->file << " " << s->name;
        }
    }
}

TEST(DemoMapWater, LinesAndSurfacesTakeTheirClassAndName)
{
    geoimport::FeatureCollection fc;
    size_t bad = 0;
    geoimport::ParseGeoJsonSeq(
        R"({"type":"Feature","properties":{"class":"river","name":"La Seine"},"geometry":{"type":"LineString","coordinates":[[2.29,48.86],[2.30,48.85]]}}
{"type":"Feature","properties":{"class":"canal","name":"Canal Saint-Martin"},"geometry":{"type":"LineString","coordinates":[[2.36,48.87],[2.37,48.88]]}}
{"type":"Feature","properties":{"class":"stream","name":"Ru"},"geometry":{"type":"LineString","coordinates":[[2.1,48.1],[2.2,48.2]]}}
{"type":"Feature","properties":{"class":"river","name":"La Marque"},"geometry":{"type":"LineString","coordinates":[[2.1,48.7],[2.2,48.8]]}}
{"type":"Feature","properties":{"class":"river","name":"La Loire"},"geometry":{"type":"LineString","coordinates":[[0.6,47.3],[0.7,47.4]]}}
{"type":"Feature","properties":{"class":"lake","name":"Lac Daumesnil"},"geometry":{"type":"Polygon","coordinates":[[[2.40,48.83],[2.41,48.83],[2.41,48.84],[2.40,48.83]]]}}
{"type":"Feature","properties":{"class":"ocean","name":""},"geometry":{"type":"Polygon","coordinates":[[[7.2,43.6],[7.3,43.6],[7.3,43.65],[7.2,43.6]]]}}
)",
        fc, &bad);
    EXPECT_EQ(bad, 0u);
    const auto lines = fm::WaterLineObjects(fc);
    ASSERT_EQ(lines.size(), 4u) << "a stream is no river";
    // The big rivers take the class of their beds' width.
    EXPECT_EQ(lines[0].classIndex, fm::kWaterRiver150);
    EXPECT_EQ(lines[0].label, "La Seine");
    EXPECT_EQ(lines[1].classIndex, fm::kWaterCanal);
    EXPECT_EQ(lines[2].classIndex, fm::kWaterRiver);
    EXPECT_EQ(lines[3].classIndex, fm::kWaterRiver250);
    const auto areas = fm::WaterAreaObjects(fc);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].classIndex, fm::kWaterSurface);
    EXPECT_EQ(areas[0].label, "Lac Daumesnil");
    EXPECT_EQ(areas[1].classIndex, fm::kWaterSea);
}

TEST(DemoMapWater, CoveredWaterIsNotOpenWater)
{
    geoimport::FeatureCollection fc;
    geoimport::ParseGeoJsonSeq(
        R"({"type":"Feature","properties":{"class":"canal","name":"Canal Saint-Martin","brunnel":"tunnel"},"geometry":{"type":"LineString","coordinates":[[2.3686,48.852],[2.3700,48.860],[2.3672,48.869]]}}
{"type":"Feature","properties":{"class":"canal","name":"Canal Saint-Martin","brunnel":""},"geometry":{"type":"LineString","coordinates":[[2.3672,48.869],[2.3660,48.875]]}}
{"type":"Feature","properties":{"class":"river","name":"La Seine","brunnel":"tunnel"},"geometry":{"type":"LineString","coordinates":[[2.3400,48.8550],[2.3402,48.8551]]}}
)",
        fc);
    const auto lines = fm::WaterLineObjects(fc);
    ASSERT_EQ(lines.size(), 1u) << "the covered stretch is left out";
    EXPECT_EQ(lines[0].lines[0].front().y, 48.869);
    // The vault over the canal, kept as a water area, and the Seine's bed
    // that a short culvert meets: only the vault goes.
    fm::MapObject vault, seine;
    vault.polygons.push_back({{{{2.3680, 48.851}, {2.3710, 48.851}, {2.3710, 48.870}, {2.3660, 48.870}, {2.3680, 48.851}}}});
    seine.polygons.push_back({{{{2.33, 48.85}, {2.35, 48.85}, {2.35, 48.86}, {2.33, 48.86}, {2.33, 48.85}}}});
    std::vector<fm::MapObject> areas = {vault, seine};
    fm::DropCoveredAreas(areas, fm::CoveredWaterLines(fc));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].polygons[0].rings[0][0].x, 2.33);
}

// One body of water, one colour: the sea's for the sea and the water joined
// to it, the lakes' for the rest. The Gironde's estuary ended in a straight
// seam across the Dordogne's and the Garonne's beds; the lagoons of a lake
// (its natural bays, class ocean) are the lake's.
TEST(DemoMapWater, AWaterAreaTakesTheColourOfTheBodyOfWaterItBelongsTo)
{
    geoimport::FeatureCollection fc;
    geoimport::ParseGeoJsonSeq(
        R"({"type":"Feature","properties":{"class":"ocean","name":"Estuaire"},"geometry":{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,1],[0,0]]]}}
{"type":"Feature","properties":{"class":"lake","name":"Lit du fleuve"},"geometry":{"type":"Polygon","coordinates":[[[0.9,0.4],[3,0.4],[3,0.6],[0.9,0.6],[0.9,0.4]]]}}
{"type":"Feature","properties":{"class":"lake","name":"Bras mort"},"geometry":{"type":"Polygon","coordinates":[[[3,0.4],[3.5,0.4],[3.5,0.6],[3,0.6],[3,0.4]]]}}
{"type":"Feature","properties":{"class":"lake","name":"Gravi\u00e8re"},"geometry":{"type":"Polygon","coordinates":[[[4,0],[5,0],[5,1],[4,1],[4,0]]]}}
{"type":"Feature","properties":{"class":"lake","name":"Lac"},"geometry":{"type":"Polygon","coordinates":[[[10,0],[11,0],[11,1],[10,1],[10,0]]]}}
{"type":"Feature","properties":{"class":"lake","name":"Lagune dont le milieu est terre"},"geometry":{"type":"Polygon","coordinates":[[[20,0],[21,0],[21,1],[20,1],[20,0]]]}}
{"type":"Feature","properties":{"class":"ocean","name":"Baie d'un lac"},"geometry":{"type":"Polygon","coordinates":[[[30,0],[31,0],[31,1],[30,1],[30,0]]]}}
)",
        fc);
    // The sea: west of the estuary, and along the lagoon's west side.
    const auto sea = [](const Point& p) { return p.x < 0.3 || (p.x >= 20 && p.x < 20.2); };
    size_t joined = 0;
    const auto areas = fm::NationalWaterObjects(fc, sea, &joined);
    struct Case {
        const char* what;
        uint8_t classIndex;
    } cases[] = {
        {"an estuary that meets the sea", fm::kWaterBay},
        {"a river's bed that opens into it", fm::kWaterBay},
        {"a side arm touching that bed", fm::kWaterBay},
        {"a gravel pit apart", fm::kWaterLake},
        {"a lake", fm::kWaterLake},
        {"a lagoon whose outline lies partly in the sea", fm::kWaterBay},
        {"a bay of a lake, away from the sea", fm::kWaterLake},
    };
    ASSERT_EQ(areas.size(), std::size(cases));
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_EQ(areas[i].classIndex, cases[i].classIndex) << cases[i].what;
    EXPECT_EQ(joined, 2u);
}

// A lake of the land polygons is drawn in the colour of the water areas
// over it, by the points of their outlines: the land polygons close the ria of \xC9tel at its
// mouth, and its lake was in the lakes' colour under the ria's water of the
// sea's. The ponds on an island of a lake count for it.
TEST(DemoMapWater, ALakeOfTheLandTakesTheColourOfTheWaterOverIt)
{
    // Squares with a point in the middle of each side too.
    auto square = [](double x0, double y0, double x1, double y1) {
        const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
        return Path{{x0, y0}, {xm, y0}, {x1, y0}, {x1, ym}, {x1, y1}, {xm, y1}, {x0, y1}, {x0, ym}, {x0, y0}};
    };
    auto coarse = [](double x0, double y0, double x1, double y1) {
        return Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    };
    auto object = [](std::vector<Path> rings, uint8_t classIndex) {
        fm::MapObject o;
        o.polygons.push_back({std::move(rings)});
        o.classIndex = classIndex;
        return o;
    };
    const std::vector<fm::MapObject> lakes = {
        object({square(0, 0, 10, 10)}, fm::kSeaLake),                        // a ria
        object({square(20, 0, 30, 10), square(21, 1, 29, 9)}, fm::kSeaLake), // salt pans round an island
        object({square(40, 0, 50, 10)}, fm::kSeaLake),                       // a lake without areas
    };
    const std::vector<fm::MapObject> areas = {
        object({square(1, 1, 9, 5)}, fm::kWaterBay),  // the ria's arms, of the sea
        object({coarse(1, 6, 3, 8)}, fm::kWaterLake), // a pond beside them
        object({coarse(20.2, 4, 20.8, 5)}, fm::kWaterBay), // a channel of the sea in the pans
        object({square(22, 2, 28, 8)}, fm::kWaterLake), // the pans' ponds, on the island
        object({square(60, 0, 70, 10)}, fm::kWaterBay), // the sea, apart
    };
    const std::vector<bool> sea = {true, false, true, false, true};
    const std::vector<fm::MapObject> ofTheSea = fm::LakesOfTheSea(lakes, areas, sea);
    ASSERT_EQ(ofTheSea.size(), 1u);
    EXPECT_EQ(ofTheSea[0].polygons[0].rings, lakes[0].polygons[0].rings);
    EXPECT_EQ(ofTheSea[0].classIndex, fm::kWaterBay);
}

// The big rivers are drawn in the colour of the water they run in: the
// piece in the estuary's colour apart from the piece upstream.
TEST(DemoMapWater, ABigRiverTakesTheColourOfTheWaterItRunsIn)
{
    fm::MapObject river, stream;
    river.classIndex = fm::kWaterRiver250;
    river.label = "La Garonne";
    river.lines = {{{3, 0.5}, {2, 0.5}, {1, 0.5}, {0.5, 0.5}}};
    stream.classIndex = fm::kWaterRiver;
    stream.lines = {{{0.2, 0.2}, {0.4, 0.2}}};
    std::vector<fm::MapObject> objects = {river, stream};
    fm::RiversInTheSea(objects, [](const Point& p) { return p.x < 1.6; });
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].classIndex, fm::kWaterRiver250);
    EXPECT_EQ(objects[0].lines, (std::vector<Path>{{{3, 0.5}, {2, 0.5}}}));
    EXPECT_EQ(objects[1].classIndex, fm::kWaterRiver) << "a small river keeps its line's colour";
    EXPECT_EQ(objects[2].classIndex, fm::kWaterRiver250Sea);
    EXPECT_EQ(objects[2].lines, (std::vector<Path>{{{2, 0.5}, {1, 0.5}, {0.5, 0.5}}}));
    EXPECT_EQ(objects[2].label, "La Garonne");
}

TEST(DemoMapWater, CoastlineWaysJoinEndToEnd)
{
    // Three ways of one coast given out of order, and an island.
    const Path a{{0, 0}, {1, 0}}, b{{1, 0}, {2, 1}}, c{{2, 1}, {3, 1}};
    const Path island{{5, 5}, {6, 5}, {6, 6}, {5, 5}};
    const auto chains = fm::JoinCoastline({c, island, a, b, Path{{9, 9}}});
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0], (Path{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(chains[1], island);
}

TEST(DemoMapWater, CoastSplitsTheBoxIntoLandOnTheLeftAndSea)
{
    const Box box{0, 0, 10, 10};
    struct Case {
        const char* name;
        Path coast;
        Point landPoint, seaPoint;
    } cases[] = {
        // West to east: land to the north.
        {"straight", {{-1, 5}, {4, 5}, {6, 4}, {11, 5}}, {5, 8}, {5, 2}},
        // East to west: land to the south; the coast leaves the box through
        // its top and runs along it outside.
        {"reversed, out and in", {{12, 6}, {7, 6}, {5, 12}, {3, 6}, {-2, 6}}, {1, 3}, {1, 9}},
        // Round a corner: the sea is the bottom-right bay.
        {"corner", {{4, -1}, {4, 4}, {11, 4}}, {2, 8}, {8, 2}},
    };
    for (const Case& c : cases) {
        fm::MapObject land, sea;
        ASSERT_TRUE(fm::CoastAreas(c.coast, box, land, sea)) << c.name;
        ASSERT_EQ(land.polygons.size(), 1u);
        ASSERT_EQ(sea.polygons.size(), 1u);
        const Path& l = land.polygons[0].rings[0];
        const Path& s = sea.polygons[0].rings[0];
        EXPECT_EQ(land.classIndex, fm::kWaterLand);
        EXPECT_EQ(sea.classIndex, fm::kWaterSea);
        EXPECT_TRUE(geoimport::RingContains(l, c.landPoint)) << c.name;
        EXPECT_FALSE(geoimport::RingContains(l, c.seaPoint)) << c.name;
        EXPECT_TRUE(geoimport::RingContains(s, c.seaPoint)) << c.name;
        EXPECT_FALSE(geoimport::RingContains(s, c.landPoint)) << c.name;
        // Together they cover the box once.
        EXPECT_NEAR(std::fabs(geoimport::SignedArea(l)) + std::fabs(geoimport::SignedArea(s)), 100, 1e-9) << c.name;
    }
}

TEST(DemoMapWater, CoastEndingInsideTheBoxIsRefusedAndAnIslandIsLand)
{
    fm::MapObject land, sea;
    EXPECT_FALSE(fm::CoastAreas({{-1, 5}, {5, 5}}, Box{0, 0, 10, 10}, land, sea));
    const Path island{{2, 2}, {3, 2}, {3, 3}, {2, 2}};
    ASSERT_TRUE(fm::CoastAreas(island, Box{0, 0, 10, 10}, land, sea));
    ASSERT_EQ(land.polygons.size(), 1u);
    EXPECT_EQ(land.polygons[0].rings[0], island);
    EXPECT_TRUE(sea.polygons.empty());
}

TEST(DemoMapCommunes, OutlinesTakeTheOfficialNameWithItsArticle)
{
    const auto list = nlohmann::json::parse(R"json([
        {"code":"78650","nom":"Le Vésinet","type":"commune-actuelle"},
        {"code":"93045","nom":"Les Lilas","type":"commune-actuelle"},
        {"code":"49001","nom":"Les Ponts-de-Cé (ancienne)","type":"commune-deleguee"},
        {"code":"49001","nom":"Les Ponts-de-Cé","type":"commune-actuelle"},
        {"code":"14001","nom":"Saint-Ancien","type":"commune-deleguee"},
        {"code":"99999","type":"commune-actuelle"}, 12, {"nom":"Sans code"}])json");
    const auto names = fm::OfficialCommuneNames(list);
    EXPECT_EQ(names.at("49001"), "Les Ponts-de-Cé") << "the current commune wins";
    EXPECT_EQ(names.at("14001"), "Saint-Ancien");
    EXPECT_FALSE(names.count("99999"));

    geoimport::FeatureCollection outlines;
    for (const auto& [code, name] : {std::pair{"78650", "Vésinet"}, {"93045", "Lilas"}, {"75056", "Paris"}}) {
        geoimport::Feature f;
        f.properties = {{"code", code}, {"nom", name}};
        outlines.features.push_back(f);
    }
    fm::UseOfficialNames(outlines, names);
    EXPECT_EQ(outlines.features[0].Get("nom"), "Le Vésinet");
    EXPECT_EQ(outlines.features[1].Get("nom"), "Les Lilas");
    EXPECT_EQ(outlines.features[2].Get("nom"), "Paris") << "a code the list lacks keeps its name";
    EXPECT_TRUE(fm::OfficialCommuneNames(nlohmann::json::object()).empty());
}
