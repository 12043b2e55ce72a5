#pragma once
// Route ends on the main network of a leg. The roads a leg selected hold
// islands: a one-way street that no road leads into, a square whose ways
// out are closed, a road the options exclude around it. An end placed there
// finds no way out or in. The main network is the largest part of the
// leg's graph in which every road end reaches every other one; an end whose
// road lies outside it moves to the nearest road that lies inside.
#include <cstdint>
#include <unordered_set>

#include "routing/core/RouteGraph.h"

struct RoutePoint;

// The ids of the segments whose every edge joins two road ends of the
// graph's largest strongly connected part (by road ends).
std::unordered_set<int32_t> MainNetworkSegments(const CRouteGraph& graph);

// Moves the point onto the nearest road of the main network among the
// selected segments, when its own road is not one of them: the fraction,
// position and side on that road, no house number. False when it stays
// (already on the main network, or no road of it was selected).
bool PlaceOnMainNetwork(const RoadSegmentArrays& selected, const std::unordered_set<int32_t>& mainNetwork,
                        RoutePoint& point);

// Both ends of a leg on the main network of its graph (the ends stay when
// they already lie on it).
void PlaceEndsOnMainNetwork(const CRouteGraph& graph, const RoadSegmentArrays& selected, RoutePoint& departure,
                            RoutePoint& arrival);
