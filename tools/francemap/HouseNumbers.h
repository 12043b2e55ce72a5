#pragma once
// House-number ranges of the road segments from real address points. Each
// point goes to the nearest segment of its street (names compared folded)
// within a sane distance, on the side of the digitised direction where it
// lies; each side's range runs from the lowest to the highest number found
// there, in the direction the numbers grow. Where no address lies, no number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/francemap/AddressPoints.h"
#include "tools/geoimport/Features.h"

namespace mapbuilder {
struct RoadSpec;
}

namespace francemap {

// Farthest an address point may lie from its street's segment: the depth of
// a Paris building plus the half-width of a boulevard.
constexpr double kAddressMatchMetres = 60;

// One side's numbers: the number at the segment's start and the one at its
// end (the start is the larger when numbers decrease along the segment).
struct SideRange {
    uint16_t start = 0;
    uint16_t end = 0;
    bool descending = false; // numbers fall along the segment (kept for a single number)
    // The bounds at which the interpolation along the segment best meets the
    // numbers' positions (least squares, within kMaxGapNumbers of the range):
    // where a gap between two segments is split (0, 0: the range itself).
    int wantLow = 0;
    int wantHigh = 0;
    bool Empty() const { return start == 0 && end == 0; }
};

// The sides are those of the digitised direction.
struct EdgeHouseNumbers {
    SideRange left;
    SideRange right;
    bool Empty() const { return left.Empty() && right.Empty(); }
};

// The folded key of a street name: accents, case, hyphens and apostrophes
// folded, the usual abbreviations spelled out ("St" Saint, "Av." Avenue,
// "Bd" Boulevard) and the articles dropped, so that the address files' and
// the road data's spellings meet.
std::string StreetKey(const std::string& utf8);

// The first and the last point of an edge, in degrees: where its numbers
// begin and end on the ground.
struct EdgeEnds {
    geoimport::Point first, last;
    bool Known() const { return !(first == last); }
};

// Where an address point lies against a road edge.
struct AddressMatch {
    size_t edge = 0;
    float fraction = 0; // along the edge's length, 0 at its first point
    bool right = false; // on the right of the digitised direction
    double metres = 0;  // from the edge
};

// The edges of a road network by street key (of each of their names), for
// matching address points.
class HouseNumberIndex {
public:
    // Only the edges meeting the area (when given) are indexed: a network
    // of all France stays cheap for the addresses of one city.
    explicit HouseNumberIndex(const geoimport::RoadNetwork& network, const geoimport::Box* area = nullptr);
    size_t EdgeCount() const { return m_edges.size(); }
    // The street key of an edge (empty without a name).
    const std::string& KeyOf(size_t edge) const { return m_edges[edge].key; }
    // The first and the last point of an indexed edge.
    EdgeEnds EndsOf(size_t edge) const;
    // The nearest edge of the address's street within maxMetres.
    bool Match(const AddressPoint& address, double maxMetres, AddressMatch& match) const;

private:
    struct Edge {
        std::string key;
        std::vector<float> x, y;
        geoimport::Box box;
    };
    std::vector<Edge> m_edges;
    std::unordered_map<std::string, std::vector<size_t>> m_byStreet;
};

struct HouseNumberStats {
    size_t addresses = 0; // given
    size_t matched = 0;   // placed on a segment of their street
    size_t dropped = 0;   // matched, but of the minority parity of their side or far from its run
    size_t segments = 0;  // segments given a range
    size_t heldOut = 0;   // held out of the ranges
};

// The streets indexed for the addresses lie within this distance of their
// area (the homonyms of other towns are farther).
constexpr double kStreetOnMapMetres = 500;

// Numbers missing between two segments' ranges of one street side are split
// between them when at most this many of the parity are missing: the
// addresses known on both sides of the gap say the numbers lie there. So are
// those before the lowest (a French street's numbers begin at 1 and 2); a
// larger gap, and the numbers beyond a street's highest, get none.
constexpr int kMaxGapNumbers = 10;

// The ranges of every edge of the index's network (by edge index).
std::vector<EdgeHouseNumbers> ComputeHouseNumbers(const HouseNumberIndex& index,
                                                  const std::vector<AddressPoint>& addresses,
                                                  HouseNumberStats* stats = nullptr,
                                                  double maxMetres = kAddressMatchMetres);

// The ranges of a network from address points. With heldOut, the stable
// fifth of them (IsHeldOut) builds no range and is appended there for the
// geocoder's measurement, whether its street is on the map or not.
std::vector<EdgeHouseNumbers> NetworkHouseNumbers(const geoimport::RoadNetwork& network,
                                                  const std::vector<AddressPoint>& addresses,
                                                  std::vector<AddressPoint>* heldOut, HouseNumberStats* stats);

// The numbers found on the two sides of one segment, each with its fraction
// along it, to ranges: each side takes the parity of most of its numbers (on
// a tie, the parity the other side lacks; else even); when both sides have
// the same, the smaller joins the larger and takes the other parity. A
// number of the other parity moves to the other side when that side is empty
// or the number lies within kMaxGapNumbers of its range, else it is dropped.
// A number more than 2 * kMaxGapNumbers from every other of its side, where
// two of them are that close, is dropped too: it would stretch the range over
// numbers that lie elsewhere. Both ranges run in the direction in which the
// numbers of the two sides together grow with the fraction.
using SideNumbers = std::vector<std::pair<int, float>>;
EdgeHouseNumbers RangesOfSides(SideNumbers left, SideNumbers right, size_t* dropped = nullptr);

// Splits the gaps between the ranges of the same street side: street[e] names
// the street (and town) of edge e, empty to leave it alone. The ranges of
// one street and parity, in the order of their numbers, are widened towards
// each other over gaps of at most maxMissing numbers, and the lowest down to
// 1 or 2 likewise; overlapping ranges and the street's highest stay.
// With the edges' ends (ends[e]), the lowest reaches down to 1 or 2 only
// where its low end is the start of its street side: no other range of the
// side lies nearer that end than its other end. Otherwise the numbers do not
// begin there (they run the other way, or not in order) and the ones below
// the lowest are left to the street as a whole.
void FillRangeGaps(std::vector<EdgeHouseNumbers>& ranges, const std::vector<std::string>& street,
                   int maxMissing = kMaxGapNumbers, const std::vector<EdgeEnds>& ends = {});

// Stores the ranges in a road record: the right-hand range first, so that
// direction bit 6 stays clear and a number placed along the segment takes the
// side of its parity (a left-only range goes second, behind an empty first).
void SetHouseNumbers(const EdgeHouseNumbers& numbers, mapbuilder::RoadSpec& road);

} // namespace francemap
