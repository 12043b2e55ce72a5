#include "tools/francemap/WholeRoads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/francemap/CarriagewayGaps.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TileNetwork.h"

namespace francemap {

using geoimport::Point;
using geoimport::RoadEdge;
using geoimport::RoadNetwork;

namespace {

struct PointHash {
    size_t operator()(const Point& p) const
    {
        uint64_t x = 0, y = 0;
        std::memcpy(&x, &p.x, sizeof x);
        std::memcpy(&y, &p.y, sizeof y);
        return std::hash<uint64_t>()(x * 0x9E3779B97F4A7C15ULL ^ y);
    }
};

enum class Part : uint8_t { None, Drawn, Link, Road };

// The links of the drawn classes. A primary road often reaches a roundabout
// through the two one-way links of its fork: only they join it to the ring.
bool IsMainLink(const RoadEdge& e)
{
    return e.highway == "motorway_link" || e.highway == "trunk_link" || e.highway == "primary_link";
}

bool IsMain(const RoadEdge& e) { return e.highway == "motorway" || e.highway == "trunk"; }

// What a bridge carries on (the higher class wins).
constexpr uint8_t kNoBridge = 0, kCarriesOther = 1, kCarriesMain = 2;

bool ShareNumber(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&](const std::string& n) { return std::count(b.begin(), b.end(), n); });
}

double LengthOf(const RoadEdge& e)
{
    return e.lengthMetres > 0 ? e.lengthMetres : geoimport::PathLengthMetres(e.points);
}

class UnionFind {
public:
    explicit UnionFind(size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int Root(int v)
    {
        while (m_parent[size_t(v)] != v)
            v = m_parent[size_t(v)] = m_parent[size_t(m_parent[size_t(v)])];
        return v;
    }
    void Join(int a, int b) { m_parent[size_t(Root(a))] = Root(b); }

private:
    std::vector<int> m_parent;
};

// The main roads as a graph of their end points: the drawn edges, the
// links that join them, and the other numbered roads a number may go on in.
class MainRoadGraph {
public:
    MainRoadGraph(const RoadNetwork& network, const std::function<bool(const RoadEdge&)>& drawn)
        : m_edges(network.edges)
    {
        const size_t n = m_edges.size();
        m_part.assign(n, Part::None);
        m_ends.assign(n, {-1, -1});
        m_numbers.resize(n);
        std::unordered_map<Point, int, PointHash> ids;
        auto vertex = [&](const Point& p) { return ids.try_emplace(p, static_cast<int>(ids.size())).first->second; };
        for (size_t i = 0; i < n; ++i) {
            const RoadEdge& e = m_edges[i];
            const int layer = RoadLayerOf(e.highway);
            if (e.points.size() < 2 || layer < 201 || layer > 203)
                continue;
            if (drawn(e))
                m_part[i] = Part::Drawn;
            else if (IsMainLink(e))
                m_part[i] = Part::Link;
            else if ((!e.ref.empty() || e.highway == "primary") && e.highway.find("_link") == std::string::npos)
                m_part[i] = Part::Road;
            else
                continue;
            if (m_part[i] != Part::Link)
                m_numbers[i] = RoadNumbers(e.ref);
            if (m_part[i] == Part::Road && layer == 203)
                for (const std::string& number : m_numbers[i])
                    m_byNumber[number].push_back(static_cast<int>(i));
            m_ends[i] = {vertex(e.points.front()), vertex(e.points.back())};
        }
        m_vertexCount = ids.size();
        // Edges by vertex, in one table.
        m_first.assign(m_vertexCount + 1, 0);
        m_drawnDegree.assign(m_vertexCount, 0);
        for (size_t i = 0; i < n; ++i)
            if (m_part[i] != Part::None)
                for (int v : {m_ends[i].first, m_ends[i].second}) {
                    ++m_first[size_t(v) + 1];
                    m_drawnDegree[size_t(v)] += m_part[i] == Part::Drawn;
                }
        for (size_t v = 1; v < m_first.size(); ++v)
            m_first[v] += m_first[v - 1];
        m_incident.assign(size_t(m_first.back()), 0);
        std::vector<int> fill(m_first.begin(), m_first.end() - 1);
        for (size_t i = 0; i < n; ++i)
            if (m_part[i] != Part::None)
                for (int v : {m_ends[i].first, m_ends[i].second})
                    m_incident[size_t(fill[size_t(v)]++)] = static_cast<int>(i);
    }

