#pragma once
// The route options as the options page holds them (criterion, vehicle,
// speed and cost texts, road options), read from and written to the user's
// Settings key, and read as numbers by the computation.
#include <string>

#include "routing/core/RouteTypes.h"

class CRegistrySettings;

struct RouteOptionsValues {
    int mode = kFastest;
    int vehicleType = kVoiture;
    std::string maxSpeed = "130";
    std::string costPerHour = "18", costFerry = "90", costRail = "40", costToll = "10";
    std::string costMotorway = "0.65", costRoad = "0.50", costTown = "0.80";
    bool allowToll = true, allowFerry = true, allowRail = false, allowUnpaved = false, allowRestricted = false;
    bool allowArrivalOpposite = false, allowDepartureOpposite = false, allowUTurn = false;
};

// A decimal number as typed: leading blanks and a sign, digits and one
// point; reading stops at the first character that does not fit; no number
// gives 0.
double ParseRouteNumber(const std::string& text);
// The leading whole number after blanks and a sign; none gives 0.
long ParseRouteInteger(const std::string& text);

// The stored values (defaults for missing ones) with their clamps: a mode
// outside 0..2 is 0, then above 1 becomes 1; a vehicle outside 0..4 is 2; a
// speed below 20 is "20", above 145 "145".
RouteOptionsValues LoadRouteOptions(CRegistrySettings& settings);
// The eighteen values in their stored forms.
void SaveRouteOptions(CRegistrySettings& settings, const RouteOptionsValues& values);

// The numbers the computation reads.
RouteOptions ToRouteOptions(const RouteOptionsValues& values);
