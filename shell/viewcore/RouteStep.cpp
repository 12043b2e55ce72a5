/*
 * Places a route step on a road segment. PlaceRouteStep finds the nearest point on the segment and
 * its fraction, the part it lies on, that side's house number and the side flag. RouteStepOffsets
 * then turns that part's direction into the marker's two offsets.
 */
#include "shell/viewcore/RouteStep.h"

#include <cmath>

#include "mapengine/foundation/GeoGeometry.h"
#include "shell/viewcore/ViewCommands.h"

namespace {

constexpr double kMetresPerDegree = 111111;
constexpr double kDegreesPerNineMetres = 9.000009e-6;
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

bool RouteStepSideFlag(bool rightSide, uint8_t direction, uint8_t startByte, uint8_t endByte)
{
    const bool b6 = (direction & 0x40) != 0;
    const bool h1 = (startByte & 1) != 0;
    const bool h2 = (endByte & 1) != 0;
    // Right side: true when start bit 0 is set and end bit 0 and direction bit 6 are not both set.
    // Left side: false only when end bit 0 is set and either the start bit or bit 6 is clear.
    if (rightSide)
        return h1 && (!h2 || !b6);
    return h2 ? (h1 && b6) : true;
}

void RouteStepOffsets(bool rightSide, double latitude, double dx, double dy, float& first, float& second)
{
    const double c = std::cos(latitude * kRadiansPerDegree);
    const double e = c * dx * kMetresPerDegree;
    const double n = dy * kMetresPerDegree;
    const double o = std::sqrt(e * e + n * n);
    // Two equal points in a row make a part of no length: no direction to
    // set the marker off by (the quotients would be NaN).
    if (o == 0 || c == 0) {
        first = second = 0;
        return;
    }
    // The offset is perpendicular to the part, to its right for the right side. A part due east
    // (dx 0.001, dy 0) at latitude 0 gives first 0 and second -1/111111, south of the road.
    const double sign = rightSide ? 1 : -1;
    first = static_cast<float>(sign * n / o * kDegreesPerNineMetres);
    second = static_cast<float>(-sign * e / o / (c * kMetresPerDegree));
}

bool PlaceRouteStep(const RoadSegment& segment, float x, float y, RouteStepPlacement& out)
{
    const RoadSegment copy(segment);
    const int n = copy.pointCount;
    if (n < 2 || !copy.X() || !copy.Y())
        return false;
    const float* xs = copy.X();
    const float* ys = copy.Y();
    float nearX = 0, nearY = 0, length = 0;
    bool atVertex = false;
    NearestPointOnPolyline(x, y, xs, ys, n, nearX, nearY, out.fraction, atVertex, length, out.rightSide);
    VertexCountAtFraction(out.fraction, out.part, xs, ys, n);
    // Clamped to 0..n-2 so that points i and i + 1 below exist.
    if (out.part < 0)
        out.part = 0;
    if (out.part > n - 2)
        out.part = n - 2;

    const long a = out.rightSide ? copy.firstRangeStart : copy.secondRangeStart;
    const long b = out.rightSide ? copy.firstRangeEnd : copy.secondRangeEnd;
    // A segment whose four bounds are all 0 has no numbers on either side.
    const bool numbered = copy.firstRangeStart || copy.firstRangeEnd || copy.secondRangeStart || copy.secondRangeEnd;
    out.houseNumber = numbered ? RouteStepHouseNumber(a, b, out.fraction) : 0;
    out.sideFlag = RouteStepSideFlag(out.rightSide, copy.direction, copy.startByte, copy.endByte);
    const int i = out.part;
    RouteStepOffsets(out.rightSide, ys[0], static_cast<double>(xs[i + 1]) - xs[i],
                     static_cast<double>(ys[i + 1]) - ys[i], out.firstOffset, out.secondOffset);
    return true;
}
