#include "tools/francemap/TileNetwork.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "tools/francemap/RoadLayers.h"

namespace francemap {

using geoimport::Point;
using geoimport::RoadEdge;
using geoimport::RoadNetwork;

namespace {

uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

uint64_t Bits(double d)
{
    uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Open addressing over millions of entries (a node per entry cost more than
// the rest of the join). Slots hold an index, -1 when free; reserved for at
// least twice the entries, so a probe always ends.
class FlatIndex {
public:
    void Reserve(size_t entries)
    {
        size_t size = 16;
        while (size < entries * 2)
            size *= 2;
        m_slots.assign(size, -1);
    }

    // The slot for a hash whose entries are tested by same(index); the
    // slot holds -1 when no entry matched.
    template <class Same> int32_t& Find(uint64_t hash, const Same& same)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask)
            if (m_slots[i] < 0 || same(m_slots[i]))
                return m_slots[i];
    }

private:
    std::vector<int32_t> m_slots;
};

// Two neighbouring vertices of a line, in its digitised direction (the
// direction of travel on a one-way road).
struct VertexPair {
    int32_t a, b;
    int32_t attributes;
};

class PairGraph {
public:
    PairGraph(const TileNetworkLimits& limits, TileNetworkStats& stats) : m_limits(limits), m_stats(stats) {}

    // Room for the vertices and pairs of that many points: no rehashing.
    void Reserve(size_t points)
    {
        m_vertexIds.Reserve(points);
        m_seen.Reserve(points);
        m_vertices.reserve(points);
        m_pairs.reserve(points);
    }

    void AddLine(const RoadEdge& e)
    {
        ++m_stats.lines;
        const int32_t attributes = Intern(e);
        int32_t previous = Vertex(e.points[0]);
        for (size_t i = 1; i < e.points.size(); ++i) {
            const int32_t v = Vertex(e.points[i]);
            if (v == previous)
                continue;
            if (NewPair(previous, v))
                m_pairs.push_back({previous, v, attributes});
            else
                ++m_stats.duplicatePairs;
            previous = v;
        }
    }

    RoadNetwork Segments()
    {
        Index();
        RoadNetwork out;
        const auto vertexCount = static_cast<int32_t>(m_vertices.size());
        for (int32_t v = 0; v < vertexCount; ++v)
            for (int32_t k = m_first[size_t(v)]; k < m_first[size_t(v) + 1]; ++k)
                if (ContinuationAt(v, m_incident[size_t(k)]) < 0)
                    WalkFrom(v, m_incident[size_t(k)], out);
        // What is left are rings without a junction.
        for (size_t p = 0; p < m_pairs.size(); ++p)
            WalkFrom(m_pairs[p].a, static_cast<int32_t>(p), out);
        m_stats.segments = out.edges.size();
        return out;
    }

private:
    int32_t Vertex(const Point& p)
    {
        int32_t& slot = m_vertexIds.Find(Mix(Bits(p.x) * 31 + Bits(p.y)),
                                         [&](int32_t i) { return m_vertices[size_t(i)] == p; });
        if (slot < 0) {
            slot = static_cast<int32_t>(m_vertices.size());
            m_vertices.push_back(p);
        }
        return slot;
    }

    // Whether the pair of two vertices is new (and now known).
    bool NewPair(int32_t v, int32_t w)
    {
        const int32_t lo = std::min(v, w), hi = std::max(v, w);
        int32_t& slot = m_seen.Find(Mix((uint64_t(uint32_t(lo)) << 32) | uint32_t(hi)), [&](int32_t i) {
            const VertexPair& p = m_pairs[size_t(i)];
            return std::min(p.a, p.b) == lo && std::max(p.a, p.b) == hi;
        });
        if (slot >= 0)
            return false;
        slot = static_cast<int32_t>(m_pairs.size());
        return true;
    }

    int32_t Intern(const RoadEdge& e)
    {
        RoadEdge a;
        a.highway = e.highway;
        a.name = e.name;
        a.otherNames = e.otherNames;
        a.ref = e.ref;
        a.oneway = e.oneway;
        a.roundabout = e.roundabout;
        a.toll = e.toll || MarksToll(e.highway, e.name);
        a.tunnel = e.tunnel;
        std::string key = a.highway + '\x1F' + a.name + '\x1F' + a.ref + '\x1F' + char('0' + a.oneway) +
                          char('0' + a.roundabout) + char('0' + a.toll) + char('0' + a.tunnel);
        for (const std::string& n : a.otherNames)
            key += '\x1F' + n;
        auto [it, added] = m_attributeIds.try_emplace(key, static_cast<int32_t>(m_attributes.size()));
        if (added)
            m_attributes.push_back(std::move(a));
        return it->second;
    }

    // The pairs at each vertex, in a table indexed by vertex.
    void Index()
    {
        m_first.assign(m_vertices.size() + 1, 0);
        for (const VertexPair& p : m_pairs) {
            ++m_first[size_t(p.a) + 1];
            ++m_first[size_t(p.b) + 1];
        }
        for (size_t v = 1; v < m_first.size(); ++v)
            m_first[v] += m_first[v - 1];
        m_incident.assign(size_t(m_first.back()), 0);
        std::vector<int32_t> fill(m_first.begin(), m_first.end() - 1);
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            m_incident[size_t(fill[size_t(m_pairs[p].a)]++)] = static_cast<int32_t>(p);
            m_incident[size_t(fill[size_t(m_pairs[p].b)]++)] = static_cast<int32_t>(p);
        }
        m_used.assign(m_pairs.size(), false);
        m_vertexIds = {};
        m_seen = {};
    }

