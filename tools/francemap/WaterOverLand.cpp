/*
 * Finds water areas that hold land roads well inside them, and takes them out. LandRoadKm cuts
 * each road segment into pieces of at most 50 m and credits each piece to every area that holds
 * its midpoint at least kInsideMetres from the outline. DropWaterOverLand and FillLakesOverLand
 * both measure this and test each area with OverLand, which records the ones over land. The first
 * removes whole water features. The second turns holes of land polygons back into land, along with
 * the islands inside them.
 */
#include "tools/francemap/WaterOverLand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/francemap/AreaIndex.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Point;

namespace {

// Roads are measured in pieces of at most this length, each counted where
// its middle lies.
constexpr double kPieceMetres = 50;

// Outer rings add and holes subtract: each ring's area in square degrees is scaled by 111.32² and
// by the cosine of its first point's latitude. For example, a 0.01° square at 45° gives 1.239 ×
// 0.707 ≈ 0.876 km².
double AreaKm2(const std::vector<geoimport::Polygon>& polygons)
{
    double km2 = 0;
    for (const auto& p : polygons)
        for (size_t r = 0; r < p.rings.size(); ++r)
            km2 += (r == 0 ? 1 : -1) * std::fabs(geoimport::SignedArea(p.rings[r])) * 111.32 * 111.32 *
                   std::cos(p.rings[r][0].y * M_PI / 180);
    return km2;
}

} // namespace

std::vector<double> LandRoadKm(const geoimport::FeatureCollection& water,
                               const std::vector<const geoimport::RoadNetwork*>& roads)
{
    std::vector<const std::vector<geoimport::Polygon>*> areas;
    for (const auto& f : water.features)
        areas.push_back(&f.polygons);
    const AreaIndex index(areas);
    std::vector<double> km(areas.size(), 0);
    // The inside distance is converted from metres to degrees for NearOutline.
    const double inside = kInsideMetres / geoimport::kMetresPerDegree;
    for (const geoimport::RoadNetwork* network : roads)
        for (const geoimport::RoadEdge& e : network->edges) {
            if (e.bridge || e.tunnel)
                continue;
            for (size_t i = 1; i < e.points.size(); ++i) {
                const Point& a = e.points[i - 1];
                const Point& b = e.points[i];
                const double metres = std::hypot((b.x - a.x) * std::cos(a.y * M_PI / 180), b.y - a.y) *
                                      geoimport::kMetresPerDegree;
                // A 120 m segment gives ceil(2.4) = 3 pieces of 40 m, with midpoints at t = 1/6,
                // 1/2 and 5/6. A zero-length segment still gives one piece, which adds 0 km.
                const int pieces = std::max(1, static_cast<int>(std::ceil(metres / kPieceMetres)));
                for (int k = 0; k < pieces; ++k) {
                    const double t = (k + 0.5) / pieces;
                    const Point mid{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                    // Areas that overlap each get the full length of the piece.
                    index.ForEachAt(mid, [&](size_t area) {
                        if (!index.NearOutline(area, mid, inside))
                            km[area] += metres / pieces / 1000;
                    });
                }
            }
        }
    return km;
}

namespace {

// Whether `water` (one area, with `roadKm` of land roads inside) is over
// land; if so, what is said of it.
bool OverLand(const std::string& name, const std::vector<geoimport::Polygon>& polygons, double roadKm,
              std::vector<WaterOverLand>& found)
{
    const double km2 = AreaKm2(polygons);
    // Both bounds must hold, so a 20 km² area needs max(2, 0.3 × 20) = 6 km of roads.
    if (roadKm < kOverLandKm || roadKm < kOverLandKmPerKm2 * km2)
        return false;
    // The first vertex of the first outer ring, or a default Point when there is none.
    const Point at = polygons.empty() || polygons[0].rings.empty() ? Point{} : polygons[0].rings[0][0];
    found.push_back({name, km2, roadKm, at});
    return true;
}

void LargestRoadLengthFirst(std::vector<WaterOverLand>& found)
{
    // std::sort is not stable, so areas with equal roadKm end up in no set order.
    std::sort(found.begin(), found.end(),
              [](const WaterOverLand& a, const WaterOverLand& b) { return a.roadKm > b.roadKm; });
}

} // namespace

std::vector<WaterOverLand> DropWaterOverLand(geoimport::FeatureCollection& water,
                                             const std::vector<const geoimport::RoadNetwork*>& roads)
{
    const std::vector<double> km = LandRoadKm(water, roads);
    std::vector<WaterOverLand> dropped;
    std::vector<geoimport::Feature> kept;
    for (size_t i = 0; i < water.features.size(); ++i)
        if (!OverLand(water.features[i].Get("name"), water.features[i].polygons, km[i], dropped))
            kept.push_back(std::move(water.features[i]));
    water.features = std::move(kept);
    LargestRoadLengthFirst(dropped);
    return dropped;
}

std::vector<WaterOverLand> FillLakesOverLand(std::vector<geoimport::Polygon>& land,
                                             const std::vector<const geoimport::RoadNetwork*>& roads)
{
    geoimport::FeatureCollection lakes;
    std::vector<std::pair<size_t, size_t>> ringOf; // polygon, ring
    // Each hole (ring index 1 or more) becomes a one-ring lake feature, and ringOf maps the lake
    // back to its polygon and ring.
    for (size_t i = 0; i < land.size(); ++i)
        for (size_t r = 1; r < land[i].rings.size(); ++r) {
            geoimport::Feature f;
            f.polygons.push_back(geoimport::Polygon{{land[i].rings[r]}});
            lakes.features.push_back(std::move(f));
            ringOf.emplace_back(i, r);
        }
    const std::vector<double> km = LandRoadKm(lakes, roads);
    std::vector<WaterOverLand> filled;
    std::vector<geoimport::Path> holes;
    std::vector<std::vector<bool>> fill(land.size());
    for (size_t k = 0; k < ringOf.size(); ++k)
        if (OverLand("", lakes.features[k].polygons, km[k], filled)) {
            const auto [i, r] = ringOf[k];
            // fill[i] is sized only for polygons that have a filled hole; for the others, the r >=
            // size test keeps every ring.
            fill[i].resize(land[i].rings.size(), false);
            fill[i][r] = true;
            holes.push_back(land[i].rings[r]);
        }
    // The land loses those holes, and the islands in them (their own rings
    // would make water of them again).
    auto inFilledHole = [&](const geoimport::Polygon& p) {
        for (const geoimport::Path& hole : holes)
            if (geoimport::RingContains(hole, p.rings[0][0]))
                return true;
        return false;
    };
    std::vector<geoimport::Polygon> kept;
    for (size_t i = 0; i < land.size(); ++i) {
        // Polygons with no rings are dropped as well.
        if (land[i].rings.empty() || inFilledHole(land[i]))
            continue;
        geoimport::Polygon p;
        for (size_t r = 0; r < land[i].rings.size(); ++r)
            if (r >= fill[i].size() || !fill[i][r])
                p.rings.push_back(std::move(land[i].rings[r]));
        kept.push_back(std::move(p));
    }
    land = std::move(kept);
    LargestRoadLengthFirst(filled);
    return filled;
}

} // namespace francemap
