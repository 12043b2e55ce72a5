/*
 * Finds the boundary parts of area outlines. Every ring edge of every feature is first counted in
 * one table keyed by its unordered ends. Each edge is then kept when another ring shares it, or
 * when no water lies near its middle. The kept edges of each ring are gathered into runs, and a
 * closed ring's run through its first point is kept as one run.
 */
#include "tools/francemap/ShoreOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace francemap {

using geoimport::Path;
using geoimport::Point;

namespace {

// An edge by its two ends, the lower first: the same edge either way round.
struct Edge {
    Point a, b;
    bool operator==(const Edge& o) const { return a == o.a && b == o.b; }
};

// Ordering the ends makes a→b and b→a the same key. Ends must match exactly, so a shared boundary
// counts only where both rings use identical vertices.
Edge EdgeOf(const Point& p, const Point& q)
{
    const bool pFirst = p.x < q.x || (p.x == q.x && p.y < q.y);
    return pFirst ? Edge{p, q} : Edge{q, p};
}

struct EdgeHash {
    // Folds the bit patterns of the four coordinates into the hash, with an xor then a multiply
    // per value, so that equal edges hash alike.
    size_t operator()(const Edge& e) const
    {
        size_t h = 1469598103934665603ull;
        for (double v : {e.a.x, e.a.y, e.b.x, e.b.y}) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        return h;
    }
};

} // namespace

bool NearWater(const Point& p, const WaterAt& waterAt)
{
    if (waterAt(p))
        return true;
    // Offsets in metres are turned into degrees; an east-west offset is also divided by the cosine
    // of the latitude, since a degree of longitude shrinks away from the equator. The steps are
    // 100, 200 and 300 m, and the 1 m slack in the bound keeps the last step from being lost to
    // rounding, for at most 25 calls in all.
    const double perDegree = geoimport::kMetresPerDegree, cosLat = std::cos(p.y * M_PI / 180);
    for (double metres = kShoreMetres / 3; metres <= kShoreMetres + 1; metres += kShoreMetres / 3)
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4, d = metres / perDegree;
            if (waterAt(Point{p.x + d * std::sin(a) / cosLat, p.y + d * std::cos(a)}))
                return true;
        }
    return false;
}

std::vector<ShoreOutline> OutlinesOffShore(const geoimport::FeatureCollection& areas, const WaterAt& waterAt)
{
    std::unordered_map<Edge, int, EdgeHash> uses;
    for (const auto& f : areas.features)
        for (const auto& polygon : f.polygons)
            for (const Path& ring : polygon.rings)
                for (size_t i = 0; i + 1 < ring.size(); ++i)
                    ++uses[EdgeOf(ring[i], ring[i + 1])];
    std::vector<ShoreOutline> out(areas.features.size());
    for (size_t k = 0; k < areas.features.size(); ++k)
        for (const auto& polygon : areas.features[k].polygons)
            for (const Path& ring : polygon.rings) {
                const size_t edges = ring.size() < 2 ? 0 : ring.size() - 1;
                std::vector<bool> kept(edges);
                for (size_t i = 0; i < edges; ++i) {
                    const Point& a = ring[i];
                    const Point& b = ring[i + 1];
                    // An edge counted more than once is shared with another ring and is kept even
                    // beside water.
                    kept[i] = uses[EdgeOf(a, b)] > 1 || !NearWater(Point{(a.x + b.x) / 2, (a.y + b.y) / 2}, waterAt);
                }
                // The runs of kept edges; on a closed ring the run through its
                // first point is one run.
                size_t start = 0;
                const bool closed = edges > 1 && ring.front() == ring.back();
                // Starting after a dropped edge keeps the run across the closing point whole.
                // Example: kept T, T, F, T, T on a closed 5-edge ring gives start 2, and the loop
                // emits one run through ring[3], ring[4], ring[0], ring[1] and ring[2].
                if (closed) {
                    while (start < edges && kept[start])
                        ++start;
                    if (start == edges) { // the whole ring
                        out[k].lines.push_back(ring);
                        continue;
                    }
                }
                // shore becomes true once any edge of the feature's rings is dropped; a ring kept
                // whole leaves it as it was.
                out[k].shore = out[k].shore || std::find(kept.begin(), kept.end(), false) != kept.end();
                std::vector<Path>& lines = out[k].lines;
                for (size_t n = 0; n < edges; ++n) {
                    const size_t i = (start + n) % edges;
                    if (!kept[i])
                        continue;
                    // A run starts at the first edge visited, after a dropped edge, or at the
                    // first edge of an open ring, which must not join that ring's last edge.
                    if (n == 0 || !kept[(i + edges - 1) % edges] || (!closed && i == 0))
                        lines.push_back({ring[i]});
                    lines.back().push_back(ring[i + 1]);
                }
            }
    return out;
}

} // namespace francemap
