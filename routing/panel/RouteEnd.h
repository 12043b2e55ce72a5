#pragma once
// A route end placed on the road network: the segment nearest a position
// that the options let the vehicle drive, the fraction and side there, as
// a click on the map places a route step.
#include <string>

#include "mapengine/mapdb/RoutePoint.h"
#include "routing/core/RouteTypes.h"

class CGeocoder;

// The farthest a route end is placed from its point, in metres: as far as
// an end moves onto its leg's network (a point at sea or on an island
// without roads is no place to start from the coast opposite).
constexpr double kMaxRouteEndMetres = 2000;

// The end on the nearest drivable road; a tunnel, a motorway or a motorway
// link takes it only when no other drivable road lies within
// kMaxRouteEndMetres (a car joins them only at their ends). False when no
// drivable road lies within kMaxRouteEndMetres. metres, when given, gets
// the distance from the point to the road it was placed on, else to the
// nearest drivable road within 20 km (-1 when there is none).
bool PlaceRouteEnd(CGeocoder& database, float x, float y, const RouteOptions& options, RoutePoint& out,
                   double* metres = nullptr);

// The place of a route end whose road carries no town on its sides (a road
// along a border, a road of the national extract that runs into a
// neighbour): the commune whose outline holds its point, else the town of
// the nearest road that has one, else "\xE0 l'\xE9tranger" (the map has no
// places of the neighbouring countries); "" on a map without communes.
std::string RouteEndPlace(CGeocoder& database, const RoutePoint& end);
