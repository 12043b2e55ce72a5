#include "routing/panel/RouteEnd.h"

#include <cmath>
#include <vector>

#include "shell/viewcore/RouteStep.h"
#include "sources/geocoder/Geocoder.h"

namespace {

// Squared distance in metres (near enough for choosing the nearest road).
double Distance2(float x0, float y0, float x1, float y1)
{
    const double k = std::cos(y0 * 0.017453292) * 111170.0;
    const double dx = (x1 - x0) * k, dy = (y1 - y0) * 111170.0;
    return dx * dx + dy * dy;
}

} // namespace

bool PlaceRouteEnd(CGeocoder& database, float x, float y, const RouteOptions& options, RoutePoint& out)
{
    // Widening boxes, the minor levels first: a point is best placed on the
    // street it lies on.
    for (const float metres : {200.0f, 1000.0f, 5000.0f, 20000.0f}) {
        const float dy = metres * 8.995233e-6f;
        const float dx = metres / static_cast<float>((std::cos(y * 0.017453292) + 0.1) * 111170.0);
        double best = -1;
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
                const double d = Distance2(x, y, px, py);
                if (best >= 0 && d >= best) continue;
                best = d;
                out.segment.CopyWithCountry(s);
                out.fraction = p.fraction;
                out.side = p.sideFlag ? 1 : 0;
                out.houseNumber = static_cast<int32_t>(p.houseNumber);
                out.x = px;
                out.y = py;
                out.offsetX = p.firstOffset;
                out.offsetY = p.secondOffset;
            }
        }
        if (best >= 0) return true;
    }
    return false;
}
