/*
 * Finds the points a few metres either side of a line's midpoint by length, and the administrative
 * unit at each. SidePoints measures lengths in metres with a flat scale taken at the first point's
 * latitude. It walks to half the total length and offsets along the left normal. SideUnits looks
 * up those points and fills an empty side from the middle or the other side.
 */
#include "tools/francemap/RoadSides.h"
#include "tools/geoimport/Simplify.h"

#include <cmath>

namespace francemap {

using geoimport::Point;

namespace {

using geoimport::kMetresPerDegree;
// Far enough off the centre line to leave a boundary drawn along it, near
// enough to stay on the street's own block.
constexpr double kSideMetres = 6.0;

} // namespace

void SidePoints(const geoimport::Path& line, Point& left, Point& right, Point& middle)
{
    // All three start at the middle vertex. They stay there when the line has fewer than two
    // points or no length. An empty line gives a default Point.
    middle = left = right = line.empty() ? Point{} : line[line.size() / 2];
    if (line.size() < 2)
        return;
    const double cosLat = std::cos(line[0].y * M_PI / 180);
    auto metres = [&](const Point& a, const Point& b) {
        return std::hypot((b.x - a.x) * cosLat, b.y - a.y) * kMetresPerDegree;
    };
    double total = 0;
    for (size_t i = 1; i < line.size(); ++i)
        total += metres(line[i - 1], line[i]);
    if (total <= 0)
        return;
    double walked = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const Point& a = line[i - 1];
        const Point& b = line[i];
        const double d = metres(a, b);
        // Zero-length segments are skipped, so t never divides by zero. The first segment whose
        // end reaches half the total holds the middle.
        if (d <= 0 || walked + d < total / 2) {
            walked += d;
            continue;
        }
        // For example, with total 100, walked 40 and d 20, t is 0.5, so the middle falls halfway
        // along this segment.
        const double t = (total / 2 - walked) / d;
        middle = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        // Unit normal in metres, turned left of a->b, back into degrees.
        const double ex = (b.x - a.x) * cosLat * kMetresPerDegree / d, ey = (b.y - a.y) * kMetresPerDegree / d;
        const double nx = -ey * kSideMetres / (cosLat * kMetresPerDegree), ny = ex * kSideMetres / kMetresPerDegree;
        left = Point{middle.x + nx, middle.y + ny};
        right = Point{middle.x - nx, middle.y - ny};
        return;
    }
}

void SideUnits(const geoimport::Path& line, const UnitAt& unitAt, int32_t& left, int32_t& right)
{
    Point l, r, m;
    SidePoints(line, l, r, m);
    left = unitAt(l);
    right = unitAt(r);
    // The middle is looked up only when a side is empty. If both sides and the middle are 0, both
    // sides stay 0.
    if (left == 0 || right == 0) {
        const int32_t middle = unitAt(m);
        if (left == 0)
            left = middle != 0 ? middle : right;
        if (right == 0)
            right = middle != 0 ? middle : left;
    }
}

} // namespace francemap
