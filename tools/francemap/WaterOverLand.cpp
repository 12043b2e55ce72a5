#include "tools/francemap/WaterOverLand.h"

#include <algorithm>
#include <cmath>

#include "tools/francemap/AreaIndex.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Point;

namespace {

// Roads are measured in pieces of at most this length, each counted where
// its middle lies.
constexpr double kPieceMetres = 50;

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
                const int pieces = std::max(1, static_cast<int>(std::ceil(metres / kPieceMetres)));
                for (int k = 0; k < pieces; ++k) {
                    const double t = (k + 0.5) / pieces;
                    const Point mid{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                    index.ForEachAt(mid, [&](size_t area) {
                        if (!index.NearOutline(area, mid, inside))
                            km[area] += metres / pieces / 1000;
                    });
                }
            }
        }
    return km;
}

std::vector<WaterOverLand> DropWaterOverLand(geoimport::FeatureCollection& water,
                                             const std::vector<const geoimport::RoadNetwork*>& roads)
{
    const std::vector<double> km = LandRoadKm(water, roads);
    std::vector<WaterOverLand> dropped;
    std::vector<geoimport::Feature> kept;
    for (size_t i = 0; i < water.features.size(); ++i) {
        geoimport::Feature& f = water.features[i];
        const double km2 = AreaKm2(f.polygons);
        if (km[i] >= kOverLandKm && km[i] >= kOverLandKmPerKm2 * km2) {
            const Point at = f.polygons.empty() || f.polygons[0].rings.empty() ? Point{} : f.polygons[0].rings[0][0];
            dropped.push_back({f.Get("name"), km2, km[i], at});
            continue;
        }
        kept.push_back(std::move(f));
    }
    water.features = std::move(kept);
    std::sort(dropped.begin(), dropped.end(),
              [](const WaterOverLand& a, const WaterOverLand& b) { return a.roadKm > b.roadKm; });
    return dropped;
}

} // namespace francemap
