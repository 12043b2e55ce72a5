#include "routing/panel/RouteEnd.h"

#include <algorithm>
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

// The nearest road found so far of one kind, and where the end lies on it.
struct NearestRoad {
    double metres = -1;
    RoutePoint end;

    bool Within(double bound) const { return metres >= 0 && metres <= bound; }
};

} // namespace

bool PlaceRouteEnd(CGeocoder& database, float x, float y, const RouteOptions& options, RoutePoint& out,
                   double* metres)
{
    // Widening boxes, the minor levels first: a point is best placed on the
    // street it lies on. The boxes beyond the bound only measure how far the
    // nearest road is. A road joined only at its ends is kept apart: it takes
    // the end only when no other road lies within the bound.
    NearestRoad other, joinedAtEnds;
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
                NearestRoad& nearest = JoinedOnlyAtItsEnds(s) ? joinedAtEnds : other;
                if (nearest.metres >= 0 && d >= nearest.metres) continue;
                nearest.metres = d;
                nearest.end.segment.CopyWithCountry(s);
                nearest.end.fraction = p.fraction;
                nearest.end.side = p.sideFlag ? 1 : 0;
                nearest.end.houseNumber = static_cast<int32_t>(p.houseNumber);
                nearest.end.x = px;
                nearest.end.y = py;
                nearest.end.offsetX = p.firstOffset;
                nearest.end.offsetY = p.secondOffset;
                nearest.end.offRoadMetres = static_cast<float>(d);
            }
        }
        // The box holds every road within its half-width (its corners reach
        // farther: a road found there may still have a nearer one in the
        // next box). Past the bound, a road joined at its ends will do.
        if (other.Within(boxMetres) || (boxMetres >= kMaxRouteEndMetres && joinedAtEnds.Within(kMaxRouteEndMetres)))
            break;
    }
    const NearestRoad* placed = other.Within(kMaxRouteEndMetres)          ? &other
                                : joinedAtEnds.Within(kMaxRouteEndMetres) ? &joinedAtEnds
                                                                           : nullptr;
    if (metres && placed)
        *metres = placed->metres;
    else if (metres) // the nearer of the two found (-1: none)
        *metres = other.metres < 0 || joinedAtEnds.metres < 0 ? std::max(other.metres, joinedAtEnds.metres)
                                                              : std::min(other.metres, joinedAtEnds.metres);
    if (!placed)
        return false;
    out.CopyFrom(placed->end);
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
