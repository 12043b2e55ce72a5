/*
 * Writes the geocoder's test map folders from in-memory descriptions. Each country writer lists
 * its town units, turns rectangles into area layers and segments into a boundary layer, and turns
 * street descriptions into road layers before handing everything to WriteCountry. AddRoads fills a
 * StreetPools shared with its caller, so names the caller puts in the pools beforehand, such as
 * the motorway's extra names, land in the same pool layers. AddRoads writes those pool layers only
 * after all roads. WriteCountry runs the town-table step first, then encodes every layer as a
 * package member and writes the country with its aliases.
 */
#include "tests/support/GeoTestMap.h"

#include <algorithm>
#include <map>
#include <vector>

#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TownSources.h"
#include "tools/francemap/TownTables.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

namespace geotest {

namespace {

using francemap::TownUnit;
using mapbuilder::LayerSpec;
using mapbuilder::RoadSpec;
using mapbuilder::ShapeSpec;

// kTypeThenName and kJoined are the flags of a street's own name; kRoadNumber and kExit appear
// only in the extra names of the two motorway segments.
constexpr uint16_t kTypeThenName = 1, kJoined = 2, kRoadNumber = 0x4002, kExit = 0x40;
// Every road gets these flags; AddRoads adds RoadFlag::Motorway only for layer 201.
constexpr uint32_t kCarFlags = RoadFlag::Cars | RoadFlag::Buses | RoadFlag::Taxis | RoadFlag::Trucks | RoadFlag::Paved;

// Two opposite corners in degrees; BoundaryLayer instead reads it as a segment from (x0, y0) to
// (x1, y1).
struct Box {
    float x0, y0, x1, y1;
};

// The outline goes (x0,y0), (x1,y0), (x1,y1), (x0,y1) without repeating the first point, e.g.
// Dijon's box gives 5.00/47.30, 5.04/47.30, 5.04/47.34, 5.00/47.34.
ShapeSpec Rectangle(const Box& b)
{
    return ShapeSpec::Polyline(ShapeType::FillExtent, {b.x0, b.x1, b.x1, b.x0}, {b.y0, b.y0, b.y1, b.y1});
}

// One unit with one or more rectangles; Grandville has two, a tall one and a small one.
struct Area {
    int32_t id;
    std::vector<Box> boxes;
};

// An area layer (1-5): unit ids ascending, their shapes.
LayerSpec AreaLayer(int id, std::vector<Area> areas)
{
    // Sorting whole Area values keeps each id paired with its boxes, so row i of the id column and
    // row i of the shape column describe the same unit; the vector is a copy, so the caller's
    // order is untouched.
    std::sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) { return a.id < b.id; });
    std::vector<int32_t> ids;
    std::vector<std::vector<ShapeSpec>> sets;
    for (const Area& a : areas) {
        ids.push_back(a.id);
        std::vector<ShapeSpec> shapes;
        for (const Box& b : a.boxes)
            shapes.push_back(Rectangle(b));
        sets.push_back(shapes);
    }
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(ids.size());
    // Column 0 holds the ids and column 1 the shape sets, hence shapeColumn = 1.
    cell.columns = {mapbuilder::I32Column(ids), mapbuilder::ShapeColumn(sets)};
    cell.shapeColumn = 1;
    return francemap::OneCellLayer(id, "Zones " + std::to_string(id), std::move(cell));
}

// The boundary layer (17): one shape set per row.
LayerSpec BoundaryLayer(const std::vector<Box>& boxes)
{
    // Each entry becomes a one-segment line; in WriteFrance both run along the bottom edges of
    // Dijon's box (5.00 to 5.04 at 47.30) and Villeneuve (21)'s box (5.10 to 5.12 at 47.30).
    std::vector<std::vector<ShapeSpec>> sets;
    for (const Box& b : boxes)
        sets.push_back({ShapeSpec::Polyline(ShapeType::Line, {b.x0, b.x1}, {b.y0, b.y1})});
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(sets.size());
    cell.columns = {mapbuilder::ShapeColumn(sets)};
    // The shapes are the only column here.
    cell.shapeColumn = 0;
    return francemap::OneCellLayer(17, "Limites", std::move(cell));
}

// layer is the road layer id (201 makes the road a motorway); an empty name gives the road no own
// name, and range bounds left out stay 0.
struct StreetSpec {
    int layer;
    Street at;
    int32_t unit;
    std::string type, name;
    uint16_t flags;
    uint16_t r1a = 0, r1b = 0, r2a = 0, r2b = 0;
    std::vector<RoadNameRef> extraNames = {};
};

