// CRouteGraph::FindRoute: Dijkstra's algorithm on the edges, each queued
// edge standing for the cost of reaching its end.
#include <algorithm>
#include <cmath>

#include "mapengine/mapdb/RoadSegment.h"
#include "routing/core/RouteGraph.h"
#include "routing/core/RouteResult.h"

struct CRouteGraph::SearchState {
    RouteEnds ends;
    bool C = false, D = false, U = false;
    RouteGraphEdge *S = nullptr, *Sp = nullptr, *E = nullptr, *Ep = nullptr;
    int32_t sId = 0, eId = 0;
    float fs = 0, fe = 0;
    RouteGraphEdge* directEdge = nullptr; // the direct case's edge
    bool loop = false;                    // the loop-back case
    float loopValue = 0;
};

namespace {

using State = CRouteGraph::SearchState;

bool BothWays(const RoadSegment* s)
{
    return s->IsOpenForward() && s->IsOpenBackward();
}

bool Forbids(const RouteGraphEdge* p, int32_t id)
{
    for (const ForbiddenTurn* f = p->forbidden; f; f = f->next)
        if (f->id == id || f->id == -id) return true;
    return false;
}

void SetEdges(State& s)
{
    const RouteEnds& e = s.ends;
    s.sId = e.departureSide ? e.departureId : -e.departureId;
    s.fs = s.sId > 0 ? e.departureFraction : 1 - e.departureFraction;
    s.eId = e.arrivalSide ? e.arrivalId : -e.arrivalId;
    s.fe = s.eId > 0 ? e.arrivalFraction : 1 - e.arrivalFraction;
}

// Both points on one segment: the direct case prices one edge and skips the
// search; the arrival behind on the same side is the loop-back case. Without
// S (the departure side closed) the search simply runs.
void Shortcuts(State& s)
{
    const float c = s.ends.departureFraction, g = s.ends.arrivalFraction;
    if (s.ends.departureId != s.ends.arrivalId || !s.S) return;
    RouteGraphEdge* direct = nullptr;
    float part = std::fabs(c - g);
    if (s.eId == s.sId) {
        if (s.fs <= s.fe) {
            direct = s.S;
            part = s.fe - s.fs;
        } else if (s.C && s.D && s.Sp) {
            direct = s.Sp;
        } else {
            s.loop = true;
            s.loopValue = (1 - s.fs) * s.S->cost;
        }
    } else if (1 - s.fe >= s.fs) {
        if (s.D) direct = s.S;
    } else if (s.C && s.Sp) {
        direct = s.Sp;
    }
    if (direct) {
        direct->best = part * direct->cost;
        s.directEdge = direct;
    }
}

// Costs only grow along a path and the queue pops them in order: once the
// popped cost passes the cheaper arrival reached, no later edge can lower
// it, make the other arrival cheaper or tie with it, nor change a
// predecessor on its path, so the rest of the network need not be walked.
// The loop-back case resets costs as it goes and is walked to the end.
bool ArrivalSettled(const State& s, float popped)
{
    if (s.loop) return false;
    float best = -1.0f;
    if (s.E && s.E->best != -1.0f) best = s.E->best;
    if (s.D && s.Ep && s.Ep->best != -1.0f && (best == -1.0f || s.Ep->best < best)) best = s.Ep->best;
    return best != -1.0f && popped > best;
}

} // namespace

int CRouteGraph::Expand(SearchState& s, RouteGraphEdge* p, float k)
{
    for (RouteGraphEdge* n = p->following; n; n = n->next) {
        if (p->forbidden && Forbids(p, n->id)) continue;
        if (n->id == -p->id && !(s.U && !BothWays(p->segment))) continue;
        float cost;
        if (n == s.E)
            cost = k + s.fe * n->cost;
        else if (s.D && n == s.Ep)
            cost = k + (1 - s.fe) * n->cost;
        else
            cost = k + n->cost;
        if (n->best != -1.0f && !(cost < n->best)) continue;
        if (n->cell >= 0) m_queue.Remove(n);
        n->best = cost;
        n->predecessor = p;
        if (n == s.S || n == s.E || (s.D && n == s.Ep)) continue;
        if (!m_queue.Insert(n, cost)) return kRouteQueueFull;
    }
    return kRouteOk;
}

int CRouteGraph::Search(SearchState& s, const RouteCancel* cancel)
{
    m_pops = 0;
    if (s.S) {
        s.S->best = (1 - s.fs) * s.S->cost;
        m_queue.Insert(s.S, s.S->best);
    }
    if (s.C && s.Sp) {
        s.Sp->best = s.fs * s.Sp->cost;
        m_queue.Insert(s.Sp, s.Sp->best);
    }
    float k = 0;
    while (m_queue.Count() > 0) {
        ++m_pops;
        if (cancel && m_pops % kPumpEvery == 0 && cancel->PumpAndCheck(10)) return kRouteCancelled;
        RouteGraphEdge* p = m_queue.Pop(k);
        if (!p) return kRouteQueueBroken;
        if (ArrivalSettled(s, k)) break;
        // The edges after the next one to pop are most often cold: fetch
        // them while this one is expanded.
        if (const RouteGraphEdge* next = m_queue.Top()) __builtin_prefetch(next->following);
        if (const int error = Expand(s, p, k)) return error;
        if (s.loop && p->best == s.loopValue) {
            p->best = -1.0f;
            p->predecessor = nullptr;
        }
    }
    return kRouteOk;
}