    // The edges that carry the drawn pieces on: from every end of a drawn
    // piece met by no other drawn edge, the shortest run of its number and
    // of links to the next drawn road. Each is kCarriesMain where it carries
    // a motorway or trunk road on, else kCarriesOther.
    // `unmet` gets the drawn ends no run leaves from, with their edge.
    std::vector<uint8_t> Bridges(double maxMetres, std::vector<std::pair<int, int>>* unmet = nullptr) const
    {
        std::vector<uint8_t> bridge(m_edges.size(), kNoBridge);
        for (size_t i = 0; i < m_edges.size(); ++i) {
            if (m_part[i] != Part::Drawn)
                continue;
            for (int v : {m_ends[i].first, m_ends[i].second}) {
                if (!IsDrawnEnd(v))
                    continue;
                const std::vector<int> run = CarryOnOrAcross(v, static_cast<int>(i), maxMetres);
                for (int edge : run)
                    bridge[size_t(edge)] = std::max(bridge[size_t(edge)], IsMain(m_edges[i]) ? kCarriesMain : kCarriesOther);
                if (run.empty() && unmet)
                    unmet->push_back({v, static_cast<int>(i)});
            }
        }
        return bridge;
    }

    // The drawn edges of the pieces that stop where the roads go on and
    // that no run carries on: from such an end back to the first junction
    // of the drawn roads and runs, when nearer than maxMetres.
    std::vector<bool> Spurs(const std::vector<std::pair<int, int>>& unmet, const std::vector<uint8_t>& bridge,
                            double maxMetres) const
    {
        std::vector<bool> spur(m_edges.size(), false);
        if (maxMetres <= 0)
            return spur;
        std::vector<int> degree(m_vertexCount, 0); // drawn edges and runs
        for (size_t i = 0; i < m_edges.size(); ++i)
            if (m_part[i] == Part::Drawn || bridge[i] != kNoBridge)
                for (int v : {m_ends[i].first, m_ends[i].second})
                    ++degree[size_t(v)];
        for (const auto& [end, first] : unmet) {
            if (degree[size_t(end)] != 1 || m_first[size_t(end) + 1] - m_first[size_t(end)] < 2)
                continue; // a junction of runs, or where the roads end (a coast, a border)
            std::vector<int> chain;
            double length = 0;
            int v = end, edge = first;
            while (length <= maxMetres) {
                chain.push_back(edge);
                length += LengthOf(m_edges[size_t(edge)]);
                const auto [a, b] = m_ends[size_t(edge)];
                v = a == v ? b : a;
                if (degree[size_t(v)] != 2)
                    break;
                edge = NextDrawn(v, edge, bridge);
                if (edge < 0 || std::count(chain.begin(), chain.end(), edge))
                    break;
            }
            if (length <= maxMetres && degree[size_t(v)] >= 3)
                for (int e : chain)
                    spur[size_t(e)] = true;
        }
        return spur;
    }

