#include "routing/core/MainNetwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/LargePages.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "routing/core/RoutePoint.h"

namespace {

// Arrays of a country's graph take megabytes each.
template <class T>
using Array = std::vector<T, largepages::Allocator<T>>;

// The graph whose vertices are the graph's edges (a way of driving a road)
// and whose arcs are the moves the search makes from one to the next: on to
// an edge leaving the road's end, never back along the same road. A road
// reached only by turning back (a dead end) then lies outside the main part.
struct MoveGraph {
    Array<const RouteGraphEdge*> edges;
    Array<int32_t> first; // moves of edge v: targets[first[v] .. first[v + 1])
    Array<int32_t> targets;
};

MoveGraph MoveGraphOf(const CRouteGraph& graph)
{
    MoveGraph g;
    const RouteArena<RouteGraphEdge>& edges = graph.Edges();
    g.edges.reserve(edges.size());
    for (const RouteGraphEdge& e : edges)
        g.edges.push_back(&e);
    g.first.reserve(g.edges.size() + 1);
    g.first.push_back(0);
    // Most road ends join two or three roads.
    g.targets.reserve(2 * g.edges.size());
    for (const RouteGraphEdge* p : g.edges) {
        for (const RouteGraphEdge* n = p->to->edges; n; n = n->next)
            if (n->id != -p->id)
                g.targets.push_back(static_cast<int32_t>(edges.IndexOf(n)));
        g.first.push_back(static_cast<int32_t>(g.targets.size()));
    }
    return g;
}

// The strongly connected part of each vertex (Tarjan's algorithm, without
// recursion: a country's graph is deep).
Array<int32_t> StrongParts(const MoveGraph& g, int32_t& partCount)
{
    const auto n = static_cast<int32_t>(g.first.size()) - 1;
    Array<int32_t> order(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0), part(static_cast<size_t>(n), -1),
        stack;
    Array<std::pair<int32_t, int32_t>> calls; // (vertex, next arc to follow)
    int32_t counter = 0;
    partCount = 0;
    for (int32_t root = 0; root < n; ++root) {
        if (order[static_cast<size_t>(root)] >= 0)
            continue;
        calls.emplace_back(root, g.first[static_cast<size_t>(root)]);
        order[static_cast<size_t>(root)] = low[static_cast<size_t>(root)] = counter++;
        stack.push_back(root);
        while (!calls.empty()) {
            auto& [v, next] = calls.back();
            const auto vi = static_cast<size_t>(v);
            if (next < g.first[vi + 1]) {
                const int32_t w = g.targets[static_cast<size_t>(next++)];
                const auto wi = static_cast<size_t>(w);
                if (order[wi] < 0) {
                    order[wi] = low[wi] = counter++;
                    stack.push_back(w);
                    calls.emplace_back(w, g.first[wi]);
                } else if (part[wi] < 0) {
                    low[vi] = std::min(low[vi], order[wi]);
                }
                continue;
            }
            if (low[vi] == order[vi]) {
                int32_t w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    part[static_cast<size_t>(w)] = partCount;
                } while (w != v);
                ++partCount;
            }
            const int32_t done = v;
            calls.pop_back();
            if (!calls.empty()) {
                const auto parent = static_cast<size_t>(calls.back().first);
                low[parent] = std::min(low[parent], low[static_cast<size_t>(done)]);
            }
        }
    }
    return part;
}

// The side flag of a point on a road of the main network: the way that has
// the point on its right when that way is on it, else the other.
uint8_t SideOn(const RoadSegment& s, bool rightSide, const MainNetwork& main)
{
    const bool forward = main.Contains(s.id), backward = main.Contains(-s.id);
    if (forward && backward)
        return rightSide ? 1 : 0;
    return forward ? 1 : 0;
}

} // namespace

MainNetwork MainNetworkEdges(const CRouteGraph& graph)
{
    MainNetwork main;
    const MoveGraph g = MoveGraphOf(graph);
    int32_t partCount = 0;
    const Array<int32_t> part = StrongParts(g, partCount);
    if (partCount == 0)
        return main;
    std::vector<int32_t> size(static_cast<size_t>(partCount), 0);
    for (int32_t p : part)
        ++size[static_cast<size_t>(p)];
    const auto largest = static_cast<int32_t>(std::max_element(size.begin(), size.end()) - size.begin());
    // A network with no loop to drive around (a few roads in a row) has no
    // main part: every part is one way of one road, and the ends stay.
    if (size[static_cast<size_t>(largest)] < 2)
        return main;
    main.Reserve(static_cast<size_t>(size[static_cast<size_t>(largest)]));
    for (size_t v = 0; v < g.edges.size(); ++v)
        if (part[v] == largest)
            main.Insert(g.edges[v]->id);
    return main;
}

bool PlaceOnMainNetwork(const RoadSegmentArrays& selected, const MainNetwork& mainNetwork, RoutePoint& point)
{
    if (mainNetwork.Count() == 0)
        return false;
    const int32_t id = point.segment.id;
    const bool forward = mainNetwork.Contains(id), backward = mainNetwork.Contains(-id);
    if ((point.side ? forward : backward))
        return false;
    if (forward || backward) {
        // Reached the other way: the road's other side.
        point.side = forward ? 1 : 0;
        return true;
    }
    float x = point.x, y = point.y;
    point.segment.PointAtFraction(x, y, point.fraction);
    const RoadSegment* best = nullptr;
    double bestMetres = 0;
    float bestFraction = 0;
    bool bestRight = false;
    for (const auto& array : selected)
        for (const RoadSegment& s : array) {
            if (s.pointCount < 2 || !(mainNetwork.Contains(s.id) || mainNetwork.Contains(-s.id)))
                continue;
            float nx = 0, ny = 0, fraction = 0, length = 0;
            bool atVertex = false, right = false;
            const double metres =
                NearestPointOnPolyline(x, y, s.X(), s.Y(), s.pointCount, nx, ny, fraction, atVertex, length, right);
            if (metres >= 0 && (!best || metres < bestMetres)) {
                best = &s;
                bestMetres = metres;
                bestFraction = fraction;
                bestRight = right;
            }
        }
    if (!best)
        return false;
    point.segment.CopyWithCountry(*best);
    point.fraction = std::clamp(bestFraction, 0.0f, 1.0f);
    point.side = SideOn(*best, bestRight, mainNetwork);
    point.houseNumber = 0;
    point.segment.PointAtFraction(point.x, point.y, point.fraction);
    point.offsetX = point.offsetY = 0;
    return true;
}

void PlaceEndsOnMainNetwork(const CRouteGraph& graph, const RoadSegmentArrays& selected, RoutePoint& departure,
                            RoutePoint& arrival)
{
    const MainNetwork mainNetwork = MainNetworkEdges(graph);
    PlaceOnMainNetwork(selected, mainNetwork, departure);
    PlaceOnMainNetwork(selected, mainNetwork, arrival);
}
