#pragma once
// Route ends on the network of their leg. The roads a leg selected hold
// islands: a one-way street that no road leads into, a square whose ways
// out are closed, a road the options exclude around it, and real islands
// (Corsica, Belle-Île) whose roads reach no others. The leg's network is
// the largest of the parts its two ends belong to; an end that cannot
// leave for it (a departure) or be reached from it (an arrival) moves onto
// its nearest road, a short distance at most. Where that does not join
// them (pieces of road without a loop, a network too far for one end), an
// end moves, a short distance at most, where the other reaches it. Ends
// farther stay where they are and the search says they cannot be joined: a
// route is never planned somewhere else.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "mapengine/foundation/LargePages.h"
#include "routing/core/RouteGraph.h"

class RoadSegment;
struct RoutePoint;

// The farthest an end is moved onto its leg's network, in metres: the
// entrance of a one-way street, the mouth of a closed square; not the
// coast across a strait.
constexpr double kMaxEndMoveMetres = 2000;

// A road a car joins only at its ends (an interchange, a tunnel mouth): a
// tunnel, a motorway or a motorway link. It takes a route end only when no
// other road lies within the bound: a point above a tunnel is on the
// surface (La D\xE9fense's square: its tunnel 16 m below, its nearest street
// 108 m off), a house beside a motorway is reached from the road that
// leads to it.
bool JoinedOnlyAtItsEnds(const RoadSegment& segment);

// A departure leaves along its way; an arrival is reached along it.
enum class RouteEndRole { kDeparture, kArrival };

// The parts of a leg's graph in which every way of driving a road reaches
// every other without turning back on a road, as the search drives. A
// dead-end street lies in none: no search arrives there on the side it
// leaves from.
class RouteNetworkParts {
public:
    static constexpr int32_t kNoPart = -1;

    explicit RouteNetworkParts(const CRouteGraph& graph);

    // The largest part, kNoPart when the graph has no loop to drive round
    // (a few roads in a row: every part is one way of one road).
    int32_t Largest() const { return m_largest; }
    // Whether the edge of that signed id lies in the part.
    bool Contains(int32_t part, int32_t signedId) const;
    // The number of edges in the part.
    int32_t SizeOf(int32_t part) const;

    // The part an end belongs to: the first part of more than one edge that
    // a way of its road leads to (a departure) or comes from (an arrival),
    // the larger of the two; else that of the nearest road of such a part
    // within the bound; else kNoPart.
    int32_t HomeOf(const RoutePoint& end, RouteEndRole role) const;

    // Puts the end where it joins the part: as it is when its way lies in it
    // or leads into it (an arrival: comes from it), else on the road's other
    // side when that does, else on the nearest road of the part within the
    // bound (fraction, position, a side on it, no house number). False when
    // none is near enough: the end is left as it was.
    bool Place(RoutePoint& end, RouteEndRole role, int32_t part) const;

    // Two ends that no way of driving joins (a piece of road the data leaves
    // cut off, whose parts hold no loop to be a network): the arrival moves
    // from where it was asked (`askedArrival`) onto the nearest road the
    // departure reaches, or the departure from `askedDeparture` onto the
    // nearest road that reaches the arrival, whichever moves less within the
    // bound. False, the ends unchanged, when neither can.
    bool JoinEnds(RoutePoint& departure, RoutePoint& arrival, const RoutePoint& askedDeparture,
                  const RoutePoint& askedArrival) const;

private:
    template <class T>
    using Array = std::vector<T, largepages::Allocator<T>>;
    // Vertices: the graph's edges (a way of driving a road); arcs: the moves
    // the search makes from one to the next (on to an edge leaving the
    // road's end, never back along the same road).
    struct Moves {
        Array<int32_t> first; // arcs of v: targets[first[v] .. first[v + 1])
        Array<int32_t> targets;
    };

    bool IsLoopPart(int32_t part) const { return part >= 0 && m_size[static_cast<size_t>(part)] > 1; }
    // The vertices of the two ways of a road (+id, -id), -1 for a way not driven.
    std::pair<int32_t, int32_t> WaysOf(int32_t id) const;
    const Moves& MovesFor(RouteEndRole role) const;
    // The first vertex reached from v (v included) that the test accepts, -1
    // when none.
    template <class Accept>
    int32_t FirstReached(int32_t v, RouteEndRole role, Accept accept) const;
    bool Joins(int32_t v, RouteEndRole role, int32_t part) const;
    // Every vertex reached from a way of the end's road (an arrival: that
    // reaches one), those ways included.
    std::vector<bool> Reached(const RoutePoint& end, RouteEndRole role) const;
    // The nearest vertex within the bound that the test accepts, -1 when
    // none (a road joined only at its ends after every other); its fraction
    // and side of the point.
    template <class Accept>
    int32_t NearestWithin(float x, float y, Accept accept, float& fraction, bool& rightSide) const;
    // The end on the nearest road within the bound whose vertex the test
    // accepts: fraction, position, the accepted way (the one with the point
    // on its right when both are), no house number. False, the end
    // unchanged, when there is none.
    template <class Accept>
    bool MoveOnto(RoutePoint& end, Accept accept) const;
    // The end kept on its road when a way of it is accepted (its own side
    // first), else moved as MoveOnto does.
    bool PutOn(RoutePoint& end, const std::vector<bool>& accepted) const;

    Array<const RouteGraphEdge*> m_edges;
    Moves m_forward;
    mutable std::optional<Moves> m_backward; // made for the first arrival that needs it
    Array<int32_t> m_part;
    std::vector<int32_t> m_size;
    int32_t m_largest = kNoPart;
};

// Both ends of a leg on its network (the larger of their parts); where
// that does not join them, joined as RouteNetworkParts::JoinEnds does.
void PlaceEndsOnMainNetwork(const CRouteGraph& graph, RoutePoint& departure, RoutePoint& arrival);
