/*
 * Turns the option values into per-metre and per-second rates once, then weighs each edge by
 * length, by time or by money.
 */
#include "routing/core/RouteCosts.h"

#include "mapengine/mapdb/RoadSegment.h"

namespace {
constexpr float kMotorwaySpeed = 30.277779f; // 109 km/h
constexpr float kRoadSpeed = 13.611112f;     // 49 km/h
} // namespace

RouteCostRates RouteCostRates::From(int32_t criterion, float maxSpeedKmh, float perHour, float townPerKm,
                                    float roadPerKm, float motorwayPerKm, float tollPer100, float ferryPer100,
                                    float railPer100)
{
    RouteCostRates r;
    r.criterion = criterion;
    // Converts km/h to m/s, so 130 km/h becomes 36.1 m/s.
    r.vmax = maxSpeedKmh * 0.2777778f;
    r.driverPerSecond = perHour * 0.00027777778f;
    r.town = townPerKm * 0.001f;
    r.road = roadPerKm * 0.001f;
    r.motorway = motorwayPerKm * 0.001f;
    // Converts a rate per 100 km to a rate per metre, since 100 km is 100000 m.
    r.toll = tollPer100 * 0.00001f;
    r.ferry = ferryPer100 * 0.00001f;
    r.rail = railPer100 * 0.00001f;
    return r;
}

float RouteCostRates::Speed(const RoadSegment& segment) const
{
    const float s = segment.SpeedByClass();
    return s <= vmax ? s : vmax;
}

float RouteCostRates::Cheapest(const RoadSegment& segment, float length, float v) const
{
    float distance;
    if (segment.IsFerry()) {
        distance = length * ferry;
    } else if (segment.IsCarTrain()) {
        distance = length * rail;
    } else {
        // Above 109 km/h the motorway rate applies, above 49 km/h the road rate, and at or below
        // that the town rate.
        const float rate = v > kMotorwaySpeed ? motorway : v > kRoadSpeed ? road : town;
        distance = length * rate;
        // Ferry and car-train lengths never pay the toll.
        if (segment.IsToll()) distance += length * toll;
    }
    const float time = length / v;
    return distance + time * driverPerSecond;
}

float RouteCostRates::EdgeCost(const RoadSegment& segment) const
{
    const float length = segment.length;
    // Criterion 0 weighs metres and criterion 1 weighs seconds; every other value uses the
    // cheapest cost.
    if (criterion == 0) return length;
    const float v = Speed(segment);
    if (criterion == 1) return length / v;
    return Cheapest(segment, length, v);
}
