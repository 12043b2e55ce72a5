#pragma once
// A route end of the `route` command: an address located by the geocoder,
// placed on the road network as the route panel places a town step.
#include <cstdint>
#include <string>

#include "routing/panel/RouteEnd.h"

class CGeocoder;

namespace routetool {

using ::PlaceRouteEnd;

// An address as the geocoder located it.
struct LocatedAddress {
    float x = 0, y = 0;
    int level = 0;
    int houseNumber = 0;        // typed, when its street was found
    int32_t streetNameId = -1;  // the street found, -1 none
};

// "street;post code;town[;country]" (UTF-8, or Windows-1252 when not valid
// UTF-8) located by the geocoder; without a country, in the map's country
// that finds the town (France first). False with a French message when not
// even its town is found.
bool LocateAddress(CGeocoder& database, const std::string& address, LocatedAddress& out, std::string& message);

// The house number an address end's label names: the one typed, when the
// end lies on the street found; none otherwise (the ranges of the road it
// was placed on would name another house).
void NameTypedNumber(const LocatedAddress& address, RoutePoint& end);

// The line saying how precisely an address end was located ("Départ
// localisé au niveau 4 (commune) : ..."), UTF-8: a town's point is no street.
std::string LocatedLevelLine(bool departure, int level, const std::string& address);

// "Aucune route praticable à moins de 2 km de <point> (la plus proche à
// 4.8 km)", UTF-8; without the bracket when no road lies within 20 km.
std::string NoRoadNearText(const std::string& point, double nearestMetres);

// The message of a search failure as the command gives it (Windows-1252):
// where the window's message points to its options tab, the command names
// its own options. Empty for no error.
std::string RouteErrorLine(int error);

// The locality of an end's label: the town on the road's left, else on its
// right (a road along the sea), else the place of its point.
std::string EndLocality(CGeocoder& database, const RoutePoint& end);

} // namespace routetool