// The road layers and word pools of a country; segments are filed in a grid
// of 0.05-degree cells by their first point.
void AddRoads(const std::vector<StreetSpec>& streets, const Box& extent, std::vector<LayerSpec>& layers,
              francemap::StreetPools& pools, float cellWidth = 0.05f, float cellHeight = 0.05f)
{
    // A std::map, so the road layers are pushed in ascending id order (201, 203, 204, 205 for
    // France) whatever the order of the streets.
    std::map<int, std::vector<RoadSpec>> byLayer;
    // Road ids are unique within one country, counted from 1 in the order of the streets list.
    int32_t nextId = 1;
    for (const StreetSpec& s : streets) {
        RoadSpec r;
        r.id = nextId++;
        r.classByte = 0x30;
        r.direction = 0x32;
        // Open both ways, as a route end may be placed on them (heading sectors 0).
        r.startByte = r.endByte = 1;
        r.flags = kCarFlags | (s.layer == 201 ? RoadFlag::Motorway : 0);
        r.firstRangeStart = s.r1a;
        r.firstRangeEnd = s.r1b;
        r.secondRangeStart = s.r2a;
        r.secondRangeEnd = s.r2b;
        // A street lies in a single unit on both sides.
        r.leftUnit = r.rightUnit = s.unit;
        // The same length for every segment, whatever its points.
        r.length = 500;
        // Only a non-empty name is looked up in the pools; the A 38 segments carry only their
        // extra names.
        if (!s.name.empty())
            r.names.push_back(RoadNameRef{pools.Name(s.name), pools.TypeWord(s.type), s.flags});
        // Extra names follow the own name, so the own name, when there is one, is always first.
        for (RoadNameRef ref : s.extraNames)
            r.names.push_back(ref);
        // Each road is one segment between the street's two points.
        r.x = {s.at.x0, s.at.x1};
        r.y = {s.at.y0, s.at.y1};
        byLayer[s.layer].push_back(std::move(r));
    }
    for (auto& [id, roads] : byLayer) {
        mapbuilder::BlockSpec block;
        block.xmin = extent.x0;
        block.ymin = extent.y0;
        block.xmax = extent.x1;
        block.ymax = extent.y1;
        // Truncated cell counts, at least 1 when the extent is narrower than one cell; for the
        // dense map, 2.0 / 0.03 truncates to 66 columns.
        block.cols = std::max(1, static_cast<int>((extent.x1 - extent.x0) / cellWidth));
        block.rows = std::max(1, static_cast<int>((extent.y1 - extent.y0) / cellHeight));
        block.margin = 100;
        mapbuilder::PutRoadsInCells(block, std::move(roads));
        // One block per road layer, covering the whole extent.
        layers.push_back(LayerSpec{id, "Routes " + std::to_string(id), {std::move(block)}});
    }
    // Pushed after every road so the pools already hold all names and type words; the same
    // type-word pool is written to two layers.
    layers.push_back(francemap::BuildPoolLayer(francemap::kStreetNameLayer, "Noms de rues", pools.Names()));
    layers.push_back(francemap::BuildPoolLayer(francemap::kTypeWordLayer, "Types de voies", pools.Types()));
    layers.push_back(francemap::BuildPoolLayer(francemap::kRoadBookTypeLayer, "Types de voies", pools.Types()));
}

