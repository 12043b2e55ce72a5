/*
 * Answers point-in-area and near-outline queries over many sets of polygons. The constructor
 * flattens each area's rings into edges and slices its box into horizontal bands, each listing the
 * edges it crosses. It also registers the area in every grid cell its box touches. Contains casts
 * a ray through a single band, and NearOutline scans the bands within reach. ForEachAt and Meeting
 * first pick candidates from the grid; an area's index is its position in the constructor's
 * vector.
 */
#include "tools/francemap/AreaIndex.h"

#include <algorithm>
#include <cmath>

namespace francemap {

using geoimport::Box;
using geoimport::Point;

namespace {

// About eight edges a band.
constexpr size_t kEdgesPerBand = 8, kMaxBands = 4096;

double SegmentDistance(const Point& p, const Point& a, const Point& b)
{
    // Projects p onto the segment ab, clamped to it: t = 0 gives a and t = 1 gives b; a
    // zero-length segment gives the distance to a.
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

// Uses floor, not truncation, so negative coordinates fall in the cell below: -0.5 of a cell gives
// -1.
int64_t AreaIndex::CellOf(double v) { return static_cast<int64_t>(std::floor(v / kCell)); }

size_t AreaIndex::Area::Band(double y) const
{
    if (bands == 0)
        return 0;
    const double b = std::floor((y - box.ymin) / bandHeight);
    // Points below the box go to band 0, and so does NaN, since the comparison fails.
    if (!(b >= 0))
        return 0;
    // Points above the box go to the last band.
    return static_cast<size_t>(std::clamp(b, 0.0, static_cast<double>(bands - 1)));
}

AreaIndex::AreaIndex(const std::vector<const std::vector<geoimport::Polygon>*>& areas)
{
    m_areas.resize(areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        Area& a = m_areas[i];
        for (const auto& polygon : *areas[i])
            for (const geoimport::Path& ring : polygon.rings)
                for (size_t k = 0; k + 1 < ring.size(); ++k) {
                    // Edges join consecutive points of every ring, holes included, so a hole flips
                    // the parity in Contains.
                    a.edges.push_back({ring[k], ring[k + 1]});
                    a.box.Add(ring[k]);
                }
        if (a.edges.empty())
            continue;
        // About eight edges per band, with 1 to 4096 bands: 100 edges give 12 bands.
        a.bands = std::clamp<size_t>(a.edges.size() / kEdgesPerBand, 1, kMaxBands);
        // The 1e-12 floor keeps a flat box from dividing by zero.
        a.bandHeight = std::max(a.box.Height(), 1e-12) / static_cast<double>(a.bands);
        std::vector<std::vector<uint32_t>> byBand(a.bands);
        for (size_t e = 0; e < a.edges.size(); ++e) {
            const Edge& edge = a.edges[e];
            const size_t lo = a.Band(std::min(edge.a.y, edge.b.y)), hi = a.Band(std::max(edge.a.y, edge.b.y));
            // An edge is listed in every band its y span crosses, so one band alone answers for
            // any point inside it.
            for (size_t b = lo; b <= hi; ++b)
                byBand[b].push_back(static_cast<uint32_t>(e));
        }
        // All bands are packed into one array: band b's edges run from bandStart[b] to bandStart[b
        // + 1].
        a.bandStart.push_back(0);
        for (const auto& band : byBand) {
            a.bandEdges.insert(a.bandEdges.end(), band.begin(), band.end());
            a.bandStart.push_back(static_cast<uint32_t>(a.bandEdges.size()));
        }
        // Every grid cell the box touches lists the area, in ascending area order.
        for (int64_t x = CellOf(a.box.xmin); x <= CellOf(a.box.xmax); ++x)
            for (int64_t y = CellOf(a.box.ymin); y <= CellOf(a.box.ymax); ++y)
                m_cells[{x, y}].push_back(static_cast<uint32_t>(i));
    }
}

bool AreaIndex::Contains(size_t area, const Point& p) const
{
    const Area& a = m_areas[area];
    // A point outside the box is outside without any edge test.
    if (a.edges.empty() || p.x < a.box.xmin || p.x > a.box.xmax || p.y < a.box.ymin || p.y > a.box.ymax)
        return false;
    const size_t band = a.Band(p.y);
    bool inside = false;
    for (uint32_t k = a.bandStart[band]; k < a.bandStart[band + 1]; ++k) {
        const Edge& e = a.edges[a.bandEdges[k]];
        // Even-odd test on a ray to the right: an edge counts when it spans p.y and crosses that
        // line to the right of p. A horizontal edge never spans p.y, so its division is never
        // reached.
        if ((e.a.y > p.y) != (e.b.y > p.y) && p.x < (e.b.x - e.a.x) * (p.y - e.a.y) / (e.b.y - e.a.y) + e.a.x)
            inside = !inside;
    }
    return inside;
}

bool AreaIndex::NearOutline(size_t area, const Point& p, double degrees) const
{
    const Area& a = m_areas[area];
    if (a.edges.empty() || p.x < a.box.xmin - degrees || p.x > a.box.xmax + degrees || p.y < a.box.ymin - degrees ||
        p.y > a.box.ymax + degrees)
        return false;
    // The bands covering p.y ± degrees hold every edge that can lie within reach.
    const size_t lo = a.Band(p.y - degrees), hi = a.Band(p.y + degrees);
    for (size_t band = lo; band <= hi; ++band)
        for (uint32_t k = a.bandStart[band]; k < a.bandStart[band + 1]; ++k) {
            const Edge& e = a.edges[a.bandEdges[k]];
            // Edges whose x range lies more than degrees away are skipped before the exact
            // distance is taken.
            if (std::min(e.a.x, e.b.x) > p.x + degrees || std::max(e.a.x, e.b.x) < p.x - degrees)
                continue;
            // The distance is in degrees, measured straight in the lon/lat plane.
            if (SegmentDistance(p, e.a, e.b) <= degrees)
                return true;
        }
    return false;
}

void AreaIndex::ForEachAt(const Point& p, const std::function<void(size_t)>& found) const
{
    // Only the cell holding p is looked at; every area whose box covers p is registered there.
    const auto it = m_cells.find({CellOf(p.x), CellOf(p.y)});
    if (it == m_cells.end())
        return;
    for (uint32_t area : it->second)
        if (Contains(area, p))
            found(area);
}

std::vector<size_t> AreaIndex::Meeting(const Box& box) const
{
    std::vector<size_t> out;
    for (int64_t x = CellOf(box.xmin); x <= CellOf(box.xmax); ++x)
        for (int64_t y = CellOf(box.ymin); y <= CellOf(box.ymax); ++y)
            if (auto it = m_cells.find({x, y}); it != m_cells.end())
                for (uint32_t area : it->second)
                    if (m_areas[area].box.Intersects(box))
                        out.push_back(area);
    // An area that spans several cells is found once per cell, so the list is sorted and made
    // unique.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace francemap
