#include "tools/francemap/RoadLayers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>

#include "tools/francemap/CarriagewayGaps.h"
#include "tools/francemap/HouseNumbers.h"
#include "tools/francemap/RoadSides.h"
#include "tools/francemap/TileNetwork.h"
#include "tools/francemap/WholeRoads.h"
#include "tools/geoimport/Simplify.h"
#include "tools/geoimport/TextEncoding.h"
#include "tools/mapbuilder/RoadWriter.h"

namespace francemap {

using geoimport::Point;
using mapbuilder::RoadSpec;

namespace {

// Flag bits of a road segment.
constexpr uint32_t kCars = 1u << 0, kBuses = 1u << 1, kTaxis = 1u << 2, kTrucks = 1u << 6,
                   kEmergency = 1u << 9, kPaved = 1u << 10, kToll = 1u << 16,
                   kRoundabout = 1u << 18, kTunnel = 1u << 22, kMotorway = 1u << 23;
// Name reference flags: type word before the name; name alone; road number.
constexpr uint16_t kTypeThenName = 1, kJoined = 2, kRoadNumber = 0x4000 | kJoined;

// French street-type words (Windows-1252), as the first word of a name.
const char* const kTypeWords[] = {
    "Rue", "Avenue", "Boulevard", "Place", "Chemin", "Impasse", "All\xE9" "e", "Route", "Quai",
    "Cours", "Square", "Sentier", "Voie", "Passage", "Rond-Point", "Carrefour", "Villa",
    "Cit\xE9", "Esplanade", "Promenade", "Pont", "C\xF4te", "Mont\xE9" "e", "Rampe", "Descente",
    "Galerie", "Tunnel", "Escalier", "Escaliers", "Parvis", "Ruelle", "Sente", "Chauss\xE9" "e",
    "Autoroute", "Bretelle", "Traverse", "R\xE9sidence", "Hameau", "Port", "Rond-point",
    "Degr\xE9", "Digue", "Parc", "Jardin", "Tranch\xE9" "e", "Viaduc"};

// The widest segment of the wider scales' blocks: the margin of the
// smallest main-road cell (0.05 degrees).
constexpr double kOverviewExtent = 0.05;

// Class byte of the tertiary roads (50 km/h).
constexpr uint8_t kTertiaryClass = 0x30;

// Speed category (high nibble of the class byte) and width class.
struct ClassLook {
    uint8_t classByte;
    uint8_t width;
};

ClassLook LookOf(const std::string& highway)
{
    const bool link = highway.find("_link") != std::string::npos;
    std::string h = highway.substr(0, highway.find("_link"));
    if (h == "motorway")
        return {uint8_t(link ? 0x50 : 0x70), 3};
    if (h == "trunk")
        return {uint8_t(link ? 0x50 : 0x60), 3};
    if (h == "primary")
        return {uint8_t(link ? 0x40 : 0x50), 3};
    if (h == "secondary")
        return {0x40, 2};
    if (h == "tertiary")
        return {kTertiaryClass, 2};
    if (h == "living_street" || h == "pedestrian")
        return {0x10, 1};
    if (h == "service")
        return {0x20, 1};
    return {0x30, 2}; // unclassified, residential, road: 50 km/h in towns
}

// French built-up areas are limited to 50 km/h (most of Paris to 30).
constexpr int kCityKmh = 50;

// The class byte of the speed class nearest a limit in km/h (the lower on
// a tie): the classes hold 6, 15, 30, 50, 70 and 90 km/h below the main
// roads' speeds, so a limit of 45 drives at 50 and one of 80 at 70.
uint8_t ClassNearest(int kmh)
{
    static constexpr std::pair<int, uint8_t> kClasses[] = {{6, 0x00},  {15, 0x10}, {30, 0x20},
                                                           {50, 0x30}, {70, 0x40}, {90, 0x50}};
    auto nearest = kClasses[0];
    for (const auto& c : kClasses)
        if (std::abs(kmh - c.first) < std::abs(kmh - nearest.first))
            nearest = c;
    return nearest.second;
}

// Urban motorways and expressways: the Boulevard Périphérique was limited to
// 70 km/h (2021), the motorways inside the Paris suburbs mostly to 90, their
// links to a town's 50.
constexpr int kUrbanMotorwayKmh = 90, kUrbanTrunkKmh = 70;

// The limit of a road of the street data where the data gives none.
int UrbanLimitOf(const std::string& highway)
{
    if (highway.find("_link") != std::string::npos)
        return kCityKmh;
    if (highway == "motorway")
        return kUrbanMotorwayKmh;
    return highway == "trunk" ? kUrbanTrunkKmh : kCityKmh;
}

// The class byte of a road: its class's speed, but no faster than its own
// limit where the data gives one (to the nearest class). A road of a town's
// street data has an urban limit where the data gives none, its motorways
// and trunk roads too; outside it, motorways, trunk roads and their links
// keep their class's speed.
uint8_t ClassByteOf(const geoimport::RoadEdge& e)
{
    const uint8_t byClass = LookOf(e.highway).classByte;
    const bool mainRoad = e.highway.rfind("motorway", 0) == 0 || e.highway.rfind("trunk", 0) == 0;
    if (mainRoad && !e.builtUp)
        return byClass;
    const int limit = e.maxspeed > 0 ? e.maxspeed : e.builtUp ? UrbanLimitOf(e.highway) : 0;
    return limit > 0 ? std::min(byClass, ClassNearest(limit)) : byClass;
}

// Cell size in degrees (width, height) of a road layer: the main roads are
// sparse, the streets of Paris dense (about 700 m).
std::pair<double, double> CellSizeOf(int layer)
{
    switch (layer) {
    case 201:
        return {0.25, 0.25};
    case 202:
        return {0.1, 0.1};
    case 203:
        return {0.05, 0.05};
    default:
        return {0.01, 0.007};
    }
}

// Heading sector 0-15 (compass bearing in steps of 22.5 degrees) of a-to-b.
uint8_t Sector(const Point& a, const Point& b)
{
    double dx = (b.x - a.x) * std::cos(a.y * M_PI / 180), dy = b.y - a.y;
    double bearing = std::atan2(dx, dy) * 180 / M_PI;
    if (bearing < 0)
        bearing += 360;
    return static_cast<uint8_t>(static_cast<int>(std::lround(bearing / 22.5)) % 16);
}

// The roads with their points simplified (the ends kept, so the junctions stay).
std::vector<RoadSpec> Simplified(const std::vector<RoadSpec>& roads, double tolerance)
{
    std::vector<RoadSpec> out = roads;
    for (RoadSpec& r : out) {
        geoimport::Path line;
        for (size_t i = 0; i < r.x.size(); ++i)
            line.push_back(Point{r.x[i], r.y[i]});
        line = geoimport::SimplifyLine(line, tolerance);
        r.x.clear();
        r.y.clear();
        for (const Point& p : line) {
            r.x.push_back(static_cast<float>(p.x));
            r.y.push_back(static_cast<float>(p.y));
        }
    }
    return out;
}

// One block of a road layer over the roads' extent, each road in the cell of
// its first point; cells of the layer's size unless given.
mapbuilder::BlockSpec RoadBlock(int layer, std::vector<RoadSpec> roads, float minScale, float maxScale,
                                double cellSize = 0)
{
    geoimport::Box extent;
    for (const RoadSpec& r : roads)
        for (size_t i = 0; i < r.x.size(); ++i)
            extent.Add(Point{r.x[i], r.y[i]});
    mapbuilder::BlockSpec block;
    block.xmin = static_cast<float>(extent.xmin - 1e-4);
    block.ymin = static_cast<float>(extent.ymin - 1e-4);
    block.xmax = static_cast<float>(extent.xmax + 1e-4);
    block.ymax = static_cast<float>(extent.ymax + 1e-4);
    // A segment is never wider than a cell (see TileNetwork): the margin of
    // one cell loads every segment in view.
    const auto [layerWidth, layerHeight] = CellSizeOf(layer);
    const double cellWidth = cellSize > 0 ? cellSize : layerWidth, cellHeight = cellSize > 0 ? cellSize : layerHeight;
    block.cols = std::clamp(static_cast<int>(extent.Width() / cellWidth) + 1, 1, 512);
    block.rows = std::clamp(static_cast<int>(extent.Height() / cellHeight) + 1, 1, 512);
    block.margin = 100;
    block.minScale = minScale;
    block.maxScale = maxScale;
    mapbuilder::PutRoadsInCells(block, std::move(roads),
                                {mapbuilder::LinkSpec{kTypeWordLayer, 0, 0, 0, 0},
                                 mapbuilder::LinkSpec{kStreetNameLayer, 0, 0, 0, 0}});
    return block;
}

} // namespace

int RoadLayerOf(const std::string& highway)
{
    std::string h = highway.substr(0, highway.find("_link"));
    if (h == "motorway" || h == "trunk")
        return 201;
    if (h == "primary")
        return 202;
    if (h == "secondary" || h == "tertiary")
        return 203;
    if (h == "unclassified")
        return 204;
    if (h == "residential" || h == "living_street" || h == "service" || h == "road" || h == "pedestrian")
        return 205;
    return 0;
}

bool IsTerritorialRoad(const geoimport::RoadEdge& e)
{
    // The mainland never reaches east of 8.5 degrees.
    constexpr double kCorsicaWest = 8.5;
    return (e.highway == "primary" || e.highway == "trunk") && !e.points.empty() && e.points[0].x > kCorsicaWest;
}

int WideLayerOf(const geoimport::RoadEdge& e)
{
    if (e.highway == "motorway" || e.highway == "trunk" || IsTerritorialRoad(e))
        return 201;
    return e.highway == "primary" ? 202 : 0;
}

bool IsClosedToCars(const std::string& highway) { return highway == "pedestrian"; }

bool IsMapStreet(const geoimport::RoadEdge& e)
{
    return RoadLayerOf(e.highway) != 0 && (!IsClosedToCars(e.highway) || !e.name.empty());
}

void KeepMapStreets(geoimport::RoadNetwork& network)
{
    auto& edges = network.edges;
    edges.erase(std::remove_if(edges.begin(), edges.end(), [](const geoimport::RoadEdge& e) { return !IsMapStreet(e); }),
                edges.end());
}

StreetPools::StreetPools() : m_names{""}, m_types{""}
{
    for (const char* w : kTypeWords)
        TypeWord(w);
}

int32_t StreetPools::Name(const std::string& text)
{
    if (text.empty())
        return 0;
    auto it = m_nameIndex.find(text);
    if (it != m_nameIndex.end())
        return it->second;
    auto index = static_cast<int32_t>(m_names.size());
    m_names.push_back(text);
    m_nameIndex[text] = index;
    return index;
}

uint16_t StreetPools::TypeWord(const std::string& word)
{
    if (word.empty())
        return 0;
    auto it = m_typeIndex.find(word);
    if (it != m_typeIndex.end())
        return it->second;
    auto index = static_cast<uint16_t>(m_types.size());
    m_types.push_back(word);
    m_typeIndex[word] = index;
    return index;
}

void StreetPools::Split(const std::string& street, std::string& type, std::string& name) const
{
    size_t space = street.find(' ');
    std::string first = street.substr(0, space);
    if (space != std::string::npos && m_typeIndex.count(first)) {
        type = first;
        name = street.substr(space + 1);
    } else {
        type.clear();
        name = street;
    }
}

mapbuilder::LayerSpec OneCellLayer(int32_t id, const std::string& name, mapbuilder::CellSpec cell)
{
    mapbuilder::BlockSpec block;
    block.loadAll = 1;
    block.cells[0] = std::move(cell);
    mapbuilder::LayerSpec layer;
    layer.id = id;
    layer.name = name;
    layer.blocks.push_back(std::move(block));
    return layer;
}

mapbuilder::LayerSpec BuildPoolLayer(int32_t id, const std::string& name,
                                     const std::vector<std::string>& texts)
{
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(texts.size());
    cell.columns = {FixedTexts(texts)};
    return OneCellLayer(id, name, std::move(cell));
}

mapbuilder::ColumnSpec FixedTexts(const std::vector<std::string>& texts)
{
    size_t size = 4;
    for (const std::string& t : texts)
        size = std::max(size, (t.size() + 4) & ~size_t(3));
    return mapbuilder::FixedTextColumn(texts, static_cast<int32_t>(size));
}

namespace {

// The road segment of an edge.
RoadSpec RoadOf(const geoimport::RoadEdge& e, int32_t id, StreetPools& pools, const UnitAt& unitAt)
{
    RoadSpec r;
    r.id = id;
    ClassLook look = LookOf(e.highway);
    r.classByte = ClassByteOf(e);
    // A street closed to cars is open in neither direction and to no vehicle
    // (drawn as a pedestrian street); it stays for its names and numbers.
    const bool open = !IsClosedToCars(e.highway);
    const bool forward = open, backward = open && !e.oneway;
    r.direction = static_cast<uint8_t>(look.width | (forward ? 0x10 : 0) | (backward ? 0x20 : 0));
    // The start heading points out of the segment, the end heading along it:
    // the road book turns the first round to enter the segment.
    r.startByte = static_cast<uint8_t>((Sector(e.points[1], e.points[0]) << 4) | (forward ? 1 : 0));
    size_t n = e.points.size();
    r.endByte = static_cast<uint8_t>((Sector(e.points[n - 2], e.points[n - 1]) << 4) | (backward ? 1 : 0));
    r.flags = open ? kCars | kBuses | kTaxis | kTrucks | kEmergency | kPaved : kPaved;
    if (e.roundabout)
        r.flags |= kRoundabout;
    if (e.toll)
        r.flags |= kToll;
    if (e.tunnel)
        r.flags |= kTunnel;
    if (e.highway.rfind("motorway", 0) == 0)
        r.flags |= kMotorway;
    // Route costs are by length: a source without one gets it measured.
    r.length = static_cast<float>(e.lengthMetres > 0 ? e.lengthMetres : geoimport::PathLengthMetres(e.points));
    SideUnits(e.points, unitAt, r.leftUnit, r.rightUnit);
    auto addStreetName = [&](const std::string& utf8) {
        std::string type, name;
        pools.Split(geoimport::Utf8ToCp1252(utf8), type, name);
        uint16_t t = pools.TypeWord(type);
        r.names.push_back(RoadNameRef{pools.Name(name), t, t ? kTypeThenName : kJoined});
    };
    if (!e.name.empty())
        addStreetName(e.name);
    for (const std::string& other : e.otherNames)
        addStreetName(other);
    for (const std::string& number : RoadNumbers(e.ref))
        r.names.push_back(RoadNameRef{pools.Name(geoimport::Utf8ToCp1252(number)), 0, kRoadNumber});
    for (const Point& p : e.points) {
        r.x.push_back(static_cast<float>(p.x));
        r.y.push_back(static_cast<float>(p.y));
    }
    return r;
}

} // namespace

namespace {

// The roads of the wide scales, made whole (WholeRoads): down to a région's
// scale, and for the primary roads down to their last scale, the motorways,
// trunk and primary roads together, a trunk road carried on by a primary
// one; beyond a région's scale the trunk network is also whole on its own
// (a stretch it runs along a primary road drawn as a trunk road). There the
// trunk pieces the primary roads lead to but too short for the trunk
// network (a departmental road's dual-carriageway stretch, a bypass) are
// drawn with the primary roads, as primary roads: a primary road stops at
// them, not in open country, and no number plate marks a few pixels of road.
// The roads to the towns on the coast (RoadsToTheCoast) are drawn as
// primary roads; intoTowns are those of their edges that the data gives a
// lesser class, which the main roads' overview blocks lack too.
struct WideRoads {
    geoimport::RoadNetwork withPrimary, mainOnly, trunkMet, toTheCoast, intoTowns;
};

// The edges of a run of WholeRoads, which copies whole edges of one network.
class EdgeSet {
public:
    explicit EdgeSet(const geoimport::RoadNetwork& run)
    {
        for (const geoimport::RoadEdge& e : run.edges)
            m_keys.insert(Key(e));
    }
    bool Holds(const geoimport::RoadEdge& e) const { return m_keys.count(Key(e)) != 0; }

private:
    using EdgeKey = std::tuple<double, double, double, double, size_t>;
    static EdgeKey Key(const geoimport::RoadEdge& e)
    {
        return EdgeKey{e.points.front().x, e.points.front().y, e.points.back().x, e.points.back().y, e.points.size()};
    }
    std::set<EdgeKey> m_keys;
};

// The trunk roads of the joint run that the trunk-only run leaves out, as
// primary roads. Both runs copy whole edges of one network.
geoimport::RoadNetwork TrunkLeftOut(const geoimport::RoadNetwork& joint, const geoimport::RoadNetwork& trunkOnly)
{
    const EdgeSet kept(trunkOnly);
    geoimport::RoadNetwork out;
    for (const geoimport::RoadEdge& e : joint.edges)
        if (WideLayerOf(e) == 201 && !kept.Holds(e))
            out.edges.emplace_back(e).highway = "primary";
    return out;
}

constexpr double kMaxTrunkSpurMetres = 20000;
constexpr double kMaxTrunkBridgeMetres = 60000;

WideRoads MakeWideRoads(const geoimport::RoadNetwork& network, WholeRoadStats* stats, const CoastTownTest& atCoastTown)
{
    WideRoads wide;
    wide.withPrimary = WholeRoads(network, [](const geoimport::RoadEdge& e) { return WideLayerOf(e) != 0; }, {}, stats);
    // Where the trunk roads are drawn alone, a short piece of one that
    // stops where only roads not drawn go on goes: it would be a dead end.
    WholeRoadLimits trunkOnly;
    trunkOnly.maxSpurMetres = kMaxTrunkSpurMetres;
    trunkOnly.maxBridgeMetres = kMaxTrunkBridgeMetres;
    WholeRoadStats trunkStats;
    wide.mainOnly =
        WholeRoads(network, [](const geoimport::RoadEdge& e) { return WideLayerOf(e) == 201; }, trunkOnly, &trunkStats);
    if (stats)
        stats->droppedSpurEdges += trunkStats.droppedSpurEdges;
    wide.trunkMet = TrunkLeftOut(wide.withPrimary, wide.mainOnly);
    if (atCoastTown) {
        const EdgeSet trunkDrawn(wide.mainOnly);
        size_t roads = 0;
        wide.toTheCoast = RoadsToTheCoast(
            network, [&](const geoimport::RoadEdge& e) { return trunkDrawn.Holds(e); }, atCoastTown, {}, &roads);
        for (geoimport::RoadEdge& e : wide.toTheCoast.edges) {
            if (RoadLayerOf(e.highway) > 202)
                wide.intoTowns.edges.emplace_back(e).highway = "primary";
            e.highway = "primary";
        }
        if (stats)
            stats->coastRoads += roads;
    }
    return wide;
}

// The blocks of the wide scales of a layer (201, 202): its roads from
// junction to junction of the same road, each as long as one cell,
// simplified for the block's smallest scale.
std::vector<mapbuilder::BlockSpec> WideScaleBlocks(int layer, const WideRoads& wide, StreetPools& pools,
                                                   const UnitAt& unitAt, int32_t& nextId)
{
    // A road keeps its class, number and direction only: no name is drawn
    // at these scales, and a name or a toll section changing along the road
    // would cut it into more, shorter segments, each with its number plate.
    const auto copies = [layer](const geoimport::RoadNetwork& from) {
        geoimport::RoadNetwork roads;
        for (const geoimport::RoadEdge& e : from.edges)
            if (WideLayerOf(e) == layer) {
                geoimport::RoadEdge& copy = roads.edges.emplace_back();
                copy.points = e.points;
                copy.highway = e.highway;
                copy.ref = e.ref;
                copy.oneway = e.oneway;
            }
        return roads;
    };
    const geoimport::RoadNetwork withPrimary = copies(wide.withPrimary), mainOnly = copies(wide.mainOnly),
                                 trunkMet = copies(wide.trunkMet), toTheCoast = copies(wide.toTheCoast);
    struct Range {
        float minScale, maxScale;
        double cell;
        std::vector<const geoimport::RoadNetwork*> roads;
    };
    const std::vector<Range> ranges =
        layer == 201 ? std::vector<Range>{{kMainRoadMaxScale, kRegionRoadScale, 0.25, {&withPrimary}},
                                          {kRegionRoadScale, kCountryRoadScale, 0.25, {&mainOnly}},
                                          {kCountryRoadScale, 0, 1.0, {&mainOnly}}}
                     : std::vector<Range>{{kMainRoadMaxScale, kRegionRoadScale, 0.25, {&withPrimary, &toTheCoast}},
                                          {kRegionRoadScale, kPrimaryRoadMaxScale, 0.25, {&withPrimary, &trunkMet, &toTheCoast}},
                                          {kPrimaryRoadMaxScale, kCoastRoadMaxScale, 1.0, {&toTheCoast}}};
    std::vector<mapbuilder::BlockSpec> blocks;
    for (const Range& range : ranges) {
        TileNetworkLimits limits;
        limits.throughJunctions = true;
        limits.maxExtent = range.cell;
        geoimport::RoadNetwork joined = JoinTileNetworks(range.roads, limits);
        DropSecondCarriageways(joined);
        std::vector<RoadSpec> specs;
        for (const geoimport::RoadEdge& e : joined.edges)
            if (RoadSpec r = RoadOf(e, nextId++, pools, unitAt); mapbuilder::IsStorable(r))
                specs.push_back(std::move(r));
        // Two pixels at the block's most detailed scale: at a country's
        // scale a road's bends below that are not seen, but cost their vertices.
        specs = Simplified(specs, geoimport::ToleranceForScale(range.minScale, 2));
        if (!specs.empty())
            blocks.push_back(RoadBlock(layer, std::move(specs), range.minScale, range.maxScale, range.cell));
    }
    return blocks;
}

} // namespace

std::vector<mapbuilder::LayerSpec> BuildRoadLayers(
    const geoimport::RoadNetwork& network, StreetPools& pools,
    const std::function<int32_t(const Point&)>& unitAt, size_t* segmentCount,
    const std::vector<EdgeHouseNumbers>* houseNumbers, WholeRoadStats* wholeRoads, const CoastTownTest& atCoastTown)
{
    std::map<int, std::vector<RoadSpec>> byLayer, overviewByLayer;
    int32_t nextId = 1;
    for (const geoimport::RoadEdge& e : network.edges) {
        int layer = RoadLayerOf(e.highway);
        if (layer == 0 || e.points.size() < 2)
            continue;
        RoadSpec r = RoadOf(e, nextId++, pools, unitAt);
        const auto edge = static_cast<size_t>(&e - network.edges.data());
        if (houseNumbers && edge < houseNumbers->size())
            SetHouseNumbers((*houseNumbers)[edge], r);
        if (mapbuilder::IsStorable(r))
            byLayer[layer].push_back(std::move(r));
    }
    if (segmentCount)
        *segmentCount = static_cast<size_t>(nextId - 1);
    // The wider scales draw each main road from junction to junction where
    // it meets another road, not at every side road: fewer, longer segments.
    TileNetworkLimits wide;
    wide.throughJunctions = true;
    wide.maxExtent = kOverviewExtent;
    const WideRoads wideRoads = MakeWideRoads(network, wholeRoads, atCoastTown);
    for (const geoimport::RoadNetwork* roads : {&network, &wideRoads.intoTowns})
        for (const geoimport::RoadEdge& e : JoinTileNetworks({roads}, wide).edges)
            if (const int layer = RoadLayerOf(e.highway); layer >= 201 && layer <= 203)
                if (RoadSpec r = RoadOf(e, nextId++, pools, unitAt); mapbuilder::IsStorable(r))
                    overviewByLayer[layer].push_back(std::move(r));
    std::vector<mapbuilder::LayerSpec> layers;
    for (auto& [id, roads] : byLayer) {
        mapbuilder::LayerSpec layer;
        layer.id = id;
        static const char* const kNames[] = {"Routes principales", "Routes secondaires", "Autres routes",
                                             "Axes urbains", "Rues et chemins"};
        layer.name = kNames[id - 201];
        if (id >= 204) {
            layer.blocks.push_back(RoadBlock(id, std::move(roads), 0, kStreetMaxScale));
        } else {
            // Beyond town scale the main roads are drawn from simplified
            // copies: a département's roads in one frame stay affordable. The
            // geocoder and the route planning read the full block only.
            std::vector<RoadSpec> overview =
                Simplified(overviewByLayer[id], geoimport::ToleranceForScale(kRoadOverviewScale));
            layer.blocks.push_back(RoadBlock(id, std::move(roads), 0, kRoadOverviewScale));
            if (id != 203) {
                layer.blocks.push_back(RoadBlock(id, std::move(overview), kRoadOverviewScale, kMainRoadMaxScale));
                for (auto& block : WideScaleBlocks(id, wideRoads, pools, unitAt, nextId))
                    layer.blocks.push_back(std::move(block));
            } else {
                // The secondary and tertiary roads of a whole département at
                // once cost too much: the tertiary roads end at town scale,
                // the secondary ones at the general map's road scale.
                std::vector<RoadSpec> secondary;
                for (const RoadSpec& r : overview)
                    if (r.classByte != kTertiaryClass)
                        secondary.push_back(r);
                layer.blocks.push_back(RoadBlock(id, std::move(overview), kRoadOverviewScale, kTertiaryMaxScale));
                layer.blocks.push_back(RoadBlock(id, std::move(secondary), kTertiaryMaxScale, kMinorRoadMaxScale));
            }
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace francemap