// Precondition: aliases is not empty, as its first entry becomes the country's name and title.
bool WriteCountry(const std::string& folder, const std::vector<std::string>& aliases, std::vector<TownUnit> units,
                  std::vector<LayerSpec> layers)
{
    // The town tables are built before any layer is encoded; on failure nothing is written.
    if (!francemap::BuildTownTables(std::move(units), layers))
        return false;
    std::vector<mapbuilder::PackageMember> members;
    for (const LayerSpec& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = aliases[0];
    info.title = aliases[0];
    info.version = "1.0";
    info.aliases = aliases;
    return mapbuilder::WriteCountry(folder, info, members);
}

bool WriteFrance(const std::string& folder)
{
    // Fields: id, parent (-1 for the country), a level equal to the area layer that holds the
    // unit's outline, name, post codes; Chenove, Marsannay and Perrigny share 21300.
    const std::vector<TownUnit> units = {
        {kFrance, -1, 1, "France", {}},
        {kBourgogne, kFrance, 2, "Bourgogne", {}},
        {kCoteDOr, kBourgogne, 3, "C\xF4te-d'Or", {}},
        {kSaoneEtLoire, kBourgogne, 3, "Sa\xF4ne-et-Loire", {}},
        {kVilleneuve21, kCoteDOr, 4, "Villeneuve", {"21100"}},
        {kChenove, kCoteDOr, 4, "Chenove", {"21300"}},
        {kMarsannay, kCoteDOr, 4, "Marsannay", {"21300"}},
        {kPerrigny, kCoteDOr, 4, "Perrigny", {"21300"}},
        {kDijon, kCoteDOr, 4, "Dijon", {"21000"}},
        {kDijonAgglomeration, kDijon, 5, "Dijon", {}},
        {kFontaine, kDijon, 5, "Fontaine", {}},
        {kSaintApollinaire, kCoteDOr, 4, "Saint-Apollinaire", {"21850"}},
        {kGrandville, kCoteDOr, 4, "Grandville", {"21500"}},
        {kVilleneuve71, kSaoneEtLoire, 4, "Villeneuve", {"71200"}},
    };
    std::vector<LayerSpec> layers;
    layers.push_back(AreaLayer(1, {{kFrance, {{4.0f, 46.0f, 6.0f, 48.0f}}}}));
    // The region's box encloses both département boxes, which in turn enclose their towns.
    layers.push_back(AreaLayer(2, {{kBourgogne, {{4.5f, 46.5f, 5.6f, 47.6f}}}}));
    layers.push_back(AreaLayer(3, {{kCoteDOr, {{4.9f, 47.0f, 5.6f, 47.6f}}},
                                   {kSaoneEtLoire, {{4.5f, 46.5f, 5.0f, 46.9f}}}}));
    // Chenove, Marsannay and Perrigny sit side by side at 47.26-47.28, each 0.02 wide with 0.01
    // gaps.
    layers.push_back(AreaLayer(4, {{kVilleneuve21, {{5.10f, 47.30f, 5.12f, 47.32f}}},
                                   {kChenove, {{5.00f, 47.26f, 5.02f, 47.28f}}},
                                   {kMarsannay, {{5.03f, 47.26f, 5.05f, 47.28f}}},
                                   {kPerrigny, {{5.06f, 47.26f, 5.08f, 47.28f}}},
                                   {kDijon, {{5.00f, 47.30f, 5.04f, 47.34f}}},
                                   {kSaintApollinaire, {{5.08f, 47.33f, 5.10f, 47.35f}}},
                                   // A tall box first: the search skips it and takes the small one.
                                   {kGrandville, {{5.20f, 47.00f, 5.50f, 48.00f}, {5.20f, 47.30f, 5.22f, 47.32f}}},
                                   {kVilleneuve71, {{4.80f, 46.70f, 4.82f, 46.72f}}}}));
    // Both level-5 units lie inside Dijon's box 5.00-5.04 x 47.30-47.34.
    layers.push_back(AreaLayer(5, {{kDijonAgglomeration, {{5.02f, 47.30f, 5.04f, 47.32f}}},
                                   {kFontaine, {{5.00f, 47.33f, 5.01f, 47.34f}}}}));
    layers.push_back(BoundaryLayer({{5.00f, 47.30f, 5.04f, 47.30f}, {5.10f, 47.30f, 5.12f, 47.30f}}));

    // Created before the streets list because the motorway's extra names are put into it there.
    francemap::StreetPools pools;
    // Each row gives the road layer, points, unit, type word, name, flags and the two ranges;
    // Liberté's second segment goes on from 23/22 where the first ended at 21/20.
    const std::vector<StreetSpec> streets = {
        {205, kLiberteA, kDijon, "Rue", "de la Libert\xE9", kTypeThenName, 1, 21, 2, 20},
        {205, kLiberteB, kDijon, "Rue", "de la Libert\xE9", kTypeThenName, 23, 41, 22, 40},
        {204, kFoch, kFontaine, "Avenue", "Foch", kTypeThenName, 1, 9, 2, 10},
        {203, kCarnot, kDijon, "Boulevard", "Carnot", kTypeThenName},
        {205, kRameau, kDijon, "Rue", "Rameau", kTypeThenName, 0, 8, 0, 0},
        {205, kMonge, kDijonAgglomeration, "Rue", "Monge", kTypeThenName, 1, 11, 2, 12},
        {205, kDarcy, kDijon, "Place", "Darcy", kTypeThenName},
        {205, kGare71, kVilleneuve71, "Rue", "de la Gare", kTypeThenName, 1, 15, 2, 16},
        {205, kGareChenove, kChenove, "Rue", "de la Gare", kTypeThenName, 1, 5, 2, 6},
        {205, kGrandeRue, kVilleneuve21, "", "Grande Rue", kJoined, 1, 31, 2, 30},
        {205, kRueDeDijon, kSaintApollinaire, "Rue", "de Dijon", kTypeThenName, 1, 7, 2, 8},
        {205, kHaute, kGrandville, "Rue", "Haute", kTypeThenName, 1, 5, 2, 6},
        {201, kA38, kDijon, "", "", 0, 0, 0, 0, 0, {RoadNameRef{pools.Name("A 38"), 0, kRoadNumber}}},
        {201, kA38Exit, kDijon, "", "", 0, 0, 0, 0, 0, {RoadNameRef{pools.Name("Dijon-Centre"), 0, kExit}}},
    };
    // Roads are filed in a 0.05-degree grid over France's whole area box.
    AddRoads(streets, {4.0f, 46.0f, 6.0f, 48.0f}, layers, pools);
    return WriteCountry(folder, {"FRANCE", "FR"}, units, std::move(layers));
}

bool WriteBelgium(const std::string& folder)
{
    const std::vector<TownUnit> units = {
        {kBelgique, -1, 1, "Belgique", {}},
        {kBruxelles, kBelgique, 4, "Bruxelles", {"1000"}},
    };
    std::vector<LayerSpec> layers;
    layers.push_back(AreaLayer(1, {{kBelgique, {{2.5f, 49.5f, 6.4f, 51.5f}}}}));
    layers.push_back(AreaLayer(4, {{kBruxelles, {{4.34f, 50.84f, 4.36f, 50.86f}}}}));
    francemap::StreetPools pools;
    // The road extent is smaller than Belgium's area box but holds Rue Neuve (4.345-4.355 at
    // 50.85).
    AddRoads({{205, kRueNeuve, kBruxelles, "Rue", "Neuve", kTypeThenName, 1, 99, 2, 98}},
             {4.0f, 50.5f, 5.0f, 51.0f}, layers, pools);
    return WriteCountry(folder, {"Belgique"}, units, std::move(layers));
}

} // namespace

