#pragma once
// Route ends on the main network of a leg. The roads a leg selected hold
// islands: a one-way street that no road leads into, a square whose ways
// out are closed, a road the options exclude around it. An end placed there
// finds no way out or in. An end whose road lies outside the main network
// moves to the nearest road that lies inside.
#include <cstdint>

#include "routing/core/RouteGraph.h"
#include "routing/core/RouteNodeTable.h"

struct RoutePoint;

// The signed ids (+id: first point to last) of the edges of the main
// network: the largest part of the graph in which every way of driving a
// road reaches every other without turning back on a road, as the search
// drives. A dead-end street lies outside it: no search arrives there on
// the side it leaves from.
using MainNetwork = RouteIdSet;
MainNetwork MainNetworkEdges(const CRouteGraph& graph);

// Moves the point onto the main network when the way it is reached (its
// side) is not on it: to the road's other side when that way is, else to the
// nearest road of the main network among the selected segments (fraction,
// position, a side on it, no house number). False when it stays (already on
// the main network, or none of it was selected).
bool PlaceOnMainNetwork(const RoadSegmentArrays& selected, const MainNetwork& mainNetwork, RoutePoint& point);

// Both ends of a leg on the main network of its graph.
void PlaceEndsOnMainNetwork(const CRouteGraph& graph, const RoadSegmentArrays& selected, RoutePoint& departure,
                            RoutePoint& arrival);
