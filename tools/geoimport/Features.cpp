/*
 * Geometry helpers over the feature model: boxes that grow from an empty state, extents of
 * features, collections and road networks, great-circle lengths, ring area and containment, and a
 * label point found by scanning horizontal lines through a polygon.
 */
#include "tools/geoimport/Features.h"

#include <algorithm>
#include <cmath>

namespace geoimport {

void Box::Add(const Point& p)
{
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
}

void Box::Add(const Box& b)
{
    // An empty box still holds its sentinel corners, and adding them would stretch this box out to
    // plus and minus 1e300.
    if (!b.Valid())
        return;
    Add(Point{b.xmin, b.ymin});
    Add(Point{b.xmax, b.ymax});
}

bool Box::Intersects(const Box& b) const
{
    return Valid() && b.Valid() && xmin <= b.xmax && b.xmin <= xmax && ymin <= b.ymax && b.ymin <= ymax;
}

std::string Feature::Get(const std::string& key, const std::string& fallback) const
{
    auto it = properties.find(key);
    return it == properties.end() ? fallback : it->second;
}

Box Feature::Extent() const
{
    Box box;
    for (const Point& p : points)
        box.Add(p);
    for (const Path& l : lines)
        for (const Point& p : l)
            box.Add(p);
    // Only the outer ring counts, since the holes lie inside it.
    for (const Polygon& poly : polygons)
        if (!poly.rings.empty())
            for (const Point& p : poly.rings[0])
                box.Add(p);
    return box;
}

Box FeatureCollection::Extent() const
{
    Box box;
    for (const Feature& f : features)
        box.Add(f.Extent());
    return box;
}

Box RoadNetwork::Extent() const
{
    Box box;
    for (const RoadEdge& e : edges)
        for (const Point& p : e.points)
            box.Add(p);
    return box;
}

double PathLengthMetres(const Path& path)
{
    // Haversine formula on a sphere of the mean Earth radius in metres; a path of zero or one
    // point measures 0.
    constexpr double kRadius = 6371008.8;
    constexpr double kRad = M_PI / 180.0;
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        double la1 = path[i - 1].y * kRad, la2 = path[i].y * kRad;
        double dla = la2 - la1, dlo = (path[i].x - path[i - 1].x) * kRad;
        double a = std::sin(dla / 2) * std::sin(dla / 2) +
                   std::cos(la1) * std::cos(la2) * std::sin(dlo / 2) * std::sin(dlo / 2);
        // Rounding can push sqrt(a) just above 1, where asin is undefined.
        total += 2 * kRadius * std::asin(std::min(1.0, std::sqrt(a)));
    }
    return total;
}

double SignedArea(const Path& ring)
{
    double a = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Point& p = ring[i];
        const Point& q = ring[(i + 1) % n];
        // Shoelace sum; for a closed ring the last term pairs two equal points and adds 0.
        // Example: (0,0),(1,0),(1,1),(0,1) sums 0+1+1+0=2, so the area is +1.
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

bool RingContains(const Path& ring, const Point& p)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point& a = ring[i];
        const Point& b = ring[j];
        // Half-open test: an edge counts only when its ends lie on opposite sides of the
        // horizontal through p, so horizontal edges are skipped (no division by zero) and a shared
        // vertex counts once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

namespace {

// Crossings of the horizontal line at y with the rings, sorted.
std::vector<double> Crossings(const std::vector<Path>& rings, double y)
{
    std::vector<double> xs;
    for (const Path& ring : rings)
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Point& a = ring[i];
            const Point& b = ring[j];
            // Same half-open rule as RingContains; hole edges are included, so each consecutive
            // pair of sorted crossings bounds a run inside the outer ring and outside the holes.
            if ((a.y > y) != (b.y > y))
                xs.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
        }
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

Point LabelPoint(const Polygon& polygon)
{
    if (polygon.rings.empty() || polygon.rings[0].empty())
        return {};
    Box box;
    for (const Point& p : polygon.rings[0])
        box.Add(p);
    // Try a few latitudes around the middle; keep the widest inside run.
    Point best{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    // Below any width, so even a zero-width run replaces the box centre, which stays only when no
    // latitude crosses the ring.
    double bestWidth = -1;
    for (double f : {0.5, 0.4, 0.6, 0.3, 0.7}) {
        double y = box.ymin + f * (box.ymax - box.ymin);
        std::vector<double> xs = Crossings(polygon.rings, y);
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            double w = xs[i + 1] - xs[i];
            // Prefer the middle latitude: others must be clearly wider.
            double weight = f == 0.5 ? w : w * 0.8;
            // An off-middle run must be more than 1.25 times as wide as the best middle one: width
            // 10 at the middle and 12 at 0.4 compare as 10 against 9.6, so the middle wins.
            if (weight > bestWidth) {
                bestWidth = weight;
                best = Point{(xs[i] + xs[i + 1]) / 2, y};
            }
        }
    }
    return best;
}

} // namespace geoimport
