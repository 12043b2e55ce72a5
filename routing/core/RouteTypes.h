#pragma once
// The enumerations of route planning and the masks the options give.
#include <cstdint>

enum VehicleType : int32_t { kBus = 0, kCamion = 1, kVoiture = 2, kUrgence = 3, kTaxi = 4 };
enum RouteCriterion : int32_t { kShortest = 0, kFastest = 1, kCheapest = 2 };

enum RouteError : int {
    kRouteOk = 0,
    kRouteNoPolyline = 1,
    kRouteNoDeparture = 2,
    kRouteNoArrival = 3,
    kRouteQueueFull = 4,
    kRouteQueueBroken = 5,
    kRouteNoConnection = 6,
    kRouteNoConnectionOptions = 7,
    kRouteCancelled = 8,
};

// The access bit of a vehicle in the segments' flag word; Voiture for any
// other value.
uint32_t VehicleBit(int vehicleType);

// The road options as numbers, as the route computation reads them from the
// options page.
struct RouteOptions {
    int32_t vehicleType = kVoiture;
    float maxSpeed = 125;
    bool allowFerry = true, allowRail = false, allowToll = true, allowUnpaved = false, allowRestricted = true;
    int32_t mode = kFastest;
    bool allowDepartureOpposite = true, allowArrivalOpposite = true, allowUTurn = false;
    float costPerHour = 18, costTown = 0.80f, costRoad = 0.50f, costMotorway = 0.65f;
    float costToll = 10, costFerry = 90, costRail = 40;
};

// The selection's masks: the vehicle bit, plus the paved bit when unpaved
// roads are refused; toll, ferry, car-train and restricted-use bits excluded
// when refused.
uint32_t RequiredFlags(const RouteOptions& options);
uint32_t ExcludedFlags(const RouteOptions& options);

// The French message of a search failure; empty for 0 and 8.
const char* RouteErrorText(int error);

// The cheapest criterion needs every rate per kilometre above 0 (the cost
// per hour is not checked); other criteria need none.
bool RouteCostsUsable(const RouteOptions& options);
extern const char* const kInvalidCostsMessage;