    // Whether each edge's network, the drawn edges and bridges that meet,
    // is at least that long.
    std::vector<bool> KeptNetworks(const std::vector<uint8_t>& bridge, double minMetres, WholeRoadStats& stats) const
    {
        UnionFind sets(m_vertexCount);
        const size_t n = m_edges.size();
        auto inNetwork = [&](size_t i) { return m_part[i] == Part::Drawn || bridge[i] != kNoBridge; };
        for (size_t i = 0; i < n; ++i)
            if (inNetwork(i))
                sets.Join(m_ends[i].first, m_ends[i].second);
        std::unordered_map<int, double> networks; // root: length
        for (size_t i = 0; i < n; ++i)
            if (inNetwork(i))
                networks[sets.Root(m_ends[i].first)] += LengthOf(m_edges[i]);
        std::vector<bool> kept(n, false);
        for (size_t i = 0; i < n; ++i)
            if (inNetwork(i)) {
                kept[i] = networks[sets.Root(m_ends[i].first)] >= minMetres;
                if (!kept[i] && m_part[i] == Part::Drawn)
                    ++stats.droppedEdges;
            }
        for (const auto& [root, length] : networks)
            stats.droppedNetworks += length < minMetres;
        return kept;
    }

    bool IsDrawn(size_t i) const { return m_part[i] == Part::Drawn; }

    // The ends of the primary roads: a vertex where one primary road stops
    // and no other road of the main classes goes on, drawn or not (a trunk
    // piece too short for the trunk roads' map), with that road's edge.
    std::vector<std::pair<int, int>> PrimaryEnds() const
    {
        std::vector<std::pair<int, int>> ends;
        for (size_t i = 0; i < m_edges.size(); ++i) {
            if (!IsPrimary(i))
                continue;
            for (int v : {m_ends[i].first, m_ends[i].second}) {
                int going = 0;
                for (int k = m_first[size_t(v)]; k < m_first[size_t(v) + 1]; ++k)
                    going += m_part[size_t(m_incident[size_t(k)])] != Part::Link &&
                             RoadLayerOf(m_edges[size_t(m_incident[size_t(k)])].highway) <= 202;
                if (going == 1)
                    ends.push_back({v, static_cast<int>(i)});
            }
        }
        return ends;
    }

    const Point& PointOf(int v, int edge) const
    {
        const geoimport::Path& points = m_edges[size_t(edge)].points;
        return m_ends[size_t(edge)].first == v ? points.front() : points.back();
    }

    // The run from the end v of the edge `from` back along it to the next
    // drawn road, along its number or any primary road; none beyond maxMetres.
    std::vector<int> RunBackToDrawn(int v, int from, double maxMetres) const
    {
        return CarryOnOrAcross(v, from, maxMetres, /*anyDrawn=*/true);
    }

    // The edges that go on with a number of the edge `from` as secondary
    // or tertiary roads, both ends within that many metres of p.
    std::vector<int> NumberGoingOn(int from, const Point& p, double metres) const
    {
        std::vector<int> out;
        for (const std::string& number : m_numbers[size_t(from)]) {
            const auto it = m_byNumber.find(number);
            if (it == m_byNumber.end())
                continue;
            for (int edge : it->second) {
                const geoimport::Path& points = m_edges[size_t(edge)].points;
                if (geoimport::PathLengthMetres({p, points.front()}) <= metres &&
                    geoimport::PathLengthMetres({p, points.back()}) <= metres)
                    out.push_back(edge);
            }
        }
        return out;
    }

private:
    bool IsPrimary(size_t i) const { return m_part[i] == Part::Road && m_edges[i].highway == "primary"; }

    // The other drawn edge or run at a vertex met by two.
    int NextDrawn(int v, int edge, const std::vector<uint8_t>& bridge) const
    {
        for (int k = m_first[size_t(v)]; k < m_first[size_t(v) + 1]; ++k)
            if (const int e = m_incident[size_t(k)];
                e != edge && (m_part[size_t(e)] == Part::Drawn || bridge[size_t(e)] != kNoBridge))
                return e;
        return -1;
    }

