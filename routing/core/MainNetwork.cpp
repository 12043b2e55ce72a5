/*
 * Places a route's departure and arrival where the route can join them. Each directed way of the
 * route graph becomes a vertex with arcs to the ways leaving its end node other than its own
 * reverse, and the strongly connected parts of that graph are computed on each call.
 * PlaceEndsOnMainNetwork finds each end's home, the nearest part accepted by IsLoopPart that it
 * reaches or is reached from, keeps the larger, and puts both ends into it by flipping their side
 * or moving them to a road within kMaxEndMoveMetres. When that fails, JoinEnds moves one end so
 * that the arrival becomes reachable from the departure.
 */
#include "routing/core/MainNetwork.h"

#include <algorithm>
#include <cmath>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/mapdb/RoutePoint.h"

namespace {

template <class T>
using Array = std::vector<T, largepages::Allocator<T>>;

// The strongly connected part of each vertex (Tarjan's algorithm, without
// recursion: a country's graph is deep).
Array<int32_t> StrongParts(const Array<int32_t>& first, const Array<int32_t>& targets, int32_t& partCount)
{
    // The graph is in compressed form: vertex v's arcs are targets[first[v]] up to
    // targets[first[v+1]], so first holds one entry more than there are vertices.
    const auto n = static_cast<int32_t>(first.size()) - 1;
    Array<int32_t> order(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0), part(static_cast<size_t>(n), -1),
        stack;
    Array<std::pair<int32_t, int32_t>> calls; // (vertex, next arc to follow)
    int32_t counter = 0;
    partCount = 0;
    for (int32_t root = 0; root < n; ++root) {
        if (order[static_cast<size_t>(root)] >= 0)
            continue;
        calls.emplace_back(root, first[static_cast<size_t>(root)]);
        order[static_cast<size_t>(root)] = low[static_cast<size_t>(root)] = counter++;
        stack.push_back(root);
        while (!calls.empty()) {
            // The frames stand in for recursion; these names refer into calls, so nothing reads v
            // or next after emplace_back.
            auto& [v, next] = calls.back();
            const auto vi = static_cast<size_t>(v);
            if (next < first[vi + 1]) {
                const int32_t w = targets[static_cast<size_t>(next++)];
                const auto wi = static_cast<size_t>(w);
                // An unvisited target is entered like a recursive call; a visited one still
                // without a part is on the stack, so its order may lower v's low.
                if (order[wi] < 0) {
                    order[wi] = low[wi] = counter++;
                    stack.push_back(w);
                    calls.emplace_back(w, first[wi]);
                } else if (part[wi] < 0) {
                    low[vi] = std::min(low[vi], order[wi]);
                }
                continue;
            }
            // All arcs followed: v roots a part when nothing it reaches leads to an earlier vertex
            // still on the stack, and the stack down to v forms that part. Parts are numbered as
            // they complete: with arcs 0→1, 1→0 and 1→2, vertex 2 is part 0 and vertices 0 and 1
            // are part 1.
            if (low[vi] == order[vi]) {
                int32_t w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    part[static_cast<size_t>(w)] = partCount;
                } while (w != v);
                ++partCount;
            }
            // Copied before pop_back, since v refers to the popped frame.
            const int32_t done = v;
            calls.pop_back();
            if (!calls.empty()) {
                const auto parent = static_cast<size_t>(calls.back().first);
                // Returning from the call passes the child's low up to its parent.
                low[parent] = std::min(low[parent], low[static_cast<size_t>(done)]);
            }
        }
    }
    return part;
}

// Metres between two points a few km apart (equirectangular).
double Metres(float x0, float y0, float x1, float y1)
{
    constexpr double kMetresPerDegree = 111195.0;
    // The longitude difference shrinks by the cosine of the first latitude, turned to radians: at
    // latitude 60 a step of 0.01 degree in x measures about 556 m.
    const double k = std::cos(y0 * 0.017453292519943295);
    return std::hypot((x1 - x0) * k, y1 - y0) * kMetresPerDegree;
}

} // namespace

