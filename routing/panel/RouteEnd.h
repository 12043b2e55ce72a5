#pragma once
// A route end placed on the road network: the segment nearest a position
// that the options let the vehicle drive, the fraction and side there, as
// a click on the map places a route step.
#include "mapengine/mapdb/RoutePoint.h"
#include "routing/core/RouteTypes.h"

class CGeocoder;

// False when no drivable road lies within 20 km.
bool PlaceRouteEnd(CGeocoder& database, float x, float y, const RouteOptions& options, RoutePoint& out);
