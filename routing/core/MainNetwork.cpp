#include "routing/core/MainNetwork.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "routing/core/RoutePoint.h"

namespace {

// The graph as arrays: road ends numbered, the edges leaving each end.
struct EndGraph {
    std::vector<int32_t> first;   // edges of end v: targets[first[v] .. first[v + 1])
    std::vector<int32_t> targets;
    std::vector<std::pair<int32_t, int32_t>> edgeEnds; // per graph edge, in Edges() order
};

EndGraph EndGraphOf(const CRouteGraph& graph)
{
    EndGraph g;
    std::unordered_map<const RouteGraphNode*, int32_t> index;
    index.reserve(static_cast<size_t>(graph.NodeCount()));
    auto indexOf = [&index](const RouteGraphNode* node) {
        return index.try_emplace(node, static_cast<int32_t>(index.size())).first->second;
    };
    for (const RouteGraphEdge& e : graph.Edges())
        g.edgeEnds.emplace_back(indexOf(e.from), indexOf(e.to));
    g.first.assign(index.size() + 1, 0);
    for (const auto& [from, to] : g.edgeEnds)
        ++g.first[static_cast<size_t>(from) + 1];
    for (size_t v = 1; v < g.first.size(); ++v)
        g.first[v] += g.first[v - 1];
    g.targets.resize(g.edgeEnds.size());
    std::vector<int32_t> fill(g.first.begin(), g.first.end() - 1);
    for (const auto& [from, to] : g.edgeEnds)
        g.targets[static_cast<size_t>(fill[static_cast<size_t>(from)]++)] = to;
    return g;
}

// The strongly connected part of each road end (Tarjan's algorithm, without
// recursion: a country's graph is deep).
std::vector<int32_t> StrongParts(const EndGraph& g, int32_t& partCount)
{
    const auto n = static_cast<int32_t>(g.first.size()) - 1;
    std::vector<int32_t> order(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0),
        part(static_cast<size_t>(n), -1), stack;
    std::vector<std::pair<int32_t, int32_t>> calls; // (end, next edge to follow)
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

// The side flag of a point on a segment: the way its open direction runs on
// a one-way road, else the way that has the point on its right.
uint8_t SideOn(const RoadSegment& s, bool rightSide)
{
    if (!s.IsOpenBackward())
        return 1;
    if (!s.IsOpenForward())
        return 0;
    return rightSide ? 1 : 0;
}

} // namespace

std::unordered_set<int32_t> MainNetworkSegments(const CRouteGraph& graph)
{
    std::unordered_set<int32_t> segments;
    const EndGraph g = EndGraphOf(graph);
    int32_t partCount = 0;
    const std::vector<int32_t> part = StrongParts(g, partCount);
    if (partCount == 0)
        return segments;
    std::vector<int32_t> size(static_cast<size_t>(partCount), 0);
    for (int32_t p : part)
        ++size[static_cast<size_t>(p)];
    const auto main = static_cast<int32_t>(std::max_element(size.begin(), size.end()) - size.begin());
    std::unordered_set<int32_t> outside; // a segment with an edge out of the main part
    size_t k = 0;
    for (const RouteGraphEdge& e : graph.Edges()) {
        const auto [from, to] = g.edgeEnds[k++];
        const int32_t id = std::abs(e.id);
        if (part[static_cast<size_t>(from)] == main && part[static_cast<size_t>(to)] == main)
            segments.insert(id);
        else
            outside.insert(id);
    }
    for (int32_t id : outside)
        segments.erase(id);
    return segments;
}

bool PlaceOnMainNetwork(const RoadSegmentArrays& selected, const std::unordered_set<int32_t>& mainNetwork,
                        RoutePoint& point)
{
    if (mainNetwork.count(point.segment.id) || mainNetwork.empty())
        return false;
    float x = point.x, y = point.y;
    point.segment.PointAtFraction(x, y, point.fraction);
    const RoadSegment* best = nullptr;
    double bestMetres = 0;
    float bestFraction = 0;
    bool bestRight = false;
    for (const auto& array : selected)
        for (const RoadSegment& s : array) {
            if (s.pointCount < 2 || !mainNetwork.count(s.id))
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
    point.side = SideOn(*best, bestRight);
    point.houseNumber = 0;
    point.segment.PointAtFraction(point.x, point.y, point.fraction);
    point.offsetX = point.offsetY = 0;
    return true;
}

void PlaceEndsOnMainNetwork(const CRouteGraph& graph, const RoadSegmentArrays& selected, RoutePoint& departure,
                            RoutePoint& arrival)
{
    const std::unordered_set<int32_t> mainNetwork = MainNetworkSegments(graph);
    PlaceOnMainNetwork(selected, mainNetwork, departure);
    PlaceOnMainNetwork(selected, mainNetwork, arrival);
}