    // The pair on which a segment arriving at the vertex by a pair runs on,
    // -1 when it ends there: the one other pair of the same road, one-way
    // ones head to tail; and at a vertex of two pairs only, unless segments
    // run through junctions.
    int32_t ContinuationAt(int32_t v, int32_t pair) const
    {
        const int32_t begin = m_first[size_t(v)], end = m_first[size_t(v) + 1];
        if (!m_limits.throughJunctions && end - begin != 2)
            return -1;
        const VertexPair& p = m_pairs[size_t(pair)];
        int32_t found = -1;
        for (int32_t k = begin; k < end; ++k) {
            const int32_t q = m_incident[size_t(k)];
            if (q == pair)
                continue;
            if (m_pairs[size_t(q)].attributes != p.attributes) {
                if (!m_limits.throughJunctions)
                    return -1;
                continue;
            }
            if (found >= 0)
                return -1; // the road forks
            found = q;
        }
        if (found < 0)
            return -1;
        const bool oneway = m_attributes[size_t(p.attributes)].oneway;
        return !oneway || (p.b == v) != (m_pairs[size_t(found)].b == v) ? found : -1;
    }

    // The segments from a vertex along an unused pair: the first ends at a
    // junction, a used pair or a limit; past a limit the next one goes on.
    void WalkFrom(int32_t start, int32_t pair, RoadNetwork& out)
    {
        while (pair >= 0 && !m_used[size_t(pair)])
            pair = Walk(start, pair, out);
    }

    // One segment; the pair where a limit cut it (start set to its vertex), else -1.
    int32_t Walk(int32_t& start, int32_t pair, RoadNetwork& out)
    {
        const int32_t first = pair;
        const RoadEdge& look = m_attributes[size_t(m_pairs[size_t(pair)].attributes)];
        const double extent = RoadLayerOf(look.highway) >= 204 ? m_limits.streetExtent : m_limits.maxExtent;
        std::vector<int32_t> chain{start};
        geoimport::Box box;
        box.Add(m_vertices[size_t(start)]);
        int32_t v = start, next = -1;
        while (true) {
            m_used[size_t(pair)] = true;
            const VertexPair& p = m_pairs[size_t(pair)];
            v = p.a == v ? p.b : p.a;
            chain.push_back(v);
            box.Add(m_vertices[size_t(v)]);
            const int32_t q = ContinuationAt(v, pair);
            if (v == start || q < 0)
                break;
            if (m_used[size_t(q)])
                break;
            const VertexPair& n = m_pairs[size_t(q)];
            geoimport::Box grown = box;
            grown.Add(m_vertices[size_t(n.a == v ? n.b : n.a)]);
            if (chain.size() >= m_limits.maxPoints || grown.Width() > extent || grown.Height() > extent) {
                next = q;
                break;
            }
            pair = q;
        }
        RoadEdge e = look;
        // A one-way segment runs the way its pairs go.
        if (look.oneway && m_pairs[size_t(first)].a != start)
            std::reverse(chain.begin(), chain.end());
        e.points.reserve(chain.size());
        for (int32_t c : chain)
            e.points.push_back(m_vertices[size_t(c)]);
        e.lengthMetres = geoimport::PathLengthMetres(e.points);
        out.edges.push_back(std::move(e));
        start = v;
        return next;
    }

    const TileNetworkLimits& m_limits;
    TileNetworkStats& m_stats;
    FlatIndex m_vertexIds;
    std::vector<Point> m_vertices;
    std::unordered_map<std::string, int32_t> m_attributeIds;
    std::vector<RoadEdge> m_attributes;
    FlatIndex m_seen; // pairs by their two vertices
    std::vector<VertexPair> m_pairs;
    std::vector<int32_t> m_first, m_incident;
    std::vector<bool> m_used;
};

} // namespace

RoadNetwork JoinTileNetworks(const std::vector<const RoadNetwork*>& sources, const TileNetworkLimits& limits,
                             TileNetworkStats* stats)
{
    TileNetworkStats local;
    PairGraph graph(limits, stats ? *stats : local);
    size_t points = 0;
    for (const RoadNetwork* source : sources)
        for (const RoadEdge& e : source->edges)
            points += e.points.size();
    graph.Reserve(points);
    for (const RoadNetwork* source : sources)
        for (const RoadEdge& e : source->edges)
            if (e.points.size() >= 2)
                graph.AddLine(e);
    return graph.Segments();
}

std::vector<std::string> RoadNumbers(const std::string& ref)
{
    std::vector<std::string> numbers;
    size_t start = 0;
    while (start <= ref.size()) {
        size_t end = ref.find(';', start);
        if (end == std::string::npos)
            end = ref.size();
        std::string item = ref.substr(start, end - start);
        start = end + 1;
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        // The blanks between the letters and the number go: "A 6" -> "A6".
        size_t letters = 0;
        while (letters < item.size() && std::isalpha(static_cast<unsigned char>(item[letters])))
            ++letters;
        size_t digit = item.find_first_not_of(' ', letters);
        if (letters > 0 && digit != std::string::npos && digit > letters &&
            std::isdigit(static_cast<unsigned char>(item[digit])))
            item.erase(letters, digit - letters);
        if (!item.empty())
            numbers.push_back(item);
    }
    return numbers;
}

bool MarksToll(const std::string& highway, const std::string& name)
{
    if (highway.rfind("motorway", 0) != 0)
        return false;
    // "Péage" in UTF-8, capitalised or not.
    return name.find("P\xC3\xA9" "age") != std::string::npos || name.find("p\xC3\xA9" "age") != std::string::npos;
}

} // namespace francemap
