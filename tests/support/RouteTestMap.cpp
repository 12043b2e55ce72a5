/*
 * Builds the road data for route tests. Way turns a straight run into a RoadSpec whose start and
 * end bytes carry heading sectors and one-way bits, and ForbidTurn adds turn items to it.
 * MakeSegments encodes each spec and reads it back through a block pool into RoadSegment copies.
 * WriteRouteTestMap names the roads from shared string pools, files them into road layers by layer
 * id, adds the pool and town layers, and writes a France country folder.
 */
#include "tests/support/RouteTestMap.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "mapengine/foundation/BlockPool.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TownTables.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"

namespace routetest {

using mapbuilder::RoadSpec;

int HeadingSector(float dx, float dy)
{
    // atan2(dx, dy) measures from +y clockwise toward +x, so dx=1, dy=1 gives 45 degrees and
    // dx=-1, dy=0 gives -90, which becomes 270.
    double degrees = std::atan2(dx, dy) * 180.0 / 3.14159265358979;
    if (degrees < 0) degrees += 360;
    // Rounding to the nearest sector: 45/22.5 gives 2 and 270 gives 12; 355 rounds to 16, which
    // the modulo folds back to 0.
    return static_cast<int>(std::lround(degrees / 22.5)) % 16;
}

RoadSpec Way(int32_t id, float x0, float y0, float x1, float y1, float length, bool forward, bool backward,
             uint32_t flags)
{
    RoadSpec r;
    r.id = id;
    r.classByte = 0x30;
    r.direction = 0x02;
    const int out = HeadingSector(x1 - x0, y1 - y0);
    // The start byte holds the heading into the segment seen from its first
    // point reversed (entry = start - 8), the end byte the heading out of it.
    r.startByte = static_cast<uint8_t>(((out + 8) % 16) << 4 | (forward ? 1 : 0));
    // For an eastward run, out is 4: the start byte is 0xC1 when open forward and the end byte is
    // 0x41 when open backward, so each low bit carries one direction.
    r.endByte = static_cast<uint8_t>(out << 4 | (backward ? 1 : 0));
    r.flags = flags;
    r.length = length;
    r.x = {x0, x1};
    r.y = {y0, y1};
    return r;
}

void ForbidTurn(RoadSpec& road, int32_t onto, uint16_t after, uint16_t vehicles)
{
    road.turnValues.push_back(onto);
    // The two vectors stay parallel: the item at index i of turnWords belongs to the target at the
    // same index of turnValues.
    road.turnWords.push_back(static_cast<uint16_t>(after | vehicles));
}

std::vector<RoadSegment> MakeSegments(const std::vector<RoadSpec>& specs)
{
    std::vector<RoadSegment> out;
    out.reserve(specs.size());
    // A pool holds at most ten blocks: it starts afresh when it cannot
    // serve a segment (the copies own their arrays).
    CBlockPool pool;
    pool.Init(1 << 20, 1 << 20);
    for (const RoadSpec& spec : specs) {
        // Each spec is encoded alone, so every segment is read from its own bytes.
        const std::string bytes = mapbuilder::EncodeRoads({spec});
        RoadSegment read;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        read.Read(data, bytes.size(), pool);
        // A spec with no points reads no points anyway, so only a read that lost real points is
        // retried.
        if (!read.points && !spec.x.empty()) {
            pool.Init(1 << 20, 1 << 20);
            read.Read(data, bytes.size(), pool);
        }
        out.emplace_back(read);
    }
    return out;
}

namespace {

constexpr uint16_t kTypeThenName = 1, kRoadNumber = 0x4002, kExit = 0x40;

mapbuilder::LayerSpec RoadLayer(int id, std::vector<RoadSpec> roads)
{
    mapbuilder::BlockSpec block;
    block.xmin = -5;
    block.ymin = 41;
    block.xmax = 10;
    block.ymax = 52;
    // 15 degrees of longitude over 300 columns and 11 of latitude over 220 rows give 0.05-degree
    // cells.
    block.cols = 300;
    block.rows = 220;
    block.margin = 100;
    mapbuilder::PutRoadsInCells(block, std::move(roads));
    return mapbuilder::LayerSpec{id, "Routes " + std::to_string(id), {std::move(block)}};
}

} // namespace

bool WriteRouteTestMap(const std::string& root, const std::vector<Road>& roads)
{
    francemap::StreetPools pools;
    // The ordered map emits the road layers in ascending id order.
    std::map<int, std::vector<RoadSpec>> byLayer;
    for (const Road& road : roads) {
        RoadSpec r = road.spec;
        if (!road.name.empty())
            r.names.push_back(RoadNameRef{pools.Name(road.name), pools.TypeWord(road.type), kTypeThenName});
        if (!road.number.empty()) r.names.push_back(RoadNameRef{pools.Name(road.number), 0, kRoadNumber});
        if (!road.exit.empty()) r.names.push_back(RoadNameRef{pools.Name(road.exit), 0, kExit});
        byLayer[road.layer].push_back(std::move(r));
    }
    std::vector<mapbuilder::LayerSpec> layers;
    for (auto& [id, list] : byLayer)
        layers.push_back(RoadLayer(id, std::move(list)));
    // These pool layers come after the road layers, so every name and type word taken above is
    // already in the pools.
    layers.push_back(francemap::BuildPoolLayer(francemap::kStreetNameLayer, "Noms de rues", pools.Names()));
    layers.push_back(francemap::BuildPoolLayer(francemap::kTypeWordLayer, "Types de voies", pools.Types()));
    layers.push_back(francemap::BuildPoolLayer(francemap::kRoadBookTypeLayer, "Types de voies", pools.Types()));
    // A failure here abandons the map before anything is written.
    if (!francemap::BuildTownTables({{250, -1, 1, "France", {}}}, layers)) return false;
    std::vector<mapbuilder::PackageMember> members;
    for (const mapbuilder::LayerSpec& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = "FRANCE";
    info.title = "FRANCE";
    info.version = "1.0";
    info.aliases = {"FRANCE", "FR"};
    return mapbuilder::WriteCountry(root + "/Pays/France", info, members);
}

} // namespace routetest
