/*
 * Finds the cheapest route between two road positions with a plain Dijkstra search over directed
 * arcs, as a reference result. CReferenceNetwork copies the graph's edges into arcs indexed by
 * position, numbers their nodes and builds a per-node outgoing list and an id map. Run then
 * searches from arc to arc, skipping forbidden turns and, by rule, U-turns. Part of the departure
 * arc and of the arrival arc is charged by the ends' fractions. A negative id names the opposite
 * direction of the same segment, which Run finds by looking up minus the id.
 */
#include "routing/reference/ReferenceDijkstra.h"

#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"
#include "routing/core/RouteGraph.h"

namespace {

struct Arc {
    int32_t id;
    float cost;
    int from, to;
    bool bothWays; // direction byte bits 4 and 5
    // Absolute ids of the arcs that may not be entered after this one.
    std::vector<int32_t> forbidden;
};

} // namespace

struct CReferenceNetwork::Network {
    std::vector<Arc> arcs;
    std::vector<std::vector<int>> out; // arcs leaving each node
    std::unordered_map<int32_t, int> byId;
};

namespace {

using Network = CReferenceNetwork::Network;

void Copy(const CRouteGraph& graph, Network& net)
{
    // Nodes are keyed by pointer and numbered in first-seen order. Each new node appends an empty
    // outgoing list, so out stays indexed by node number.
    std::unordered_map<const void*, int> nodes;
    auto node = [&](const void* p) {
        auto [it, added] = nodes.emplace(p, static_cast<int>(nodes.size()));
        if (added) net.out.emplace_back();
        return it->second;
    };
    for (const RouteGraphEdge& e : graph.Edges()) {
        Arc a{e.id, e.cost, node(e.from), node(e.to),
              (e.segment->direction & 0x30) == 0x30, {}};
        for (const ForbiddenTurn* f = e.forbidden; f; f = f->next)
            a.forbidden.push_back(f->id < 0 ? -f->id : f->id);
        // For a repeated id, emplace keeps the first arc's index.
        net.byId.emplace(a.id, static_cast<int>(net.arcs.size()));
        net.arcs.push_back(std::move(a));
    }
    for (size_t i = 0; i < net.arcs.size(); ++i)
        net.out[net.arcs[i].from].push_back(static_cast<int>(i));
}

int Find(const Network& net, int32_t id)
{
    auto it = net.byId.find(id);
    return it == net.byId.end() ? -1 : it->second;
}

} // namespace

CReferenceNetwork::CReferenceNetwork(const CRouteGraph& graph) : m_net(std::make_unique<Network>())
{
    Copy(graph, *m_net);
}

CReferenceNetwork::~CReferenceNetwork() = default;

ReferenceResult ReferenceRouteCost(const CRouteGraph& graph, const RouteEnds& ends)
{
    return CReferenceNetwork(graph).Run(ends);
}

ReferenceResult CReferenceNetwork::Run(const RouteEnds& ends) const
{
    const Network& net = *m_net;
    // A false side flag selects the reverse arc.
    const int32_t sId = ends.departureSide ? ends.departureId : -ends.departureId;
    const int32_t eId = ends.arrivalSide ? ends.arrivalId : -ends.arrivalId;
    // The fraction is measured along the chosen arc; on a reverse arc, 0.3 becomes 0.7.
    const float fs = sId > 0 ? ends.departureFraction : 1 - ends.departureFraction;
    const float fe = eId > 0 ? ends.arrivalFraction : 1 - ends.arrivalFraction;
    const int s = Find(net, sId), sOpp = Find(net, -sId), e = Find(net, eId), eOpp = Find(net, -eId);
    // The departure may also start on the opposite arc when either way is allowed, or when the
    // opposite way is asked for and the segment is not two-way in both arcs; d applies the same
    // rule to the arrival.
    bool c = ends.departureEitherWay ||
             (ends.departureOpposite && !(s >= 0 && sOpp >= 0 && net.arcs[s].bothWays));
    bool d = ends.arrivalEitherWay || (ends.arrivalOpposite && !(e >= 0 && eOpp >= 0 && net.arcs[e].bothWays));

    std::vector<float> dist(net.arcs.size(), -1.0f);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    if (s >= 0) {
        // Only the part still ahead is charged; for example, cost 100 at fs 0.7 starts at 30.
        dist[s] = (1 - fs) * net.arcs[s].cost;
        heap.emplace(dist[s], s);
    }
    if (c && sOpp >= 0) {
        dist[sOpp] = fs * net.arcs[sOpp].cost;
        heap.emplace(dist[sOpp], sOpp);
    }
    ReferenceResult r;
    while (!heap.empty()) {
        const auto [k, p] = heap.top();
        heap.pop();
        if (k != dist[p]) continue; // a stale entry
        // Counts every entry that is not stale.
        ++r.settled;
        const Arc& from = net.arcs[p];
        for (int n : net.out[from.to]) {
            const Arc& to = net.arcs[n];
            const int32_t absId = to.id < 0 ? -to.id : to.id;
            bool barred = false;
            for (int32_t f : from.forbidden)
                barred = barred || f == absId;
            if (barred) continue;
            // Reversing onto the same segment is allowed only when U-turns are asked for and the
            // arc being left is not two-way.
            if (to.id == -from.id && !(ends.uTurn && !from.bothWays)) continue;
            // Reaching the arrival arc costs only the part up to the arrival point; its opposite
            // arc, when allowed, costs the rest.
            const float weight = n == e ? fe * to.cost : (d && n == eOpp) ? (1 - fe) * to.cost : to.cost;
            const float cost = k + weight;
            // -1 marks an arc not yet reached; otherwise only a strictly lower cost replaces the
            // stored one.
            if (dist[n] != -1.0f && !(cost < dist[n])) continue;
            dist[n] = cost;
            if (n == s || n == e || (d && n == eOpp)) continue; // never driven on
            heap.emplace(cost, n);
        }
    }
    if (e >= 0 && dist[e] != -1.0f) {
        r.reached = true;
        r.cost = dist[e];
        r.arrivalId = eId;
    }
    // The opposite arc wins only when strictly cheaper than the direct arrival.
    if (d && eOpp >= 0 && dist[eOpp] != -1.0f && (!r.reached || dist[eOpp] < r.cost)) {
        r.reached = true;
        r.cost = dist[eOpp];
        r.arrivalId = -eId;
    }
    return r;
}
