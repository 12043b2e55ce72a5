#pragma once
// A textbook Dijkstra with a binary heap over the route graph's edges,
// written apart from the search so that each checks the other: each state
// is a directed edge, priced at the cost of reaching its end, under the same
// rules (departure and arrival fractions and sides, u-turns, forbidden
// turns). It gives the best arrival cost only.
#include <cstdint>
#include <memory>

class CRouteGraph;
struct RouteEnds;

struct ReferenceResult {
    bool reached = false;
    float cost = -1.0f;   // the arrival's best cost
    int32_t arrivalId = 0; // the signed id of the arrival edge chosen
    int64_t settled = 0;
};

// The graph's edges copied into plain arrays once; Run searches them. The
// points must lie on two different segments.
class CReferenceNetwork {
public:
    explicit CReferenceNetwork(const CRouteGraph& graph);
    ~CReferenceNetwork();
    ReferenceResult Run(const RouteEnds& ends) const;

    struct Network; // the arcs and their adjacency

private:
    std::unique_ptr<Network> m_net;
};

// Copy and search at once.
ReferenceResult ReferenceRouteCost(const CRouteGraph& graph, const RouteEnds& ends);
