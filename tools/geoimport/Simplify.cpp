/*
 * Simplifies feature geometry to a tolerance in degrees, and sizes the cell grid of a block from
 * its scale range. ToleranceForScale turns a ground resolution into that tolerance. SimplifyLine
 * runs Douglas-Peucker through MarkKept, SimplifyRing cuts a closed ring into two open halves for
 * it, and SimplifyFeature applies both to every part, dropping parts that shrink below the
 * tolerance.
 */
#include "tools/geoimport/Simplify.h"

#include <algorithm>
#include <cmath>

namespace geoimport {

double ToleranceForScale(double metresPerPixel, double pixels)
{
    // Example: 10 m per pixel and 0.5 pixel give 5 / 111320, about 0.000045 degrees.
    return metresPerPixel <= 0 ? 0 : metresPerPixel * pixels / kMetresPerDegree;
}

namespace {

double SegmentDistanceSq(const Point& p, const Point& a, const Point& b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = dx * dx + dy * dy;
    // t is the position of p's projection along ab. It is clamped to the segment, so a point
    // beyond an end is measured to that end; a zero-length segment is measured to a.
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Iterative Douglas-Peucker over [first, last] (no recursion depth limit).
void MarkKept(const Path& line, double tolSq, std::vector<char>& keep)
{
    // Callers give at least two points. Distances stay squared and are compared with the squared
    // tolerance, which avoids square roots.
    std::vector<std::pair<size_t, size_t>> stack{{0, line.size() - 1}};
    while (!stack.empty()) {
        auto [first, last] = stack.back();
        stack.pop_back();
        double worst = -1;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            double d = SegmentDistanceSq(line[i], line[first], line[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // A range with no inner point keeps worst at -1 and ends there. Otherwise the farthest
        // point is kept and both sides of it are examined in turn.
        if (worst > tolSq) {
            keep[at] = 1;
            stack.push_back({first, at});
            stack.push_back({at, last});
        }
    }
}

} // namespace

Path SimplifyLine(const Path& line, double tolerance)
{
    if (line.size() <= 2 || tolerance <= 0)
        return line;
    std::vector<char> keep(line.size(), 0);
    // Both ends are kept whatever their distance.
    keep.front() = keep.back() = 1;
    MarkKept(line, tolerance * tolerance, keep);
    Path out;
    for (size_t i = 0; i < line.size(); ++i)
        if (keep[i])
            out.push_back(line[i]);
    return out;
}

bool SimplifyRing(const Path& ring, double tolerance, Path& out)
{
    out.clear();
    if (ring.size() < 3)
        return false;
    Box box;
    for (const Point& p : ring)
        box.Add(p);
    // A ring whose box fits within the tolerance on both sides would be a speck at this scale.
    if (tolerance > 0 && box.Width() <= tolerance && box.Height() <= tolerance)
        return false;
    Path closed = ring;
    if (!(closed.front() == closed.back()))
        closed.push_back(closed.front());
    if (tolerance <= 0) {
        out = closed;
        // Three distinct points plus the closing repeat are the least that encloses an area.
        return closed.size() >= 4;
    }
    // Split at the point farthest from the start so that both halves are
    // open lines for Douglas-Peucker.
    size_t far = 0;
    double best = -1;
    for (size_t i = 1; i + 1 < closed.size(); ++i) {
        double dx = closed[i].x - closed[0].x, dy = closed[i].y - closed[0].y;
        if (dx * dx + dy * dy > best) {
            best = dx * dx + dy * dy;
            far = i;
        }
    }
    if (far == 0)
        return false;
    // The two halves share the far point, and b's copy of it is skipped when they are joined.
    Path a(closed.begin(), closed.begin() + far + 1);
    Path b(closed.begin() + far, closed.end());
    a = SimplifyLine(a, tolerance);
    b = SimplifyLine(b, tolerance);
    out = a;
    out.insert(out.end(), b.begin() + 1, b.end());
    return out.size() >= 4;
}

Feature SimplifyFeature(const Feature& feature, double tolerance)
{
    Feature out;
    out.properties = feature.properties;
    out.points = feature.points;
    for (const Path& line : feature.lines) {
        Path s = SimplifyLine(line, tolerance);
        Box box;
        for (const Point& p : s)
            box.Add(p);
        // A simplified line whose box fits within the tolerance on both sides is dropped, like a
        // collapsed ring.
        if (s.size() >= 2 && (tolerance <= 0 || box.Width() > tolerance || box.Height() > tolerance))
            out.lines.push_back(std::move(s));
    }
    for (const Polygon& poly : feature.polygons) {
        Polygon sp;
        for (size_t r = 0; r < poly.rings.size(); ++r) {
            Path ring;
            // A collapsed hole is dropped alone; a collapsed outer ring drops the whole polygon.
            if (SimplifyRing(poly.rings[r], tolerance, ring))
                sp.rings.push_back(std::move(ring));
            else if (r == 0)
                break; // the outer ring collapsed: the area goes
        }
        if (!sp.rings.empty())
            out.polygons.push_back(std::move(sp));
    }
    return out;
}

GridSize ChooseGrid(const Box& extent, double minScale, double maxScale, double cellPixels, int maxSide)
{
    GridSize g;
    if (!extent.Valid())
        return g;
    // With one scale missing, the range is taken as a factor of 16 around the other; with both
    // missing, it runs from 1 to 16.
    double lo = minScale > 0 ? minScale : (maxScale > 0 ? maxScale / 16 : 1);
    double hi = maxScale > 0 ? maxScale : lo * 16;
    double scale = std::sqrt(lo * hi);
    double cellDegrees = scale * cellPixels / kMetresPerDegree;
    double midLat = (extent.ymin + extent.ymax) / 2 * M_PI / 180;
    // Longitude degrees shrink with cos(latitude), and the 0.2 floor keeps cells at most five
    // times wider near the poles. Example: scales 10 and 160 give 40 m per pixel, so a cell is
    // 0.276 degrees high and 0.552 wide at latitude 60, and a 2 by 1 degree extent gets 4 by 4
    // cells.
    double cellX = cellDegrees / std::max(0.2, std::cos(midLat));
    g.cols = std::clamp(static_cast<int>(std::ceil(extent.Width() / cellX)), 1, maxSide);
    g.rows = std::clamp(static_cast<int>(std::ceil(extent.Height() / cellDegrees)), 1, maxSide);
    return g;
}

} // namespace geoimport
