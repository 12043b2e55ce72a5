/*
 * Serializes road segments into the byte records of a road column and spreads roads over a block's
 * grid cells. IsStorable guards every record so that EncodeRoads yields all records or none, and
 * PutRoadsInCells groups roads by the cell of their first point before building one road column
 * per cell.
 */
#include "tools/mapbuilder/RoadWriter.h"

#include <algorithm>
#include <map>

#include "tools/mapbuilder/ByteWriter.h"

namespace mapbuilder {

bool IsStorable(const RoadSpec& road)
{
    return road.x.size() == road.y.size() && road.x.size() <= 0xFFFF && road.names.size() <= 0xFF &&
           road.turnValues.size() == road.turnWords.size() && road.turnValues.size() <= 0xFF &&
           (road.levels.empty() || road.levels.size() == road.x.size());
}

size_t RoadRecordSize(const RoadSpec& road)
{
    const size_t n = road.x.size();
    // Each turn item is an int32 and a word (6 bytes), each name an int32 and two words (8), each
    // point two floats (8), plus a level byte per point when levels exist; two points and one name
    // give HeaderSize + 8 + 16.
    return RoadSegment::HeaderSize + 6 * road.turnValues.size() + 8 * road.names.size() + 8 * n +
           (road.levels.empty() ? 0 : n);
}

bool AppendRoad(ByteWriter& out, const RoadSpec& road)
{
    if (!IsStorable(road)) return false;
    out.I32(road.id).U8(road.classByte).U8(road.direction).U8(road.startByte).U8(road.endByte);
    out.U32(road.flags);
    out.U16(road.firstRangeStart).U16(road.firstRangeEnd);
    out.U16(road.secondRangeStart).U16(road.secondRangeEnd);
    out.I32(road.leftUnit).I32(road.rightUnit).F32(road.length);
    out.U16(static_cast<uint16_t>(road.x.size()));
    out.U8(static_cast<uint8_t>(road.names.size()));
    out.U8(static_cast<uint8_t>(road.turnValues.size()));
    out.U8(road.levels.empty() ? 0 : 1);
    // All turn values come first, then all turn words, not interleaved.
    for (int32_t v : road.turnValues) out.I32(v);
    for (uint16_t w : road.turnWords) out.U16(w);
    for (const RoadNameRef& name : road.names) out.I32(name.nameId).U16(name.typeIndex).U16(name.flags);
    for (float v : road.x) out.F32(v);
    for (float v : road.y) out.F32(v);
    for (uint8_t level : road.levels) out.U8(level);
    return true;
}

std::string EncodeRoads(const std::vector<RoadSpec>& roads)
{
    // Checked up front so a bad road yields an empty string rather than a partial one.
    if (!std::all_of(roads.begin(), roads.end(), IsStorable)) return {};
    ByteWriter out;
    for (const RoadSpec& road : roads) AppendRoad(out, road);
    return out.Take();
}

ColumnSpec RoadColumn(const std::vector<RoadSpec>& roads)
{
    return RawColumn(13, static_cast<int32_t>(roads.size()), EncodeRoads(roads));
}

void PutRoadsInCells(BlockSpec& block, std::vector<RoadSpec> roads, const std::vector<LinkSpec>& links)
{
    std::map<int, std::vector<RoadSpec>> cells;
    for (RoadSpec& r : roads)
        cells[std::max(0, block.CellIndexAt(r.x[0], r.y[0]))].push_back(std::move(r));
    for (auto& [index, list] : cells) {
        CellSpec cell;
        cell.objectCount = static_cast<int32_t>(list.size());
        ColumnSpec column = RoadColumn(list);
        column.links = links;
        cell.columns = {std::move(column)};
        cell.roadColumn = 0;
        // Assignment replaces any cell already at that index.
        block.cells[index] = std::move(cell);
    }
}

} // namespace mapbuilder