    // Where a drawn road stops: one drawn edge, or the two carriageways of
    // a dual road meeting at its end (one-way, a shared number, one leading
    // into the other and turning back), where the road goes on as a single one.
    bool IsDrawnEnd(int v) const
    {
        if (m_drawnDegree[size_t(v)] == 1)
            return true;
        if (m_drawnDegree[size_t(v)] != 2)
            return false;
        std::vector<int> drawn;
        for (int k = m_first[size_t(v)]; k < m_first[size_t(v) + 1]; ++k)
            if (const int edge = m_incident[size_t(k)]; m_part[size_t(edge)] == Part::Drawn)
                drawn.push_back(edge);
        const RoadEdge& a = m_edges[size_t(drawn[0])];
        const RoadEdge& b = m_edges[size_t(drawn[1])];
        const bool aLeaves = m_ends[size_t(drawn[0])].first == v, bLeaves = m_ends[size_t(drawn[1])].first == v;
        if (!a.oneway || !b.oneway || aLeaves == bLeaves ||
            !ShareNumber(m_numbers[size_t(drawn[0])], m_numbers[size_t(drawn[1])]))
            return false;
        const geoimport::Path& in = aLeaves ? b.points : a.points;
        const geoimport::Path& out = aLeaves ? a.points : b.points;
        return TurnsBack(in[in.size() - 2], in.back(), out[1]);
    }

    // Along its number, else along any primary road: a drawn road stops
    // in open country only where the main roads do.
    std::vector<int> CarryOnOrAcross(int v, int from, double maxMetres, bool anyDrawn = false) const
    {
        const std::vector<std::string>& numbers = m_numbers[size_t(from)];
        std::vector<int> run = numbers.empty() ? std::vector<int>() : CarryOn(v, from, false, maxMetres, anyDrawn);
        return run.empty() ? CarryOn(v, from, true, maxMetres, anyDrawn) : run;
    }

    // Whether every drawn edge at u heads back the way the edge `from`
    // came to v: the other carriageway of the same dual road, reached round
    // a roundabout or a turning loop, is no road going on.
    bool OnlyWayBack(int v, int from, int u) const
    {
        const geoimport::Path& in = m_edges[size_t(from)].points;
        const Point& at = in[m_ends[size_t(from)].first == v ? 0 : in.size() - 1];
        const Point& before = in[m_ends[size_t(from)].first == v ? 1 : in.size() - 2];
        for (int k = m_first[size_t(u)]; k < m_first[size_t(u) + 1]; ++k) {
            const int edge = m_incident[size_t(k)];
            if (m_part[size_t(edge)] != Part::Drawn)
                continue;
            const geoimport::Path& out = m_edges[size_t(edge)].points;
            const bool leaves = m_ends[size_t(edge)].first == u;
            const Point& start = out[leaves ? 0 : out.size() - 1];
            const Point& next = out[leaves ? 1 : out.size() - 2];
            if (!TurnsBack(before, at, Point{at.x + next.x - start.x, at.y + next.y - start.y}))
                return false;
        }
        return true;
    }

    // Dijkstra along the links and the roads sharing a number with the
    // edge `from` (or any primary road) from its end v, to the first vertex
    // of another drawn edge that does not only lead back (with anyDrawn, of
    // any drawn edge); the edges of that run, none when no drawn road lies
    // within maxMetres.
    std::vector<int> CarryOn(int v, int from, bool anyPrimary, double maxMetres, bool anyDrawn) const
    {
        const std::vector<std::string>& numbers = m_numbers[size_t(from)];
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        std::unordered_map<int, std::pair<double, int>> reached; // vertex: distance, edge it was reached by
        reached[v] = {0, -1};
        queue.push({0, v});
        while (!queue.empty()) {
            const auto [distance, u] = queue.top();
            queue.pop();
            if (distance > reached[u].first)
                continue;
            if (u != v && m_drawnDegree[size_t(u)] > 0 && (anyDrawn || !OnlyWayBack(v, from, u)))
                return RunTo(u, reached);
            for (int k = m_first[size_t(u)]; k < m_first[size_t(u) + 1]; ++k) {
                const int edge = m_incident[size_t(k)];
                const Part part = m_part[size_t(edge)];
                const bool along = part == Part::Road && (ShareNumber(m_numbers[size_t(edge)], numbers) ||
                                                          (anyPrimary && m_edges[size_t(edge)].highway == "primary"));
                if (part != Part::Link && !along)
                    continue;
                const auto [a, b] = m_ends[size_t(edge)];
                const int w = a == u ? b : a;
                const double d = distance + LengthOf(m_edges[size_t(edge)]);
                if (d > maxMetres)
                    continue;
                auto [it, added] = reached.try_emplace(w, d, edge);
                if (!added && d >= it->second.first)
                    continue;
                it->second = {d, edge};
                queue.push({d, w});
            }
        }
        return {};
    }

