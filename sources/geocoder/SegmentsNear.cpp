// The road segments near a point, for route planning.
#include "sources/geocoder/Geocoder.h"

#include <cmath>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/RoadCells.h"

namespace {

// Whether the point of the segment's line nearest to (x, y) lies within dx,
// dy of it (map units, not truncated).
bool IsNear(const RoadSegment& s, float x, float y, float dx, float dy)
{
    if (!s.points || s.pointCount == 0)
        return false;
    float nx = 0, ny = 0, fraction = 0, length = 0;
    bool atVertex = false, right = false;
    if (NearestPointOnPolyline(x, y, s.X(), s.Y(), s.pointCount, nx, ny, fraction, atVertex, length, right) < 0)
        return false;
    return std::fabs(nx - x) <= dx && std::fabs(ny - y) <= dy;
}

} // namespace

int CGeocoder::FindRoadSegmentsNear(float x, float y, float dx, float dy, int layerIndex,
                                    std::vector<RoadSegment>& results, uint32_t required, uint32_t excluded)
{
    if (layerIndex < 0 || layerIndex >= geolayer::kRoadCount)
        return 0;
    const CGeoBox box{x - dx, y - dy, x + dx, y + dy};
    const CMapLayer* layer = FindLayer(geolayer::kFirstRoad + layerIndex);
    const size_t before = results.size();
    PointerListNode* cursor = nullptr;
    for (void* p = m_countries.GetFirst(cursor); cursor && layer; p = m_countries.GetNext(cursor)) {
        auto* country = static_cast<CMapCountry*>(p);
        CLayerFile* file = layer->FindFile(country);
        if (!file)
            continue;
        const bool whole = ForEachRoadCell(
            *file, *country, box, [this]() { return !AbortRequested(); },
            [&](const CLayerCell& cell, int, int) {
                const ColumnData* roads = cell.RoadData();
                for (int i = 0; roads && i < roads->Count(); ++i) {
                    const RoadSegment* s = roads->Road(i);
                    if (!s || (s->flags & required) != required || (s->flags & excluded) != 0 ||
                        !IsNear(*s, x, y, dx, dy))
                        continue;
                    results.emplace_back(*s);
                    results.back().SetCountry(country);
                }
            });
        if (!whole)
            break;
    }
    return static_cast<int>(results.size() - before);
}