// Writes into root/Pays/France itself, so a caller passes the map root, not the country folder.
bool WriteInnerUnitsMap(const std::string& root)
{
    using francemap::InnerUnit;
    using francemap::PostCodeRow;
    std::vector<TownUnit> units = {
        {kFrance, -1, 1, "France", {}},
        {kAveyron, kFrance, 3, "Aveyron", {}},
        {kParisDepartement, kFrance, 3, "Paris", {}},
        {kHautsDeSeine, kFrance, 3, "Hauts-de-Seine", {}},
        {kArvieu, kAveyron, 4, "Arvieu", {"12120"}},
        {kSallesCuran, kAveyron, 4, "Salles-Curan", {"12410"}},
        {kSeverac, kAveyron, 4, "S\xE9v\xE9rac d'Aveyron", {"12150"}},
        {kVerrieres, kAveyron, 4, "Verri\xE8res", {"12520"}},
        {kParis, kParisDepartement, 4, "Paris", {}},
        {kBoulogne, kHautsDeSeine, 4, "Boulogne-Billancourt", {"92100"}},
    };
    const std::vector<InnerUnit> inner = {
        {"12123", "Lapanouse", "12270"},
        {"12270", "S\xE9v\xE9rac-le-Ch\xE2teau", "12270"},
        {"75101", "Paris 1er Arrondissement", "75056"},
        {"75116", "Paris 16e Arrondissement", "75056"},
    };
    const std::vector<PostCodeRow> rows = {
        {"12150", "12270", "S\xE9v\xE9rac d'Aveyron", "SEVERAC D AVEYRON"},
        {"12150", "12270", "S\xE9v\xE9rac d'Aveyron", "SEVERAC LE CHATEAU"},
        {"12150", "12291", "Verri\xE8res", "VERRIERES"},
        {"12520", "12291", "Verri\xE8res", "VERRIERES"},
        {"75001", "75101", "Paris 1er Arrondissement", "PARIS"},
        {"12410", "12011", "Arvieu", "SALLES CURAN"},
        {"12410", "12253", "Salles-Curan", "SALLES-CURAN"},
        {"75016", "75116", "Paris 16e Arrondissement", "PARIS 16"},
        {"75016", "92012", "Boulogne-Billancourt", "PARIS"},
        {"92100", "92012", "Boulogne-Billancourt", "BOULOGNE BILLANCOURT"},
    };
    // Called with the inner units and post-code rows before any layer is built; the same units
    // vector then goes to WriteCountry.
    francemap::AddInnerUnitsAndPostCodes(units, inner, rows);
    std::vector<LayerSpec> layers;
    // Only area layers 1, 3 and 4; this map has no level-2 or level-5 outlines.
    layers.push_back(AreaLayer(1, {{kFrance, {{-1.0f, 43.0f, 4.0f, 50.0f}}}}));
    layers.push_back(AreaLayer(3, {{kAveyron, {{2.0f, 44.0f, 3.5f, 44.9f}}},
                                   {kParisDepartement, {{2.22f, 48.81f, 2.47f, 48.91f}}},
                                   {kHautsDeSeine, {{2.14f, 48.72f, 2.34f, 48.95f}}}}));
    layers.push_back(AreaLayer(4, {{kArvieu, {{2.60f, 44.18f, 2.70f, 44.22f}}},
                                   {kSallesCuran, {{2.74f, 44.16f, 2.84f, 44.20f}}},
                                   {kSeverac, {{3.02f, 44.28f, 3.12f, 44.36f}}},
                                   {kVerrieres, {{3.02f, 44.16f, 3.12f, 44.24f}}},
                                   {kParis, {{2.25f, 48.82f, 2.41f, 48.90f}}},
                                   {kBoulogne, {{2.22f, 48.82f, 2.25f, 48.85f}}}}));
    francemap::StreetPools pools;
    AddRoads({{205, kIena, kParis, "Avenue", "d'I\xE9na", kTypeThenName, 1, 21, 2, 20},
              {205, kPaixSeverac, kSeverac, "Rue", "de la Paix", kTypeThenName, 1, 9, 2, 10}},
             {-1.0f, 43.0f, 4.0f, 50.0f}, layers, pools);
    return WriteCountry(root + "/Pays/France", {"France", "FR"}, units, std::move(layers));
}

