#pragma once
// Streets that stop a few metres short of the street they open onto: a line
// of a city's street file stops at the facades, a line traced through
// addresses at the last address, and the street tiles leave out the last
// metres of a service road or a pedestrian way where it passes under a
// building. At street scales the gap shows; an end that heads for a road
// close ahead is carried on to it.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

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

    struct Offset {
        double x, y;
    };

private:
    Offset ToMetres(const geoimport::Point& p) const;
    geoimport::Point ToDegrees(const Offset& m) const;
    void Add(const Offset& a, const Offset& b, size_t edge);

    struct Segment {
        Offset a, b;
        size_t edge;
    };
    geoimport::Point m_origin;
    double m_metresPerLon;
    std::vector<Segment> m_segments;
    std::unordered_map<int64_t, std::vector<size_t>> m_cells;
};

// Carries on the dead ends of the service roads and pedestrian ways of the
// area (lines that end on no other road) to the road close ahead of them;
// returns how many ends were.
size_t JoinDeadEnds(geoimport::RoadNetwork& network, const geoimport::Box& area);

} // namespace francemap