RouteNetworkParts::RouteNetworkParts(const CRouteGraph& graph)
{
    const RouteArena<RouteGraphEdge>& edges = graph.Edges();
    m_edges.reserve(edges.size());
    // Vertex v is the arena's v-th edge, the same numbering IndexOf gives below.
    for (const RouteGraphEdge& e : edges)
        m_edges.push_back(&e);
    m_forward.first.reserve(m_edges.size() + 1);
    m_forward.first.push_back(0);
    // Most road ends join two or three roads.
    m_forward.targets.reserve(2 * m_edges.size());
    for (const RouteGraphEdge* p : m_edges) {
        for (const RouteGraphEdge* n = p->to->edges; n; n = n->next)
            if (n->id != -p->id)
                m_forward.targets.push_back(static_cast<int32_t>(edges.IndexOf(n)));
        m_forward.first.push_back(static_cast<int32_t>(m_forward.targets.size()));
    }
    int32_t partCount = 0;
    m_part = StrongParts(m_forward.first, m_forward.targets, partCount);
    m_size.assign(static_cast<size_t>(partCount), 0);
    for (const int32_t p : m_part)
        ++m_size[static_cast<size_t>(p)];
    // The biggest part becomes m_largest only when IsLoopPart accepts it; max_element keeps the
    // first of equal sizes.
    if (partCount > 0) {
        const auto largest = static_cast<int32_t>(std::max_element(m_size.begin(), m_size.end()) - m_size.begin());
        if (IsLoopPart(largest))
            m_largest = largest;
    }
}

bool RouteNetworkParts::Contains(int32_t part, int32_t signedId) const
{
    const auto [forward, backward] = WaysOf(signedId);
    // A positive id uses its forward way, a negative one its backward way; a missing way or a
    // negative part gives false.
    const int32_t v = signedId > 0 ? forward : backward;
    return v >= 0 && part >= 0 && m_part[static_cast<size_t>(v)] == part;
}

int32_t RouteNetworkParts::SizeOf(int32_t part) const
{
    // 0 for any part below 0 or past the count.
    return part >= 0 && static_cast<size_t>(part) < m_size.size() ? m_size[static_cast<size_t>(part)] : 0;
}

std::pair<int32_t, int32_t> RouteNetworkParts::WaysOf(int32_t id) const
{
    // Scans every vertex, matching the id without its sign against both signs; -1 stays for a way
    // not found.
    id = std::abs(id);
    std::pair<int32_t, int32_t> ways{-1, -1};
    for (size_t v = 0; v < m_edges.size(); ++v) {
        if (m_edges[v]->id == id)
            ways.first = static_cast<int32_t>(v);
        else if (m_edges[v]->id == -id)
            ways.second = static_cast<int32_t>(v);
    }
    return ways;
}

const RouteNetworkParts::Moves& RouteNetworkParts::MovesFor(RouteEndRole role) const
{
    if (role == RouteEndRole::kDeparture)
        return m_forward;
    // Built on the first arrival request and kept: a counting sort of the forward arcs by target.
    // With forward arcs 0→2 and 1→2 over three vertices, first becomes 0,0,0,2 and vertex 2's list
    // is 0,1.
    if (!m_backward) {
        // The moves turned round: an arrival is reached from where they come.
        Moves& b = m_backward.emplace();
        const size_t n = m_edges.size();
        b.first.assign(n + 1, 0);
        for (const int32_t w : m_forward.targets)
            ++b.first[static_cast<size_t>(w) + 1];
        for (size_t v = 1; v <= n; ++v)
            b.first[v] += b.first[v - 1];
        b.targets.resize(m_forward.targets.size());
        Array<int32_t> fill(b.first.begin(), b.first.end() - 1);
        for (size_t v = 0; v < n; ++v)
            for (int32_t k = m_forward.first[v]; k < m_forward.first[v + 1]; ++k)
                b.targets[static_cast<size_t>(fill[static_cast<size_t>(m_forward.targets[static_cast<size_t>(k)])]++)] =
                    static_cast<int32_t>(v);
    }
    return *m_backward;
}

template <class Accept>
int32_t RouteNetworkParts::FirstReached(int32_t v, RouteEndRole role, Accept accept) const
{
    if (v < 0)
        return -1;
    // The start counts when accepted; otherwise breadth-first order returns the accepted vertex
    // the fewest moves away, or -1 when none is reached.
    if (accept(v))
        return v;
    const Moves& moves = MovesFor(role);
    std::vector<bool> seen(m_edges.size());
    std::vector<int32_t> queue{v};
    seen[static_cast<size_t>(v)] = true;
    for (size_t head = 0; head < queue.size(); ++head) {
        const auto u = static_cast<size_t>(queue[head]);
        for (int32_t k = moves.first[u]; k < moves.first[u + 1]; ++k) {
            const int32_t w = moves.targets[static_cast<size_t>(k)];
            if (seen[static_cast<size_t>(w)])
                continue;
            if (accept(w))
                return w;
            seen[static_cast<size_t>(w)] = true;
            queue.push_back(w);
        }
    }
    return -1;
}

bool RouteNetworkParts::Joins(int32_t v, RouteEndRole role, int32_t part) const
{
    // True when v reaches a vertex of the part, or is reached from one for an arrival.
    return FirstReached(v, role, [&](int32_t w) { return m_part[static_cast<size_t>(w)] == part; }) >= 0;
}

