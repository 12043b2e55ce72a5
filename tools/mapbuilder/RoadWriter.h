#pragma once
// Writes road-segment records byte for byte as the road-segment columns store them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"
#include "tools/mapbuilder/LayerWriter.h"

namespace mapbuilder {

class ByteWriter;

// A road segment as the builder describes it; the counts come from the arrays.
struct RoadSpec {
    int32_t id = 0;
    uint8_t classByte = 0;
    uint8_t direction = 0;
    uint8_t startByte = 0;
    uint8_t endByte = 0;
    uint32_t flags = 0;
    uint16_t firstRangeStart = 0;
    uint16_t firstRangeEnd = 0;
    uint16_t secondRangeStart = 0;
    uint16_t secondRangeEnd = 0;
    int32_t leftUnit = 0;
    int32_t rightUnit = 0;
    float length = 0;
    std::vector<int32_t> turnValues; // turn items: one value and one word each
    std::vector<uint16_t> turnWords;
    std::vector<RoadNameRef> names;
    std::vector<float> x; // the points
    std::vector<float> y;
    std::vector<uint8_t> levels; // empty, or one per point
};

// Whether the record can be stored: arrays of matching sizes within the
// format's counts (65535 points, 255 names, 255 turn items).
bool IsStorable(const RoadSpec& road);
// The record's byte size: 37 + 6t + 8m + 8n, plus n with levels.
size_t RoadRecordSize(const RoadSpec& road);
// Appends the record; false (nothing written) when it cannot be stored.
bool AppendRoad(ByteWriter& out, const RoadSpec& road);
// The records one after another; empty when one cannot be stored.
std::string EncodeRoads(const std::vector<RoadSpec>& roads);
// A road-segment column (type 13) of the records; the first two links name
// the street-type and street-name pools.
ColumnSpec RoadColumn(const std::vector<RoadSpec>& roads);
// Puts each road in the cell of the block's grid holding its first point (a
// point outside in cell 0), as a road column with the given links.
void PutRoadsInCells(BlockSpec& block, std::vector<RoadSpec> roads, const std::vector<LinkSpec>& links = {});

} // namespace mapbuilder
