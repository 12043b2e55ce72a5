/*
 * Turns route options into the flag masks a segment is tested against, maps search error codes to
 * their French messages and checks the rates the cheapest criterion needs.
 */
#include "routing/core/RouteTypes.h"

#include "mapengine/mapdb/RoadSegment.h"

uint32_t VehicleBit(int vehicleType)
{
    // kVoiture and every value not listed here fall to the car bit.
    switch (vehicleType) {
    case kBus: return RoadFlag::Buses;
    case kCamion: return RoadFlag::Trucks;
    case kUrgence: return RoadFlag::Emergency;
    case kTaxi: return RoadFlag::Taxis;
    default: return RoadFlag::Cars;
    }
}

uint32_t RequiredFlags(const RouteOptions& options)
{
    // A truck with unpaved roads refused needs Trucks | Paved; allowing unpaved roads drops the
    // paved bit.
    return VehicleBit(options.vehicleType) | (options.allowUnpaved ? 0u : RoadFlag::Paved);
}

uint32_t ExcludedFlags(const RouteOptions& options)
{
    // Each refused option adds its own bit; refusing restricted roads adds both reserved bits at
    // once.
    uint32_t mask = 0;
    if (!options.allowToll) mask |= RoadFlag::Toll;
    if (!options.allowFerry) mask |= RoadFlag::Ferry;
    if (!options.allowRail) mask |= RoadFlag::CarTrain;
    if (!options.allowRestricted) mask |= RoadFlag::Reserved11 | RoadFlag::Reserved19;
    return mask;
}

const char* RouteErrorText(int error)
{
    switch (error) {
    case kRouteNoPolyline: return "Les points de dessin ne sont pas d\xE9" "finis.";
    case kRouteNoDeparture:
        return "Le type de route du d\xE9part n'est pas autoris\xE9 par l'utilisateur.\n(voir onglet Options).";
    case kRouteNoArrival:
        return "Le type de route de l'arriv\xE9" "e n'est pas autoris\xE9 par l'utilisateur.\n(voir onglet Options).";
    case kRouteQueueFull: return "Le calcul d\xE9passe la taille m\xE9moire admise par le logiciel.";
    case kRouteQueueBroken: return "Une route n'est pas correctement d\xE9" "finie dans le calcul.";
    case kRouteNoConnection:
        return "Le d\xE9part et l'arriv\xE9" "e ne peuvent \xEAtre reli\xE9s avec les routes pr\xE9sentes ou "
               "autoris\xE9" "es par l'utilisateur.\n(voir onglet Options).";
    case kRouteNoConnectionOptions:
        return "Le d\xE9part et l'arriv\xE9" "e ne peuvent \xEAtre reli\xE9s avec les options de calcul "
               "s\xE9lectionn\xE9" "es.\n(demi-tour autoris\xE9, sens au d\xE9part et arriv\xE9" "e - voir onglet "
               "Options).";
    // kRouteOk, kRouteCancelled and any unknown code give an empty string.
    default: return "";
    }
}

bool RouteCostsUsable(const RouteOptions& o)
{
    // Only the cheapest criterion reads the rates, so other modes pass even with zero rates.
    if (o.mode != kCheapest) return true;
    // The negated test rejects zero, negative and NaN rates alike.
    for (float cost : {o.costTown, o.costRoad, o.costMotorway, o.costToll, o.costFerry, o.costRail})
        if (!(cost > 0)) return false;
    return true;
}

const char* const kInvalidCostsMessage =
    "Un des co\xFBts kilom\xE9triques d\xE9" "fini est nulle ou invalide (voir onglet Options). Calcul impossible.";
