/*
 * Keeps three things: the road specs, the segment arrays made from them and the graph. The graph's
 * edges point at segments in those arrays, as the duplicate-segment test checks. Build must run
 * before Segment, Ends or Find can find anything.
 */
#pragma once
// A graph built from segments in memory and one search on it.
#include <vector>

#include "routing/core/RouteGraph.h"
#include "routing/core/RouteResult.h"
#include "tests/support/RouteTestMap.h"

namespace routetest {

struct SearchOutcome {
    bool ok = false;
    int error = 0;
    float cost = -1;
    // A segment driven against its direction is recorded with its id negated.
    std::vector<int> driven; // signed ids of the result's segments, in driving order
    std::vector<float> polyline;
};

struct RouteNet {
    std::vector<mapbuilder::RoadSpec> specs;
    RoadSegmentArrays arrays;
    CRouteGraph graph;

    // queueCells sizes the graph's search queue, the graph's own default unless a test asks for
    // fewer.
    explicit RouteNet(std::vector<mapbuilder::RoadSpec> roads, int queueCells = CRouteGraph::kQueueCells)
        : specs(std::move(roads)), graph(queueCells)
    {
    }
    // Remakes the arrays from the specs on every call and builds with the fixed rates used across
    // these tests.
    void Build(int criterion = kShortest, uint32_t vehicle = RoadFlag::Cars, const RouteCancel* cancel = nullptr)
    {
        arrays = {MakeSegments(specs)};
        graph.Build(arrays, criterion, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, vehicle, cancel);
    }
    // Returns the first segment with this id, searching every array, or null when none has it.
    const RoadSegment* Segment(int id) const
    {
        for (const auto& a : arrays)
            for (const RoadSegment& s : a)
                if (s.id == id) return &s;
        return nullptr;
    }
    // Puts each end at its fraction along its segment. An end whose id is not found keeps the
    // coordinates RouteEnds gives it.
    RouteEnds Ends(int dep, bool depSide, float c, int arr, bool arrSide, float g, bool C = false, bool D = false,
                   bool U = false) const
    {
        RouteEnds e{dep, depSide, c, C, arr, arrSide, g, D, U};
        if (const RoadSegment* s = Segment(dep)) s->PointAtFraction(e.departureX, e.departureY, c);
        if (const RoadSegment* s = Segment(arr)) s->PointAtFraction(e.arrivalX, e.arrivalY, g);
        return e;
    }
    SearchOutcome Find(const RouteEnds& ends, const RouteCancel* cancel = nullptr)
    {
        SearchOutcome out;
        CRouteResult result;
        int count = 0;
        // The route cost is read from the graph afterwards, whether or not the search succeeded.
        out.ok = graph.FindRoute(ends, count, &out.polyline, &result, out.error, cancel);
        out.cost = graph.LastRouteCost();
        for (int i = 0; i < result.segmentCount; ++i)
            out.driven.push_back(result.directions[i] ? -result.segments[i]->id : result.segments[i]->id);
        return out;
    }
};

} // namespace routetest