bool WriteDenseTownMap(const std::string& root, int streets, int pieces)
{
    const std::vector<TownUnit> units = {
        {kFrance, -1, 1, "France", {}},
        {kCoteDOr, kFrance, 3, "C\xF4te-d'Or", {}},
        {kDenseTown, kCoteDOr, 4, "Densiville", {"21990"}},
    };
    // The box spans two columns and two rows of the 0.03 x 0.02 grid from 4.0/46.0: x offsets
    // 1.015/0.03 ≈ 33.8 to 34.8, y offsets 1.01/0.02 = 50.5 to 51.5.
    const Box town{kDenseX0, kDenseY0, kDenseX0 + kDenseWidth, kDenseY0 + kDenseHeight};
    std::vector<LayerSpec> layers;
    layers.push_back(AreaLayer(1, {{kFrance, {{4.0f, 46.0f, 6.0f, 48.0f}}}}));
    layers.push_back(AreaLayer(3, {{kCoteDOr, {{4.9f, 47.0f, 5.6f, 47.6f}}}}));
    layers.push_back(AreaLayer(4, {{kDenseTown, {town}}}));
    francemap::StreetPools pools;
    std::vector<StreetSpec> specs;
    // With streets = 4, step is 0.005, so street 0 runs at 47.0125 and street 3 at 47.0275, each
    // mid-band.
    const float step = kDenseHeight / static_cast<float>(streets);
    const float piece = kDenseWidth / static_cast<float>(pieces);
    for (int k = 0; k < streets; ++k)
        for (int p = 0; p < pieces; ++p) {
            const float y = kDenseY0 + (static_cast<float>(k) + 0.5f) * step;
            const float x = kDenseX0 + static_cast<float>(p) * piece;
            // Piece p is numbered odd 20p+1..20p+19 and even 20p+2..20p+20, so p = 1 gives 21-39
            // and 22-40.
            const auto odd = static_cast<uint16_t>(20 * p + 1), even = static_cast<uint16_t>(20 * p + 2);
            specs.push_back({205, {x, y, x + piece, y}, kDenseTown, "Rue", DenseStreetName(k), kTypeThenName, odd,
                             static_cast<uint16_t>(odd + 18), even, static_cast<uint16_t>(even + 18)});
        }
    // Cells of the demo map's street graphs: about 2 km.
    AddRoads(specs, {4.0f, 46.0f, 6.0f, 48.0f}, layers, pools, 0.03f, 0.02f);
    return WriteCountry(root + "/Pays/France", {"FRANCE", "FR"}, units, std::move(layers));
}

// Only the name; the type word "Rue" is passed separately, so tests rebuild the same name from k.
std::string DenseStreetName(int k)
{
    return "du Num\xE9ro " + std::to_string(k);
}

bool WriteGeoTestMap(const std::string& root)
{
    // The && stops early: Belgium is not written when France fails.
    return WriteFrance(root + "/Pays/France") && WriteBelgium(root + "/Pays/Belgique");
}

} // namespace geotest