std::vector<bool> RouteNetworkParts::Reached(const RoutePoint& end, RouteEndRole role) const
{
    const Moves& moves = MovesFor(role);
    std::vector<bool> seen(m_edges.size());
    std::vector<int32_t> queue;
    // Both ways of the end's segment seed the search, so the result marks every way reachable from
    // either, or reaching either for an arrival.
    const auto [forward, backward] = WaysOf(end.segment.id);
    for (const int32_t way : {forward, backward})
        if (way >= 0 && !seen[static_cast<size_t>(way)]) {
            seen[static_cast<size_t>(way)] = true;
            queue.push_back(way);
        }
    for (size_t head = 0; head < queue.size(); ++head) {
        const auto u = static_cast<size_t>(queue[head]);
        for (int32_t k = moves.first[u]; k < moves.first[u + 1]; ++k) {
            const int32_t w = moves.targets[static_cast<size_t>(k)];
            if (!seen[static_cast<size_t>(w)]) {
                seen[static_cast<size_t>(w)] = true;
                queue.push_back(w);
            }
        }
    }
    return seen;
}

template <class Accept>
int32_t RouteNetworkParts::NearestWithin(float x, float y, Accept accept, float& fraction, bool& rightSide) const
{
    // Roads joined only at their ends rank beyond the bound: any other road
    // within it comes first.
    constexpr double kJoinedAtEndsRank = kMaxEndMoveMetres + 1;
    int32_t best = -1;
    // Starting at twice the penalised rank lets a penalised road within the bound win when it is
    // the only one, since its rank is at most kMaxEndMoveMetres plus kJoinedAtEndsRank.
    double bestRank = 2 * kJoinedAtEndsRank;
    for (size_t v = 0; v < m_edges.size(); ++v) {
        const RoadSegment& s = *m_edges[v]->segment;
        // Every point of a segment lies within its length of its first one.
        const double nearestPossible = s.length > 0 ? Metres(x, y, s.X()[0], s.Y()[0]) - s.length : 0;
        if (s.pointCount < 2 || nearestPossible > std::min(bestRank, kMaxEndMoveMetres) ||
            !accept(static_cast<int32_t>(v)))
            continue;
        float nx = 0, ny = 0, f = 0, length = 0;
        bool atVertex = false, right = false;
        const double metres =
            NearestPointOnPolyline(x, y, s.X(), s.Y(), s.pointCount, nx, ny, f, atVertex, length, right);
        if (metres < 0 || metres > kMaxEndMoveMetres)
            continue;
        // When both lie within the bound, a plain road at 30 m ranks 30 and a motorway at 5 m
        // ranks 5 plus kMaxEndMoveMetres plus 1, so the plain road wins.
        const double rank = metres + (JoinedOnlyAtItsEnds(s) ? kJoinedAtEndsRank : 0);
        // Equal ranks keep the earlier vertex, so of a road's two ways the first found stays;
        // fraction and rightSide are left as passed when nothing is found.
        if (rank < bestRank) {
            best = static_cast<int32_t>(v);
            bestRank = rank;
            fraction = f;
            rightSide = right;
        }
    }
    return best;
}

template <class Accept>
bool RouteNetworkParts::MoveOnto(RoutePoint& end, Accept accept) const
{
    float x = end.x, y = end.y;
    // x and y are set from the end's segment at its fraction before the search.
    end.segment.PointAtFraction(x, y, end.fraction);
    float fraction = 0;
    bool right = false;
    const int32_t near = NearestWithin(x, y, accept, fraction, right);
    if (near < 0)
        return false;
    const RoadSegment& s = *m_edges[static_cast<size_t>(near)]->segment;
    end.segment.CopyWithCountry(s);
    end.fraction = std::clamp(fraction, 0.0f, 1.0f);
    // The way that has the point on its right when both are accepted.
    const auto [ahead, back] = WaysOf(s.id);
    const bool aheadIn = ahead >= 0 && accept(ahead), backIn = back >= 0 && accept(back);
    // With only one way accepted that way decides: 1 for the way ahead, 0 otherwise.
    end.side = aheadIn && backIn ? (right ? 1 : 0) : (aheadIn ? 1 : 0);
    end.houseNumber = 0;
    end.segment.PointAtFraction(end.x, end.y, end.fraction);
    end.offsetX = end.offsetY = 0;
    // Moved off its road, the point lies that much farther from the new one.
    end.offRoadMetres += static_cast<float>(GreatCircleDistance(x, y, end.x, end.y));
    return true;
}

bool RouteNetworkParts::PutOn(RoutePoint& end, const std::vector<bool>& accepted) const
{
    const auto [forward, backward] = WaysOf(end.segment.id);
    const int32_t own = end.side ? forward : backward, other = end.side ? backward : forward;
    // Keeping the end's side comes first, then flipping to its other way, and only then moving to
    // another road.
    if (own >= 0 && accepted[static_cast<size_t>(own)])
        return true;
    if (other >= 0 && accepted[static_cast<size_t>(other)]) {
        end.side = end.side ? 0 : 1;
        return true;
    }
    return MoveOnto(end, [&](int32_t v) { return accepted[static_cast<size_t>(v)]; });
}

