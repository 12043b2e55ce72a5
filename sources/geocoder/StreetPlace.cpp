/*
 * Picks a point for a street answer made of several segments. PlaceOnStreet first tries, for a
 * positive house number, the segment whose number ranges lie nearest that number, and asks it to
 * place a number of the right parity. When no segment has a range, or that placement fails, it
 * projects the length-weighted centre of the segment midpoints onto the nearest segment line.
 */
#include "sources/geocoder/StreetPlace.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "mapengine/foundation/GeoGeometry.h"

namespace {

// How far a number lies from a range (bounds in either order, 0 for none),
// and the nearest number of the range's parity there; INT_MAX for no range.
int DistanceToRange(int a, int b, int number, int& nearest)
{
    if (a == 0 && b == 0)
        return INT_MAX;
    const int hi = std::max(a, b), lo = std::min(a, b) == 0 ? hi : std::min(a, b);
    nearest = std::clamp(number, lo, hi);
    // Steps toward hi to keep hi's parity. For 2..10 and 5, the clamp gives 5 and (5 - 10) % 2 is
    // -1, so nearest becomes 6; a clamp equal to hi needs no step.
    if ((nearest - hi) % 2 != 0)
        nearest += nearest < hi ? 1 : -1;
    // The distance ignores parity, so any number inside the range scores 0.
    return std::abs(number - std::clamp(number, lo, hi));
}

bool AtNearestNumber(const std::vector<RoadSegment>& street, int number, float& x, float& y)
{
    const RoadSegment* best = nullptr;
    int bestDistance = INT_MAX, bestNumber = 0;
    for (const RoadSegment& s : street)
        for (const auto& [a, b] : {std::pair<int, int>{s.firstRangeStart, s.firstRangeEnd},
                                  std::pair<int, int>{s.secondRangeStart, s.secondRangeEnd}}) {
            int nearest = 0;
            const int distance = DistanceToRange(a, b, number, nearest);
            // Strictly smaller, so on a tie the earlier segment, and its first range, wins. A pair
            // without a range returns INT_MAX and is never taken, leaving best null.
            if (distance < bestDistance) {
                best = &s;
                bestDistance = distance;
                bestNumber = nearest;
            }
        }
    return best && best->PointForHouseNumber(x, y, bestNumber, 0);
}

bool AtMiddle(const std::vector<RoadSegment>& street, bool geographic, float& x, float& y)
{
    // The segments' middles weighed by their lengths, then the point of the
    // street nearest them: a bent street's mean may lie off it.
    double sx = 0, sy = 0, weight = 0;
    for (const RoadSegment& s : street) {
        float mx = 0, my = 0;
        s.Midpoint(mx, my, geographic);
        // The floor of 1 keeps zero-length segments in the mean and makes the weight positive for
        // any non-empty street.
        const double w = std::max(s.length, 1.0f);
        sx += mx * w;
        sy += my * w;
        weight += w;
    }
    if (weight <= 0)
        return false;
    const auto cx = static_cast<float>(sx / weight), cy = static_cast<float>(sy / weight);
    double bestMetres = -1;
    for (const RoadSegment& s : street) {
        float nx = 0, ny = 0, fraction = 0, length = 0;
        bool atVertex = false, right = false;
        const double metres = NearestPointOnPolyline(cx, cy, s.X(), s.Y(), s.points ? s.pointCount : 0, nx, ny,
                                                     fraction, atVertex, length, right);
        if (metres >= 0 && (bestMetres < 0 || metres < bestMetres)) {
            bestMetres = metres;
            x = nx;
            y = ny;
        }
    }
    return bestMetres >= 0;
}

} // namespace

bool PlaceOnStreet(const std::vector<RoadSegment>& street, int houseNumber, bool geographic, float& x, float& y)
{
    if (street.empty())
        return false;
    if (houseNumber > 0 && AtNearestNumber(street, houseNumber, x, y))
        return true;
    return AtMiddle(street, geographic, x, y);
}
