#pragma once
// Small road networks for the route planning tests and benchmarks: segments
// copied in memory (no names, no country) for the graph and the search, and
// a map folder of France holding named roads in the road layers 201-205 for
// the selection and the road-book lines. Link tv_route_test_map.
#include <cstdint>
#include <string>
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"
#include "tools/mapbuilder/RoadWriter.h"

namespace routetest {

// Cars, buses, taxis and trucks, paved.
constexpr uint32_t kCarFlags = RoadFlag::Cars | RoadFlag::Buses | RoadFlag::Taxis | RoadFlag::Trucks | RoadFlag::Paved;

// A straight two-point segment of speed class 3 (50 km/h), open both ways
// unless told, with the heading sectors of its direction.
mapbuilder::RoadSpec Way(int32_t id, float x0, float y0, float x1, float y1, float length, bool forward = true,
                         bool backward = true, uint32_t flags = kCarFlags);
// The heading sector (0..15, 22.5 degrees each, 0 north, clockwise) of a run.
int HeadingSector(float dx, float dy);
// A turn item: after driving the segment forward (0x1000) or backward
// (0x0800), no turn onto `onto` for the vehicles of `vehicles`.
void ForbidTurn(mapbuilder::RoadSpec& road, int32_t onto, uint16_t after, uint16_t vehicles);

// The segments as the road layers would give them, each owning its arrays.
std::vector<RoadSegment> MakeSegments(const std::vector<mapbuilder::RoadSpec>& specs);

// A named road of the map folder.
struct Road {
    mapbuilder::RoadSpec spec;
    int layer = 205;
    std::string type = {}, name = {}, number = {}, exit = {};
};

// Writes root/Pays/France with the roads, filed in 0.05-degree cells by
// their first point; false when it could not be written.
bool WriteRouteTestMap(const std::string& root, const std::vector<Road>& roads);

} // namespace routetest