bool CRouteGraph::WalkPath(SearchState& s, std::vector<RouteGraphEdge*>& path)
{
    RouteGraphEdge* chosen = nullptr;
    if (s.E && s.E->best != -1.0f) chosen = s.E;
    if (s.D && s.Ep && s.Ep->best != -1.0f && (!chosen || s.Ep->best < chosen->best)) chosen = s.Ep;
    if (!chosen) return false;
    path.assign(1, chosen);
    if (s.directEdge) return true;
    // At least one step back: in the loop-back case the arrival edge is the
    // departure edge itself.
    const size_t limit = m_edges.size() + 1;
    RouteGraphEdge* e = chosen->predecessor;
    while (e && path.size() <= limit) {
        path.push_back(e);
        if (e == s.S || (s.C && e == s.Sp)) break;
        e = e->predecessor;
    }
    if (!e || path.size() > limit) return false;
    std::reverse(path.begin(), path.end());
    return true;
}

void CRouteGraph::WritePolyline(const SearchState& s, const std::vector<RouteGraphEdge*>& path,
                                std::vector<float>& out)
{
    const RouteEnds& e = s.ends;
    out.clear();
    std::vector<float> part;
    if (s.directEdge) {
        const RoadSegment* seg = s.directEdge->segment;
        part.assign(2 * (static_cast<size_t>(seg->pointCount) + 2), 0);
        const int count = seg->CopyPointsBetween(e.departureFraction, e.departureX, e.departureY,
                                                 e.arrivalFraction, e.arrivalX, e.arrivalY, part.data());
        out.assign(part.begin(), part.begin() + 2 * count);
        return;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const RouteGraphEdge* edge = path[i];
        const RoadSegment* seg = edge->segment;
        part.assign(2 * (static_cast<size_t>(seg->pointCount) + 2), 0);
        int count;
        if (i == 0)
            count = seg->CopyPointsFromFraction(e.departureFraction, e.departureX, e.departureY, edge->id < 0,
                                                part.data(), true);
        else if (i + 1 == path.size())
            count = seg->CopyPointsFromFraction(e.arrivalFraction, e.arrivalX, e.arrivalY, edge->id > 0,
                                                part.data(), false);
        else
            count = seg->CopyPoints(part.data(), edge->id > 0);
        // Where two parts meet their common node point is written once.
        const int skip = out.empty() ? 0 : 1;
        if (count > skip) out.insert(out.end(), part.begin() + 2 * skip, part.begin() + 2 * count);
    }
}

bool CRouteGraph::FindRoute(const RouteEnds& ends, int& pointCount, std::vector<float>* polyline,
                            CRouteResult* result, int& error, const RouteCancel* cancel)
{
    error = kRouteOk;
    pointCount = 0;
    m_pops = 0;
    m_lastCost = -1.0f;
    if (!polyline) {
        error = kRouteNoPolyline;
        return false;
    }
    polyline->clear();
    m_queue.ClearCells();
    if (result) {
        result->FreeSegments();
        result->SetEnds(ends.departureOpposite || ends.departureEitherWay, ends.arrivalOpposite || ends.arrivalEitherWay, ends.uTurn, ends.departureFraction,
                        ends.arrivalFraction);
    }
    SearchState s;
    s.ends = ends;
    s.C = ends.departureOpposite || ends.departureEitherWay;
    s.D = ends.arrivalOpposite || ends.arrivalEitherWay;
    s.U = ends.uTurn;
    SetEdges(s);
    for (RouteGraphEdge& edge : m_edges) {
        if (edge.id == s.sId && !s.S) s.S = &edge;
        if (edge.id == -s.sId && !s.Sp) s.Sp = &edge;
        if (edge.id == s.eId && !s.E) s.E = &edge;
        if (edge.id == -s.eId && !s.Ep) s.Ep = &edge;
        edge.following = edge.to->edges;
        edge.best = -1.0f;
        edge.predecessor = nullptr;
        edge.cell = -1;
    }
    if (!s.S && !s.Sp) error = kRouteNoDeparture;
    else if (!s.E && !s.Ep) error = kRouteNoArrival;
    if (error) return false;
    // A segment marked open both ways takes no departure or arrival on the
    // opposite side of the point beside it: one drives on its own side.
    if (s.C && s.S && s.Sp && BothWays(s.S->segment) && !ends.departureEitherWay) s.C = false;
    if (s.D && s.E && s.Ep && BothWays(s.E->segment) && !ends.arrivalEitherWay) s.D = false;
    Shortcuts(s);
    if (!s.directEdge) error = Search(s, cancel);
    if (error) return false;
    std::vector<RouteGraphEdge*> path;
    if (!WalkPath(s, path)) {
        const bool oppositeSides = s.ends.departureId == s.ends.arrivalId && s.eId == -s.sId;
        const bool reached = (s.E && s.E->best != -1.0f) || (s.D && s.Ep && s.Ep->best != -1.0f);
        error = (oppositeSides || reached) ? kRouteNoConnectionOptions : kRouteNoConnection;
        return false;
    }
    m_lastCost = path.back()->best;
    WritePolyline(s, path, *polyline);
    pointCount = static_cast<int>(polyline->size() / 2);
    if (result) {
        result->AllocateSegments(static_cast<int>(path.size()));
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            result->PushSegment((*it)->segment, (*it)->id < 0 ? 1 : 0);
        result->BuildInstructions();
    }
    return true;
}
