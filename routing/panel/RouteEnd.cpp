#include "routing/panel/RouteEnd.h"

#include <cmath>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "routing/core/MainNetwork.h"
#include "shell/viewcore/RouteStep.h"
#include "sources/geocoder/Geocoder.h"

namespace {

// Metres between two positions in degrees (near enough for choosing the
// nearest road).
double Metres(float x0, float y0, float x1, float y1)
{
    const double k = std::cos(y0 * 0.017453292) * 111170.0;
    return std::hypot((x1 - x0) * k, (y1 - y0) * 111170.0);
}

} // namespace

bool PlaceRouteEnd(CGeocoder& database, float x, float y, const RouteOptions& options, RoutePoint& out,
                   double* metres)
{
    // Widening boxes, the minor levels first: a point is best placed on the
    // street it lies on. The boxes beyond the bound only measure how far the
    // nearest road is.
    RoutePoint nearest;
    double best = -1, bestRank = -1; // metres; and those a tunnel is ranked at
    for (const float boxMetres : {200.0f, 1000.0f, static_cast<float>(kMaxRouteEndMetres), 5000.0f, 20000.0f}) {
        const float dy = boxMetres * 8.995233e-6f;
        const float dx = boxMetres / static_cast<float>((std::cos(y * 0.017453292) + 0.1) * 111170.0);
        for (int level = 4; level >= 0; --level) {
            std::vector<RoadSegment> found;
            database.FindRoadSegmentsNear(x, y, dx, dy, level, found, RequiredFlags(options),
                                          ExcludedFlags(options));
            for (const RoadSegment& s : found) {
                if ((s.startByte & 1) == 0 && (s.endByte & 1) == 0) continue;
                RouteStepPlacement p;
                if (!PlaceRouteStep(s, x, y, p)) continue;
                float px = 0, py = 0;
                s.PointAtFraction(px, py, p.fraction);
                const double d = Metres(x, y, px, py);
                const double rank = d + (s.IsTunnel() ? kTunnelMarginMetres : 0);
                if (bestRank >= 0 && rank >= bestRank) continue;
                best = d;
                bestRank = rank;
                nearest.segment.CopyWithCountry(s);
                nearest.fraction = p.fraction;
                nearest.side = p.sideFlag ? 1 : 0;
                nearest.houseNumber = static_cast<int32_t>(p.houseNumber);
                nearest.x = px;
                nearest.y = py;
                nearest.offsetX = p.firstOffset;
                nearest.offsetY = p.secondOffset;
                nearest.offRoadMetres = static_cast<float>(d);
            }
        }
        // A box's corners reach farther than its half-width: a road found
        // there may still have a nearer one in the next box.
        if (bestRank >= 0 && bestRank <= boxMetres)
            break;
    }
    if (metres)
        *metres = best;
    if (best < 0 || best > kMaxRouteEndMetres)
        return false;
    out.CopyFrom(nearest);
    return true;
}

std::string RouteEndPlace(CGeocoder& database, const RoutePoint& end)
{
    CMapCountry* country = nullptr;
    int32_t unit = -1;
    std::string name;
    if (database.FindTownAt(end.x, end.y, country, unit) && database.GetTownName(country, unit, name) && !name.empty())
        return name;
    // The outlines are simplified (Monaco's in 22 points misses its seafront):
    // the town of the nearest road that carries one, a few steps away.
    constexpr float kNearMetres = 150;
    const float dy = kNearMetres * 8.995233e-6f;
    const float dx = kNearMetres / static_cast<float>((std::cos(end.y * 0.017453292) + 0.1) * 111170.0);
    double best = kNearMetres;
    for (int level = 4; level >= 0; --level) {
        std::vector<RoadSegment> found;
        database.FindRoadSegmentsNear(end.x, end.y, dx, dy, level, found, 0, 0);
        for (const RoadSegment& s : found) {
            const int32_t side = s.leftUnit > 0 ? s.leftUnit : s.rightUnit;
            float nx = 0, ny = 0, fraction = 0, length = 0;
            bool atVertex = false, right = false;
            const double metres = NearestPointOnPolyline(end.x, end.y, s.X(), s.Y(), s.points ? s.pointCount : 0, nx,
                                                         ny, fraction, atVertex, length, right);
            std::string town;
            if (side > 0 && metres >= 0 && metres < best &&
                database.GetTownName(const_cast<CMapCountry*>(s.Country()), side, town) && !town.empty()) {
                best = metres;
                name = town;
            }
        }
    }
    // Outside every commune of a map that has them: beyond the borders.
    return name.empty() && database.HasTownOutlines() ? "\xE0 l'\xE9tranger" : name;
}