    std::vector<int> RunTo(int u, const std::unordered_map<int, std::pair<double, int>>& reached) const
    {
        std::vector<int> run;
        for (int edge = reached.at(u).second; edge >= 0; edge = reached.at(u).second) {
            run.push_back(edge);
            const auto [a, b] = m_ends[size_t(edge)];
            u = a == u ? b : a;
        }
        return run;
    }

    const std::vector<RoadEdge>& m_edges;
    std::vector<Part> m_part;
    std::vector<std::pair<int, int>> m_ends;
    std::vector<std::vector<std::string>> m_numbers;
    size_t m_vertexCount = 0;
    std::vector<int> m_first, m_incident, m_drawnDegree;
    // The numbered secondary and tertiary roads, by number.
    std::unordered_map<std::string, std::vector<int>> m_byNumber;
};

} // namespace

RoadNetwork WholeRoads(const RoadNetwork& network, const std::function<bool(const RoadEdge&)>& drawn,
                       const WholeRoadLimits& limits, WholeRoadStats* stats)
{
    WholeRoadStats local;
    WholeRoadStats& s = stats ? *stats : local;
    const MainRoadGraph graph(network, drawn);
    std::vector<std::pair<int, int>> unmet;
    const std::vector<uint8_t> bridge = graph.Bridges(limits.maxBridgeMetres, &unmet);
    const std::vector<bool> spur = graph.Spurs(unmet, bridge, limits.maxSpurMetres);
    const std::vector<bool> kept = graph.KeptNetworks(bridge, limits.minNetworkMetres, s);
    RoadNetwork out;
    for (size_t i = 0; i < network.edges.size(); ++i)
        if (kept[i] && graph.IsDrawn(i)) {
            if (spur[i])
                ++s.droppedSpurEdges;
            else
                out.edges.push_back(network.edges[i]);
        }
    for (size_t i = 0; i < network.edges.size(); ++i)
        if (kept[i] && bridge[i] != kNoBridge) {
            RoadEdge& e = out.edges.emplace_back(network.edges[i]);
            e.highway = bridge[i] == kCarriesMain ? "trunk" : "primary";
            ++s.bridges;
        }
    return out;
}

RoadNetwork RoadsToTheCoast(const RoadNetwork& network, const std::function<bool(const RoadEdge&)>& drawn,
                            const std::function<bool(const Point&)>& atCoastTown, const CoastRoadLimits& limits,
                            size_t* roads)
{
    const MainRoadGraph graph(network, drawn);
    std::vector<bool> taken(network.edges.size(), false);
    size_t count = 0;
    for (const auto& [v, edge] : graph.PrimaryEnds()) {
        const Point& end = graph.PointOf(v, edge);
        if (!atCoastTown(end))
            continue;
        const std::vector<int> run = graph.RunBackToDrawn(v, edge, limits.maxRunMetres);
        if (run.empty())
            continue;
        ++count;
        for (int e : run)
            taken[size_t(e)] = true;
        for (int e : graph.NumberGoingOn(edge, end, limits.intoTownMetres))
            taken[size_t(e)] = true;
    }
    if (roads)
        *roads = count;
    RoadNetwork out;
    for (size_t i = 0; i < network.edges.size(); ++i)
        if (taken[i])
            out.edges.push_back(network.edges[i]);
    return out;
}

} // namespace francemap
