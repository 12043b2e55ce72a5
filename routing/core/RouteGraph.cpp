#include "routing/core/RouteGraph.h"

#include "mapengine/mapdb/RoadSegment.h"

namespace {
constexpr uint32_t kNoLevel = 10;
constexpr uint16_t kAfterForward = 0x1000;
constexpr uint16_t kAfterBackward = 0x0800;
} // namespace

int NodeKeyHash(const void* key)
{
    const auto* n = static_cast<const RouteGraphNode*>(key);
    return HashPositionLevel(n->x, n->y, static_cast<uint8_t>(n->level));
}

int NodeKeyEqual(const void* key, const void* node)
{
    const auto* a = static_cast<const RouteGraphNode*>(key);
    const auto* b = static_cast<const RouteGraphNode*>(node);
    return (a->x == b->x && a->y == b->y && a->level == b->level) ? 0 : 1;
}

CRouteGraph::CRouteGraph(int queueCells)
{
    m_table.Init(kBuckets);
    m_queue.Allocate(queueCells);
}

CRouteGraph::~CRouteGraph()
{
    FreeNodes();
    m_table.Free();
    m_queue.Free();
}

void CRouteGraph::FreeNodes()
{
    m_queue.ClearCells();
    m_table.RemoveAll();
    m_edges.clear();
    m_forbidden.clear();
    m_ids.clear();
    m_nodes.clear();
}

RouteGraphNode* CRouteGraph::NodeAt(float x, float y, uint32_t level)
{
    const RouteGraphNode key(x, y, level);
    int bucket = -1;
    if (auto* found = static_cast<RouteGraphNode*>(m_table.FindWithBucket(&key, bucket, NodeKeyEqual, NodeKeyHash)))
        return found;
    RouteGraphNode* node = &m_nodes.emplace_back(x, y, level);
    m_table.InsertAtBucket(node, bucket);
    return node;
}

ForbiddenTurn* CRouteGraph::ForbiddenList(const RoadSegment& segment, uint16_t directionBit, uint32_t vehicleMask)
{
    ForbiddenTurn* head = nullptr;
    const int n = segment.turns ? segment.turnCount : 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t word = segment.TurnWord(i);
        if ((word & directionBit) && (word & vehicleMask & 0xFFFF)) {
            ForbiddenTurn* item = &m_forbidden.emplace_back(segment.TurnValue(i));
            item->next = head;
            head = item;
        }
    }
    return head;
}

void CRouteGraph::AddEdge(int32_t id, RouteGraphNode* from, RouteGraphNode* to, float cost, ForbiddenTurn* forbidden,
                          const RoadSegment* segment)
{
    RouteGraphEdge* edge = &m_edges.emplace_back(id, from, to, cost, forbidden, segment);
    edge->next = from->edges;
    from->edges = edge;
}

namespace {
bool HasEdge(const RouteGraphNode* node, int32_t id)
{
    for (const RouteGraphEdge* e = node->edges; e; e = e->next)
        if (e->id == id) return true;
    return false;
}
} // namespace

void CRouteGraph::AddSegment(const RoadSegment& segment, const RouteCostRates& rates, uint32_t vehicleMask)
{
    const bool forward = (segment.startByte & 1) != 0;
    const bool backward = (segment.endByte & 1) != 0;
    const int n = segment.points ? segment.pointCount : 0;
    if ((!forward && !backward) || n < 1) return;
    const float cost = rates.EdgeCost(segment);
    const bool levels = segment.levels != nullptr;
    RouteGraphNode* start = NodeAt(segment.X()[0], segment.Y()[0], levels ? segment.levels[0] : kNoLevel);
    RouteGraphNode* end = NodeAt(segment.X()[n - 1], segment.Y()[n - 1], levels ? segment.levels[n - 1] : kNoLevel);
    // The duplicate test keeps a segment listed twice (overlapping boxes)
    // from adding its edges twice: the edges stay on the first copy. Only an
    // id met before can have an edge already, so only then are the node's
    // edges walked (a hub of many roads would make every test long).
    const bool seen = !m_ids.insert(segment.id).second;
    if (forward && !(seen && HasEdge(start, segment.id)))
        AddEdge(segment.id, start, end, cost, ForbiddenList(segment, kAfterForward, vehicleMask), &segment);
    if (backward && !(seen && HasEdge(end, -segment.id)))
        AddEdge(-segment.id, end, start, cost, ForbiddenList(segment, kAfterBackward, vehicleMask), &segment);
}

void CRouteGraph::Build(const RoadSegmentArrays& arrays, int32_t criterion, float maxSpeed, float perHour, float town,
                        float road, float motorway, float toll, float ferry, float rail, uint32_t vehicleMask,
                        const RouteCancel* cancel)
{
    const RouteCostRates rates =
        RouteCostRates::From(criterion, maxSpeed, perHour, town, road, motorway, toll, ferry, rail);
    for (const std::vector<RoadSegment>& array : arrays) {
        if (array.empty()) continue;
        for (const RoadSegment& segment : array)
            AddSegment(segment, rates, vehicleMask);
        if (cancel && cancel->PumpAndCheck(10)) return;
    }
}

const RouteGraphEdge* CRouteGraph::FindEdge(int32_t id) const
{
    for (const RouteGraphEdge& e : m_edges)
        if (e.id == id) return &e;
    return nullptr;
}
