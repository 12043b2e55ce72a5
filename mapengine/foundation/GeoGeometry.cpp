#include "mapengine/foundation/GeoGeometry.h"

#include <algorithm>
#include <cmath>

using namespace geo;

namespace {

// cos of a latitude in degrees: the scale of longitude against latitude.
double LonScale(float lat)
{
    return std::cos(lat * kDegToRad);
}

// Length of segment i -> i + 1 with x scaled by c (c = 1: planar).
double SegmentLength(const float* x, const float* y, int i, double c)
{
    const double dx = c * x[i + 1] - c * x[i];
    const double dy = static_cast<double>(y[i + 1]) - y[i];
    return std::sqrt(dx * dx + dy * dy);
}

// Sum of the segment lengths with x scaled by c; false for no point or a null array.
bool ScaledLength(double& length, const float* x, const float* y, int n, double c)
{
    length = 0;
    if (!x || !y || n <= 0)
        return false;
    for (int i = 0; i + 1 < n; ++i)
        length += SegmentLength(x, y, i, c);
    return true;
}

// Where the walk along the polyline stops: the segment holding the target
// length, the length before it, its own length and the position t (0..1) in it.
struct WalkStop {
    int segment = 0;
    double before = 0;
    double length = 0;
    double t = 0;
};

// Walks the segments (lengths scaled by c, then by factor) up to target. The
// last segment always holds what is left, so rounding at f = 1 ends on the
// last point; a segment of no length gives t = 0.
WalkStop Walk(const float* x, const float* y, int n, double c, double factor, double target)
{
    WalkStop s;
    for (int i = 0; i + 1 < n; ++i) {
        const double seg = SegmentLength(x, y, i, c) * factor;
        if (target <= s.before + seg || i + 2 == n) {
            s.segment = i;
            s.length = seg;
            s.t = seg > 0 ? std::clamp((target - s.before) / seg, 0.0, 1.0) : 0.0;
            return s;
        }
        s.before += seg;
    }
    return s;
}

bool ValidFraction(float f)
{
    return f >= 0 && f <= 1;
}

} // namespace

bool CGeoBox::SetFromPoints(int n, const float* x, const float* y)
{
    return PolylineBox(xmin, ymin, xmax, ymax, x, y, n);
}

void CGeoBox::Union(const CGeoBox& other)
{
    xmin = std::min(xmin, other.xmin);
    ymin = std::min(ymin, other.ymin);
    xmax = std::max(xmax, other.xmax);
    ymax = std::max(ymax, other.ymax);
}

bool CGeoBox::IsNear(float x, float y, float& radius) const
{
    const double c = LonScale(ymin);
    // The margins use the single-precision constants of the stored layers.
    const double lonMargin = radius / (c * 111111.111f);
    const float latMargin = radius * 9e-6f;
    if (x < xmin - lonMargin || y < ymin - latMargin || x > xmax + lonMargin || y > ymax + latMargin)
        return false;
    const float cx = (xmin + xmax) / 2;
    const float cy = (ymin + ymax) / 2;
    const double dx = c * (x - cx);
    const double dy = y - cy;
    const double distance = std::sqrt(dx * dx + dy * dy) * kMetresPerDegree;
    if (distance > radius)
        return false;
    radius = static_cast<float>(distance);
    return true;
}

bool GeoLength(double& length, const float* x, const float* y, int n)
{
    if (!ScaledLength(length, x, y, n, n > 0 && y ? LonScale(y[0]) : 1.0))
        return false;
    length *= kMetresPerDegree;
    return true;
}

bool PlanarLength(double& length, const float* x, const float* y, int n)
{
    return ScaledLength(length, x, y, n, 1.0);
}

bool PointAtFraction(float& outX, float& outY, const float* x, const float* y, int n, float f, float offset)
{
    if (!x || !y || n <= 0 || !ValidFraction(f))
        return false;
    if (n == 1) {
        outX = x[0];
        outY = y[0];
        return true;
    }
    double total;
    if (!GeoLength(total, x, y, n))
        return false;
    const double c = LonScale(y[0]);
    const WalkStop s = Walk(x, y, n, c, kMetresPerDegree, f * total);
    const int i = s.segment;
    const double sx = c * x[i] + s.t * (c * x[i + 1] - c * x[i]);
    double px = sx / c;
    double py = y[i] + s.t * (static_cast<double>(y[i + 1]) - y[i]);
    if (offset != 0) {
        // The sideways direction weighs the longitude difference by c twice.
        const double dX = c * x[i + 1] - c * x[i];
        const double dY = static_cast<double>(y[i + 1]) - y[i];
        const double o = std::sqrt(dY * dY + (c * dX) * (c * dX));
        if (o > 0) { // a segment of no length has no direction
            px += offset * (dY / o) / c * kDegreesPerMetre;
            py -= offset * (c * dX / o) * kDegreesPerMetre;
        }
    }
    outX = static_cast<float>(px);
    outY = static_cast<float>(py);
    return true;
}

bool PointAtFractionPlanar(float& outX, float& outY, int& segment, float& before, float& after, float& target,
                           const float* x, const float* y, int n, float f)
{
    if (!x || !y || n <= 0 || !ValidFraction(f))
        return false;
    if (n == 1) {
        outX = x[0];
        outY = y[0];
        segment = 0;
        before = after = target = 0;
        return true;
    }
    double total;
    if (!PlanarLength(total, x, y, n))
        return false;
    const double goal = f * total;
    const WalkStop s = Walk(x, y, n, 1.0, 1.0, goal);
    const int i = s.segment;
    outX = static_cast<float>(x[i] + s.t * (static_cast<double>(x[i + 1]) - x[i]));
    outY = static_cast<float>(y[i] + s.t * (static_cast<double>(y[i + 1]) - y[i]));
    segment = i;
    before = static_cast<float>(s.t * s.length);
    after = static_cast<float>(s.length - s.t * s.length);
    target = static_cast<float>(goal);
    return true;
}

