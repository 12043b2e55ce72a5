// The road segments near a point, for route planning.
#include "sources/geocoder/Geocoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/LargePages.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/ShapeArena.h"
#include "sources/geocoder/RoadCells.h"

namespace {

enum class BoxTest { Inside, Outside, Across };

// Where the segment's points lie against the box of (x, y) grown by dx, dy.
// The nearest point of the line lies between the extremes of the points in
// each axis, so when those lie inside the box (or beyond one side of it)
// with a margin far above rounding, so does that point, and the nearest
// point need not be measured. Near the border, or with a point that is not
// a number, the full test decides.
BoxTest TestPoints(const RoadSegment& s, float x, float y, float dx, float dy)
{
    const float* xs = s.X();
    const float* ys = s.Y();
    float x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
    bool number = !std::isnan(x0) && !std::isnan(y0);
    for (int i = 1; i < s.pointCount; ++i) {
        const float px = xs[i], py = ys[i];
        number = number && !std::isnan(px) && !std::isnan(py);
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
    }
    if (!number || !(dx >= 0) || !(dy >= 0))
        return BoxTest::Across;
    const float ex = (std::fabs(x) + dx) * 1e-5f, ey = (std::fabs(y) + dy) * 1e-5f;
    if (x0 - x > dx + ex || x - x1 > dx + ex || y0 - y > dy + ey || y - y1 > dy + ey)
        return BoxTest::Outside;
    if (x - x0 < dx - ex && x1 - x < dx - ex && y - y0 < dy - ey && y1 - y < dy - ey)
        return BoxTest::Inside;
    return BoxTest::Across;
}

// Whether the point of the segment's line nearest to (x, y) lies within dx,
// dy of it (map units, not truncated).
bool IsNear(const RoadSegment& s, float x, float y, float dx, float dy)
{
    if (!s.points || s.pointCount == 0)
        return false;
    if (const BoxTest t = TestPoints(s, x, y, dx, dy); t != BoxTest::Across)
        return t == BoxTest::Inside;
    float nx = 0, ny = 0, fraction = 0, length = 0;
    bool atVertex = false, right = false;
    if (NearestPointOnPolyline(x, y, s.X(), s.Y(), s.pointCount, nx, ny, fraction, atVertex, length, right) < 0)
        return false;
    return std::fabs(nx - x) <= dx && std::fabs(ny - y) <= dy;
}

} // namespace

int CGeocoder::FindRoadSegmentsNear(float x, float y, float dx, float dy, int layerIndex,
                                    std::vector<RoadSegment>& results, uint32_t required, uint32_t excluded,
                                    ShapeArena* arrays)
{
    if (layerIndex < 0 || layerIndex >= geolayer::kRoadCount)
        return 0;
    const CGeoBox box{x - dx, y - dy, x + dx, y + dy};
    const CMapLayer* layer = FindLayer(geolayer::kFirstRoad + layerIndex);
    const size_t before = results.size();
    // The segments found are counted before they are copied, so that the
    // results grow once and no copy is moved.
    std::vector<std::pair<const RoadSegment*, CMapCountry*>> found;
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
                    found.emplace_back(s, country);
                }
            });
        if (!whole)
            break;
    }
    results.reserve(before + found.size());
    // A route's selection copies hundreds of thousands of segments: the
    // fresh room is taken on huge pages.
    largepages::Advise(results.data() + before, found.size() * sizeof(RoadSegment));
    for (const auto& [s, country] : found) {
        RoadSegment& copy = results.emplace_back();
        if (arrays)
            copy.CopyInto(*s, *arrays);
        else
            copy.CopyWithCountry(*s);
        copy.SetCountry(country);
    }
    return static_cast<int>(results.size() - before);
}
