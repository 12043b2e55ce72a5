#pragma once
// Where two street networks of different dates cover the same place, one is
// kept: the ground the newer one covers (cells of a few metres holding its
// roads, grown by one cell) is cut out of the older one. The cells are small
// so that only the older copies of the newer roads go: a street that the
// newer network lacks (a service road its filter left out) keeps all but its
// last metres before the junction. Where a cut street goes on as a newer
// street of the same name (the edge of a graph's area), or a road without a
// name as a newer road of the same number, its cut end is joined to that
// road's end, so that the two networks meet there. A named road that no
// newer road carries is kept whole: the newer network lacks it.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>

#include "tools/geoimport/Features.h"

namespace francemap {

class CoveredGround {
public:
    // Square cells of about cellMetres at the reference latitude.
    explicit CoveredGround(double cellMetres = 10, double referenceLatitude = 48.8);

    // Covers every cell within one cell of the network's roads for cars
    // (what is no road covers nothing). A street closed to cars covers its
    // ground for the older copies of its own name only: it replaces the
    // street it was, never the road beside it.
    void AddNetwork(const geoimport::RoadNetwork& network);
    bool Covers(const geoimport::Point& p, const std::string& name = {}) const;

    // The parts of the edges that lie outside the covered ground: an edge is
    // cut where it enters it (to within a few metres) and its parts keep its
    // attributes; a cut end within joinMetres of the end of a newer road of
    // the same name runs on to it; parts shorter than two points are dropped.
    geoimport::RoadNetwork Outside(const geoimport::RoadNetwork& network, double joinMetres = 30,
                                   size_t* joins = nullptr) const;

private:
    int64_t CellOf(const geoimport::Point& p) const;
    void CoverAround(const geoimport::Point& p, const std::string& onlyFor);
    static uint64_t NamedCell(int64_t cell, const std::string& name);
    double Metres(const geoimport::Point& a, const geoimport::Point& b) const;
    // The end of a newer road named so nearest to the point, within the distance.
    const geoimport::Point* NearestEnd(const std::string& name, const geoimport::Point& p, double metres) const;

    double m_cellMetres;
    double m_dx, m_dy; // cell size in degrees
    std::unordered_set<int64_t> m_cells;
    std::unordered_set<uint64_t> m_namedCells; // covered for one street name only
    geoimport::Box m_extent; // of the covered cells
    std::multimap<std::string, geoimport::Point> m_ends; // by street name
    std::unordered_set<std::string> m_names;             // of every newer road
};

} // namespace francemap