int32_t RouteNetworkParts::HomeOf(const RoutePoint& end, RouteEndRole role) const
{
    auto loop = [&](int32_t w) { return IsLoopPart(m_part[static_cast<size_t>(w)]); };
    int32_t home = kNoPart;
    const auto [forward, backward] = WaysOf(end.segment.id);
    for (const int32_t way : {forward, backward}) {
        const int32_t w = FirstReached(way, role, loop);
        // Of the parts found from the two ways, the larger is kept.
        if (w >= 0 && SizeOf(m_part[static_cast<size_t>(w)]) > SizeOf(home))
            home = m_part[static_cast<size_t>(w)];
    }
    if (home != kNoPart)
        return home;
    float fraction = 0;
    bool right = false;
    // With neither way leading to a loop part, the nearest road within the bound that lies in one
    // gives the home.
    const int32_t near = NearestWithin(end.x, end.y, loop, fraction, right);
    return near < 0 ? kNoPart : m_part[static_cast<size_t>(near)];
}

bool RouteNetworkParts::Place(RoutePoint& end, RouteEndRole role, int32_t part) const
{
    const auto [forward, backward] = WaysOf(end.segment.id);
    // This tests reachability: a way that reaches the part, or is reached from it for an arrival,
    // is enough, while MoveOnto accepts only roads inside it.
    if (Joins(end.side ? forward : backward, role, part))
        return true;
    if (Joins(end.side ? backward : forward, role, part)) {
        end.side = end.side ? 0 : 1;
        return true;
    }
    return MoveOnto(end, [&](int32_t v) { return m_part[static_cast<size_t>(v)] == part; });
}

bool RouteNetworkParts::JoinEnds(RoutePoint& departure, RoutePoint& arrival, const RoutePoint& askedDeparture,
                                 const RoutePoint& askedArrival) const
{
    const std::vector<bool> fromDeparture = Reached(departure, RouteEndRole::kDeparture);
    const auto [forward, backward] = WaysOf(arrival.segment.id);
    for (const int32_t way : {forward, backward})
        if (way >= 0 && fromDeparture[static_cast<size_t>(way)])
            return true;
    // How far each way of joining moves its end from where it was asked.
    const auto moved = [](const RoutePoint& asked, const RoutePoint& now) {
        return GreatCircleDistance(asked.x, asked.y, now.x, now.y);
    };
    // Both candidates start from the asked places, setting aside what Place did to that end.
    RoutePoint newArrival(askedArrival), newDeparture(askedDeparture);
    const bool arrivalJoins = PutOn(newArrival, fromDeparture);
    const bool departureJoins = PutOn(newDeparture, Reached(arrival, RouteEndRole::kArrival));
    // The smaller move wins, a tie favouring the arrival; only one end is changed.
    if (arrivalJoins && (!departureJoins || moved(askedArrival, newArrival) <= moved(askedDeparture, newDeparture)))
        arrival = newArrival;
    else if (departureJoins)
        departure = newDeparture;
    // False when neither end could be joined; both ends then keep what they held on entry.
    return arrivalJoins || departureJoins;
}

bool JoinedOnlyAtItsEnds(const RoadSegment& segment)
{
    return segment.IsTunnel() || segment.IsMotorway();
}

void PlaceEndsOnMainNetwork(const CRouteGraph& graph, RoutePoint& departure, RoutePoint& arrival)
{
    const RouteNetworkParts parts(graph);
    // Copies taken before Place can move the ends.
    const RoutePoint askedDeparture(departure), askedArrival(arrival);
    if (parts.Largest() != RouteNetworkParts::kNoPart) {
        const int32_t from = parts.HomeOf(departure, RouteEndRole::kDeparture),
                      to = parts.HomeOf(arrival, RouteEndRole::kArrival);
        // The larger home wins; on equal sizes, the departure's.
        const int32_t network = parts.SizeOf(to) > parts.SizeOf(from) ? to : from;
        if (network != RouteNetworkParts::kNoPart) {
            const bool departurePlaced = parts.Place(departure, RouteEndRole::kDeparture, network);
            const bool arrivalPlaced = parts.Place(arrival, RouteEndRole::kArrival, network);
            // Both joined to one part, they are joined to each other.
            if (departurePlaced && arrivalPlaced)
                return;
        }
    }
    // Reached when no largest loop part exists, no home was found, or either end could not be
    // placed in it.
    parts.JoinEnds(departure, arrival, askedDeparture, askedArrival);
}