void VertexCountAtFraction(float f, int& index, const float* x, const float* y, int n)
{
    index = 0;
    if (!x || !y || n <= 1 || f <= 0)
        return;
    // Compared in degrees: the metre factor would scale both sides alike.
    const double c = LonScale(y[0]);
    double total;
    ScaledLength(total, x, y, n, c);
    if (total == 0)
        return;
    if (f >= 1) {
        index = n - 2;
        return;
    }
    const double goal = f * total;
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        sum += SegmentLength(x, y, i, c);
        if (sum < goal)
            ++index;
    }
    index = std::min(index, n - 2);
}

bool PolylineBox(float& xmin, float& ymin, float& xmax, float& ymax, const float* x, const float* y, int n)
{
    if (!x || !y || n <= 0)
        return false;
    xmin = xmax = x[0];
    ymin = ymax = y[0];
    for (int i = 1; i < n; ++i) {
        xmin = std::min(xmin, x[i]);
        xmax = std::max(xmax, x[i]);
        ymin = std::min(ymin, y[i]);
        ymax = std::max(ymax, y[i]);
    }
    return true;
}

namespace {

struct UnitVector {
    double x, y, z;
};

// The sines and cosines are rounded to single precision, as the stored
// search radii were measured with them.
UnitVector ToUnitVector(double lon, double lat)
{
    const float cosLat = static_cast<float>(std::cos(lat * kDegToRad));
    const float sinLat = static_cast<float>(std::sin(lat * kDegToRad));
    const float cosLon = static_cast<float>(std::cos(lon * kDegToRad));
    const float sinLon = static_cast<float>(std::sin(lon * kDegToRad));
    return {static_cast<double>(cosLat) * cosLon, static_cast<double>(cosLat) * sinLon, sinLat};
}

} // namespace

double GreatCircleDistance(double lon1, double lat1, double lon2, double lat2)
{
    const UnitVector a = ToUnitVector(lon1, lat1);
    const UnitVector b = ToUnitVector(lon2, lat2);
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Rounded vectors may be a little longer than 1: keep asin defined.
    return std::asin(std::min(chord / 2, 1.0)) * kEarthDiameter;
}

bool PointInPolygon(float x, float y, int n, const float* xs, const float* ys)
{
    if (!xs || !ys || n <= 0)
        return false;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // Half-open in y: a vertex at the point's height counts for the edge
        // that rises from it only, and a horizontal edge never counts.
        const bool crosses = (y >= ys[i] && y < ys[j]) || (y >= ys[j] && y < ys[i]);
        if (crosses) {
            const double edgeX = xs[i] + (static_cast<double>(y) - ys[i]) * (static_cast<double>(xs[j]) - xs[i]) /
                                             (static_cast<double>(ys[j]) - ys[i]);
            if (x < edgeX)
                inside = !inside;
        }
    }
    return inside;
}

namespace {

struct Point2 {
    double x, y;
};

double Distance(Point2 a, Point2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

double NearestPointOnPolyline(float x, float y, const float* xs, const float* ys, int n, float& nearX, float& nearY,
                              float& fraction, bool& atVertex, float& length, bool& rightSide)
{
    fraction = 0;
    length = 0;
    atVertex = false;
    rightSide = true;
    if (!xs || !ys || n <= 0)
        return -1;
    nearX = xs[0];
    nearY = ys[0];
    const double c = LonScale(ys[0]);
    const Point2 q{c * x, y};
    if (n == 1) {
        atVertex = true;
        return Distance(q, {c * xs[0], static_cast<double>(ys[0])}) * kNearestMetresPerDegree;
    }

    double best = 1e25;
    Point2 bestPoint{c * xs[0], static_cast<double>(ys[0])};
    double bestAlong = 0;
    double sum = 0;
    bool side = true; // a segment of no length keeps the side of the one before
    for (int i = 0; i + 1 < n; ++i) {
        const Point2 s{c * xs[i], static_cast<double>(ys[i])};
        const Point2 e{c * xs[i + 1], static_cast<double>(ys[i + 1])};
        Point2 candidate;
        bool vertex;
        if (s.x == e.x && s.y == e.y) {
            candidate = s;
            vertex = true;
        } else {
            const double dx = e.x - s.x, dy = e.y - s.y;
            const double t = ((q.x - s.x) * dx + (q.y - s.y) * dy) / (dx * dx + dy * dy);
            const Point2 foot{s.x + t * dx, s.y + t * dy};
            // The side against the segment's direction: taken against the
            // foot, it would flip for a point before the segment's start.
            side = (q.x - s.x) * dy - (q.y - s.y) * dx >= 0;
            if ((foot.x - e.x) * (foot.x - s.x) + (foot.y - e.y) * (foot.y - s.y) <= 0) {
                candidate = foot;
                vertex = false;
            } else {
                candidate = Distance(q, s) < Distance(q, e) ? s : e;
                vertex = true;
            }
        }
        const double d = Distance(q, candidate);
        if (i == 0 || d < best) {
            best = d;
            bestPoint = candidate;
            atVertex = vertex;
            rightSide = side;
            bestAlong = sum + Distance(s, candidate);
        }
        sum += Distance(s, e);
    }
    length = static_cast<float>(sum * kNearestMetresPerDegree);
    nearX = static_cast<float>(bestPoint.x / c);
    nearY = static_cast<float>(bestPoint.y);
    if (length != 0)
        fraction = static_cast<float>(bestAlong * kNearestMetresPerDegree / length);
    return best * kNearestMetresPerDegree;
}
