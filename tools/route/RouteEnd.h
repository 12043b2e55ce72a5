#pragma once
// A route end of the `route` command: an address located by the geocoder,
// placed on the road network as the route panel places a town step.
#include <string>

#include "routing/panel/RouteEnd.h"

class CGeocoder;

namespace routetool {

using ::PlaceRouteEnd;

// "street;post code;town" located by the geocoder; false with a French
// message when the address is not found at street precision or better.
bool LocateAddress(CGeocoder& database, const std::string& address, float& x, float& y, std::string& message);

} // namespace routetool
