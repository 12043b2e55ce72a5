#pragma once
// Streets that stop a few metres short of the street they open onto: a line
// of a city's street file stops at the facades, a line traced through
// addresses at the last address, and the street tiles leave out the last
// metres of a service road or a pedestrian way where it passes under a
// building. At street scales the gap shows; an end that heads for a road
// close ahead is carried on to it.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/geoimport/Features.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

// Points in metres around a reference point.
struct LocalFrame {
    double lon0, lat0, k;
    explicit LocalFrame(const geoimport::Point& p) : lon0(p.x), lat0(p.y), k(std::cos(p.y * M_PI / 180)) {}
    geoimport::Point ToMetres(const geoimport::Point& p) const
    {
        return {(p.x - lon0) * k * geoimport::kMetresPerDegree, (p.y - lat0) * geoimport::kMetresPerDegree};
    }
    geoimport::Point ToDegrees(const geoimport::Point& m) const
    {
        return {lon0 + m.x / (k * geoimport::kMetresPerDegree), lat0 + m.y / geoimport::kMetresPerDegree};
    }
    // Metres between two points of the frame.
    static double Distance(const geoimport::Point& a, const geoimport::Point& b)
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};

// The segments of the roads drawn on the map within an area, in metres
// around its middle, by square cells: the road a street's end heads for.
class RoadsAhead {
public:
    RoadsAhead(const geoimport::RoadNetwork& network, const geoimport::Box& area);

    // The end carried on to the nearest point of another road ahead of it
    // (within 60 degrees of the heading taken 20 m back: a traced line turns
    // across to its last address) and within 30 m; false when none is, or
    // when the end lies on another road already. edge is the line's own
    // index in the network, if it is one.
    bool Join(geoimport::Path& line, bool atFront, size_t edge = SIZE_MAX) const;
    // Both ends of the road tried, its length kept true; how many were joined.
    size_t JoinEnds(geoimport::RoadEdge& road, size_t edge = SIZE_MAX) const;

    // The nearest point (in degrees) of another road within maxMetres of
    // p (degrees), whatever the heading; false when none is.
    bool NearestRoad(const geoimport::Point& p, size_t edge, double maxMetres, geoimport::Point& to,
                     double& metres) const;

    // Where the segment from a to b (degrees) crosses another road, the
    // crossing nearest a; false when it crosses none.
    bool FirstCrossing(const geoimport::Point& a, const geoimport::Point& b, size_t edge, geoimport::Point& at) const;

private:
    void Add(const geoimport::Point& a, const geoimport::Point& b, size_t edge);

    struct Segment {
        geoimport::Point a, b; // in metres
        size_t edge;
    };
    LocalFrame m_frame;
    std::vector<Segment> m_segments;
    std::unordered_map<int64_t, std::vector<size_t>> m_cells;
};

// Carries on the dead ends of the service roads and pedestrian ways of the
// area (lines that end on no other road) to the road close ahead of them;
// returns how many ends were.
size_t JoinDeadEnds(geoimport::RoadNetwork& network, const geoimport::Box& area);

// A street of the area that meets no other road at all (an arcade of a
// palace's garden, a passage traced through its addresses between two
// courtyards) stands alone at street scale: its end nearest a road is
// carried on to that road when within 80 m (across a square). Returns how
// many were.
size_t JoinLooseStreets(geoimport::RoadNetwork& network, const geoimport::Box& area);

// A pedestrian street of the area that ends on no road but crosses one a
// few metres (reachMetres) before its end is cut at the crossing: two
// passages traced through their addresses, each run on to its last house,
// cross where the streets make an L, and the arms past the crossing read as
// streets of their own. What is left is 5 m long at least, and no other
// street may end on the part cut; a street running on past crossings at both
// ends loses the shorter arm. Returns how many streets were cut.
size_t CutEndsPastACrossing(geoimport::RoadNetwork& network, const geoimport::Box& area, double reachMetres = 30);

} // namespace francemap
