/*
 * Decides which gaps between the countries' land are lakes, and redraws the water areas that lie
 * along such a gap from the gap's own outline. GapIsLake samples a grid over the gap and counts
 * the samples that fall inside a lake's outer ring. RedrawAlongLakes scores each water feature
 * other than the ocean against each gap: by area, and by how many of its outer-ring points fall on
 * or near the gap's shore (NearShore) or inside it. Each feature that passes gets new polygons
 * from WithLakes, which uses Boost.Geometry to clip the gap to a band around the feature's outline
 * and join in the lake rings that meet it.
 */
#include "tools/francemap/BorderLakes.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

namespace francemap {

using geoimport::Box;
using geoimport::Path;
using geoimport::Point;

namespace {

Box BoxOf(const Path& ring)
{
    Box box;
    for (const Point& p : ring)
        box.Add(p);
    return box;
}

double AreaKm2(const Path& ring)
{
    // Shoelace area in square degrees, scaled by 111.32 km per degree and by the cosine of the
    // first point's latitude: 0.01 deg² at 46° gives 0.01 × 12392 × 0.695 ≈ 86 km². The ring must
    // not be empty.
    return std::fabs(geoimport::SignedArea(ring)) * 111.32 * 111.32 * std::cos(ring[0].y * M_PI / 180);
}

// The cells of a square grid (about 150 m) that the shore crosses, with
// their neighbours: a point in one lies within a cell of the shore.
class NearShore {
public:
    explicit NearShore(const Path& ring)
    {
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const Point& a = ring[i];
            const Point& b = ring[i + 1];
            // Samples lie at most half a cell apart, and each marks its 3×3 block, so no cell the
            // segment passes through is missed. A 0.003° segment takes 1 + 4 = 5 steps, which is 6
            // samples.
            const int steps = 1 + static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / (kCell / 2));
            for (int k = 0; k <= steps; ++k)
                Add(Point{a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
        }
    }
    bool Near(const Point& p) const { return m_cells.count({Cell(p.x), Cell(p.y)}) > 0; }

private:
    void Add(const Point& p)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                m_cells.emplace(Cell(p.x) + dx, Cell(p.y) + dy);
    }
    static constexpr double kCell = 0.0015; // degrees
    static int64_t Cell(double v) { return static_cast<int64_t>(std::floor(v / kCell)); }
    std::set<std::pair<int64_t, int64_t>> m_cells;
};

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BArea = bg::model::multi_polygon<BPolygon>;

BPolygon ToBoost(const Path& ring)
{
    BPolygon out;
    for (const Point& q : ring)
        out.outer().emplace_back(q.x, q.y);
    // Puts the ring into the orientation and closure that Boost's default polygon expects, before
    // buffer, intersection and union run on it.
    bg::correct(out);
    return out;
}

Path FromBoost(const bg::model::ring<BPoint>& ring)
{
    Path out;
    for (const BPoint& q : ring)
        out.push_back(Point{q.x(), q.y()});
    return out;
}

// How far from the water area's own outline the gap is its lake: beyond
// Natural Earth's shore off Évian (2 km), short of the far shore's steps.
constexpr double kAlongShore = 0.025; // degrees

// The gap near the water area (its part on the area's shore), with the
// lakes' outer rings that meet it: on the far shore the land polygons run
// in steps (water rectangles over Coppet's shore) where Natural Earth's
// outline is drawn as before.
std::vector<geoimport::Polygon> WithLakes(const Path& gap, const geoimport::Feature& near,
                                          const std::vector<geoimport::Polygon>& lakes)
{
    BArea own, band, area;
    for (const auto& p : near.polygons)
        own.push_back(ToBoost(p.rings[0]));
    // Only each polygon's outer ring is buffered, so holes in the feature do not shrink the band.
    bg::buffer(own, band, bg::strategy::buffer::distance_symmetric<double>(kAlongShore),
               bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(16),
               bg::strategy::buffer::end_round(16), bg::strategy::buffer::point_circle(16));
    // Keeps only the part of the gap that lies within kAlongShore of the feature's outline.
    bg::intersection(BArea{ToBoost(gap)}, band, area);
    const Box box = BoxOf(gap);
    for (const auto& lake : lakes) {
        // Lakes with no rings, or whose box misses the gap's box, are skipped. Only a lake's outer
        // ring is joined, so its holes are filled.
        if (lake.rings.empty() || !BoxOf(lake.rings[0]).Intersects(box))
            continue;
        BArea joined;
        bg::union_(area, BArea{ToBoost(lake.rings[0])}, joined);
        area = std::move(joined);
    }
    std::vector<geoimport::Polygon> out;
    for (const BPolygon& bp : area) {
        // The outer ring comes first and the holes follow, matching the even-odd rings used
        // elsewhere.
        geoimport::Polygon p{{FromBoost(bp.outer())}};
        for (const auto& inner : bp.inners())
            p.rings.push_back(FromBoost(inner));
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

bool GapIsLake(const Path& gap, const std::vector<geoimport::Polygon>& lakes)
{
    // Gaps with fewer than four points, or under 1 km², are rejected before any sampling.
    if (gap.size() < 4 || AreaKm2(gap) < 1)
        return false;
    const Box box = BoxOf(gap);
    constexpr int kGrid = 48;
    size_t inGap = 0, inLake = 0;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // The centres of a 48×48 grid over the gap's box; samples outside the gap itself are
            // not counted.
            const Point p{box.xmin + (i + 0.5) / kGrid * (box.xmax - box.xmin),
                          box.ymin + (j + 0.5) / kGrid * (box.ymax - box.ymin)};
            if (!geoimport::RingContains(gap, p))
                continue;
            ++inGap;
            for (const auto& lake : lakes)
                if (!lake.rings.empty() && geoimport::RingContains(lake.rings[0], p)) {
                    ++inLake;
                    break;
                }
        }
    // Half or more: 1000 samples in the gap with 500 of them in lakes passes. A gap with no sample
    // inside it is false.
    return inGap > 0 && 2 * inLake >= inGap;
}

size_t RedrawAlongLakes(geoimport::FeatureCollection& water, const std::vector<Path>& lakes,
                        const std::vector<geoimport::Polygon>& outlines)
{
    size_t redrawn = 0;
    for (const Path& lake : lakes) {
        const Box lakeBox = BoxOf(lake);
        const double lakeKm2 = AreaKm2(lake);
        const NearShore shore(lake);
        for (auto& f : water.features) {
            if (f.Get("class") == "ocean" || f.polygons.empty() || !f.Extent().Intersects(lakeBox))
                continue;
            size_t points = 0, along = 0;
            double km2 = 0;
            for (const auto& p : f.polygons) {
                km2 += AreaKm2(p.rings[0]);
                for (const Point& q : p.rings[0]) {
                    ++points;
                    // A point counts when it falls in a marked shore cell or lies inside the gap.
                    along += shore.Near(q) || geoimport::RingContains(lake, q);
                }
            }
            const Box box = f.Extent();
            const bool within = box.xmin >= lakeBox.xmin && box.xmax <= lakeBox.xmax && box.ymin >= lakeBox.ymin &&
                                box.ymax <= lakeBox.ymax;
            // All three tests must hold. With 40 points and 9 along the shore, 36 < 40 and the
            // feature is skipped. A feature under a tenth of the gap's area is also skipped.
            if (!within || 4 * along < points || 10 * km2 < lakeKm2)
                continue;
            f.polygons = WithLakes(lake, f, outlines);
            f.properties[kAlongBorderLake] = "1";
            ++redrawn;
        }
    }
    return redrawn;
}

} // namespace francemap
