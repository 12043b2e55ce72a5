#pragma once
// Where two street networks of different dates cover the same place, one is
// kept: the ground the newer one covers (cells of a few metres holding its
// roads, grown by one cell) is cut out of the older one. The cells are small
// so that only the older copies of the newer roads go: a street that the
// newer network lacks (a service road its filter left out) keeps all but its
// last metres before the junction.
#include <cstdint>
#include <unordered_set>

#include "tools/geoimport/Features.h"

namespace francemap {

class CoveredGround {
public:
    // Square cells of about cellMetres at the reference latitude.
    explicit CoveredGround(double cellMetres = 10, double referenceLatitude = 48.8);

    // Covers every cell within one cell of the network's roads.
    void AddNetwork(const geoimport::RoadNetwork& network);
    bool Covers(const geoimport::Point& p) const;

    // The parts of the edges that lie outside the covered ground: an edge is
    // cut where it enters it (to within a few metres) and its parts keep its
    // attributes; parts shorter than two points are dropped.
    geoimport::RoadNetwork Outside(const geoimport::RoadNetwork& network) const;

private:
    int64_t CellOf(const geoimport::Point& p) const;
    void CoverAround(const geoimport::Point& p);

    double m_dx, m_dy; // cell size in degrees
    std::unordered_set<int64_t> m_cells;
};

} // namespace francemap
