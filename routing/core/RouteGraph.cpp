#include "routing/core/RouteGraph.h"

#include "mapengine/mapdb/RoadSegment.h"

namespace {
constexpr uint32_t kNoLevel = 10;
constexpr uint16_t kAfterForward = 0x1000;
constexpr uint16_t kAfterBackward = 0x0800;
} // namespace

CRouteGraph::CRouteGraph(int queueCells)
{
    m_queue.Allocate(queueCells);
}

CRouteGraph::~CRouteGraph()
{
    FreeNodes();
    m_queue.Free();
}

void CRouteGraph::FreeNodes()
{
    m_queue.ClearCells();
    m_table.Clear();
    m_edges.clear();
    m_forbidden.clear();
    m_ids.Clear();
    m_nodes.clear();
}

RouteGraphNode* CRouteGraph::NodeAt(float x, float y, uint32_t level)
{
    std::size_t slot = 0;
    if (RouteGraphNode* found = m_table.Find(x, y, level, slot))
        return found;
    RouteGraphNode* node = &m_nodes.emplace_back(x, y, level);
    m_table.Insert(node, slot);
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
    const bool seen = !m_ids.Insert(segment.id);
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
    // At most two ends and two edges a segment: room is reserved for them
    // once (pages of room never used are never touched), and the tables get
    // the room of the ends that most segments share with another.
    std::size_t segments = 0;
    for (const std::vector<RoadSegment>& array : arrays)
        segments += array.size();
    m_nodes.ExpectMore(2 * segments);
    m_edges.ExpectMore(2 * segments);
    m_table.Reserve(m_table.Count() + segments);
    m_ids.Reserve(segments);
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
