#pragma once
// A town given alone as a route step (a post code, a name or both, no
// street): the town the address database's town look-up finds, its point
// (where the map places the town, its chief place) and the nearest road
// there that the options let the vehicle drive; or the French message that
// says what is missing.
#include <string>

#include "mapengine/mapdb/RoutePoint.h"
#include "routing/core/RouteTypes.h"

class CGeocoder;
struct StreetAddressFields;

// A step from the address fields when they hold a town and no street
// ("75001" "Paris", "Lyon", "13001" alone).
bool IsTownStep(const StreetAddressFields& fields);

// True with the step (no house number, its marker on the road); false with
// the message. The post code and the town are read as typed.
bool PlaceTownStep(CGeocoder& database, const StreetAddressFields& fields, const RouteOptions& options,
                   RoutePoint& out, std::string& message);
