#pragma once
// A route end of the `route` command: an address located by the geocoder,
// placed on the road network as the route panel places a town step.
#include <string>

#include "routing/panel/RouteEnd.h"

class CGeocoder;

namespace routetool {

using ::PlaceRouteEnd;

// "street;post code;town" (UTF-8, or Windows-1252 when not valid UTF-8)
// located by the geocoder, with the precision level reached; false with a
// French message when not even its town is found.
bool LocateAddress(CGeocoder& database, const std::string& address, float& x, float& y, int& level,
                   std::string& message);

// The line saying how precisely an address end was located ("Départ
// localisé au niveau 4 (commune) : ..."), UTF-8: a town's point is no street.
std::string LocatedLevelLine(bool departure, int level, const std::string& address);

} // namespace routetool
