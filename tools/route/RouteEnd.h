#pragma once
// A route end placed on the road network: the segment nearest a position
// that the options let the vehicle drive, the fraction and side there, as
// a click on the map places a route step.
#include <string>

#include "routing/core/RoutePoint.h"
#include "routing/core/RouteTypes.h"

class CGeocoder;

namespace routetool {

// False when no drivable road lies within 20 km.
bool PlaceRouteEnd(CGeocoder& database, float x, float y, const RouteOptions& options, RoutePoint& out);

// "street;post code;town" located by the geocoder; false with a French
// message when the address is not found at street precision or better.
bool LocateAddress(CGeocoder& database, const std::string& address, float& x, float& y, std::string& message);

} // namespace routetool
