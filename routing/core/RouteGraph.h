#pragma once
// The directed graph of one leg: one node per distinct road end (position
// and level byte), one edge per direction in which a segment may be driven,
// weighted under the route criterion, with the turns forbidden after it for
// the vehicle. The segments belong to the leg's network selection.
#include <cstdint>
#include <vector>

#include "routing/core/RouteArena.h"
#include "routing/core/RouteCancel.h"
#include "routing/core/RouteCosts.h"
#include "routing/core/RouteNodeTable.h"
#include "routing/core/RouteQueue.h"

class CRouteResult;
class RoadSegment;
struct RouteGraphEdge;

struct ForbiddenTurn {
    explicit ForbiddenTurn(int32_t segmentId) : id(segmentId) {}
    int32_t id;
    ForbiddenTurn* next = nullptr;
};

struct RouteGraphNode {
    RouteGraphNode(float px, float py, uint32_t lv) : x(px), y(py), level(lv) {}
    float x, y;
    uint32_t level; // the per-point level byte, 10 without level bytes
    RouteGraphEdge* edges = nullptr;
};

struct RouteGraphEdge {
    RouteGraphEdge(int32_t signedId, RouteGraphNode* start, RouteGraphNode* end, float weight,
                   ForbiddenTurn* forbiddenTurns, const RoadSegment* road)
        : id(signedId), cost(weight), from(start), to(end), forbidden(forbiddenTurns), segment(road)
    {
    }
    int32_t id; // +id: first point to last; -id: the other way
    float cost;
    RouteGraphNode* from;
    RouteGraphNode* to;
    ForbiddenTurn* forbidden;
    RouteGraphEdge* next = nullptr;
    const RoadSegment* segment;
    // Search state.
    RouteGraphEdge* following = nullptr; // to->edges, set before a search: one load less per settled edge
    RouteGraphEdge* predecessor = nullptr;
    float best = -1.0f;
    int32_t cell = -1; // index in the queue, -1 when not queued
};

// The arrays of segments that a network selection read.
using RoadSegmentArrays = std::vector<std::vector<RoadSegment>>;

// What FindRoute is given besides the graph.
struct RouteEnds {
    int32_t departureId = 0;
    bool departureSide = true;
    float departureFraction = 0.5f;
    bool departureOpposite = false; // C
    int32_t arrivalId = 0;
    bool arrivalSide = true;
    float arrivalFraction = 0.5f;
    bool arrivalOpposite = false; // D
    bool uTurn = false;           // U
    float departureX = 0, departureY = 0, arrivalX = 0, arrivalY = 0;
    // An end placed on its road from well off it joins it in either
    // direction, even on a road open both ways (whose side otherwise holds).
    bool departureEitherWay = false, arrivalEitherWay = false;
};

class CRouteGraph {
public:
    static constexpr int kQueueCells = 500000;
    static constexpr int kPumpEvery = 0x20000; // queue pops between two pumps

    explicit CRouteGraph(int queueCells = kQueueCells);
    ~CRouteGraph();
    CRouteGraph(const CRouteGraph&) = delete;
    CRouteGraph& operator=(const CRouteGraph&) = delete;

    void Build(const RoadSegmentArrays& arrays, int32_t criterion, float maxSpeed, float perHour, float town,
               float road, float motorway, float toll, float ferry, float rail, uint32_t vehicleMask,
               const RouteCancel* cancel);
    void FreeNodes();

    // The route from the departure to the arrival: the polyline (x, y pairs,
    // departure first) and, with a result, its segments and road-book lines.
    // False with the error code (RouteError) and an empty polyline.
    bool FindRoute(const RouteEnds& ends, int& pointCount, std::vector<float>* polyline, CRouteResult* result,
                   int& error, const RouteCancel* cancel);

    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    int EdgeCount() const { return static_cast<int>(m_edges.size()); }
    // Queue pops of the last search (edges settled).
    int64_t LastPopCount() const { return m_pops; }
    // The best cost of the last route found (its arrival edge), -1 without.
    float LastRouteCost() const { return m_lastCost; }
    // Every edge, in creation order (tests, the reference search).
    const RouteArena<RouteGraphEdge>& Edges() const { return m_edges; }
    // The edge of that signed id, or null.
    const RouteGraphEdge* FindEdge(int32_t id) const;

private:
    RouteGraphNode* NodeAt(float x, float y, uint32_t level);
    ForbiddenTurn* ForbiddenList(const RoadSegment& segment, uint16_t directionBit, uint32_t vehicleMask);
    void AddEdge(int32_t id, RouteGraphNode* from, RouteGraphNode* to, float cost, ForbiddenTurn* forbidden,
                 const RoadSegment* segment);
    void AddSegment(const RoadSegment& segment, const RouteCostRates& rates, uint32_t vehicleMask);

public:
    struct SearchState; // one search's departure and arrival edges

private:
    int Search(SearchState& s, const RouteCancel* cancel);
    int Expand(SearchState& s, RouteGraphEdge* p, float k);
    bool WalkPath(SearchState& s, std::vector<RouteGraphEdge*>& path);
    void WritePolyline(const SearchState& s, const std::vector<RouteGraphEdge*>& path, std::vector<float>& out);

    RouteNodeTable m_table;
    RouteQueue m_queue;
    RouteArena<RouteGraphNode> m_nodes;
    RouteArena<RouteGraphEdge> m_edges;
    RouteArena<ForbiddenTurn> m_forbidden;
    RouteIdSet m_ids; // segment ids given edges
    int64_t m_pops = 0;
    float m_lastCost = -1.0f;
};
