#pragma once
// The rates of the three cost models, derived once from the options (in
// float, as the graph and the road book both compute them).
#include <cstdint>

class RoadSegment;

struct RouteCostRates {
    int32_t criterion = 1;
    float vmax = 0;            // m/s
    float driverPerSecond = 0; // cost per second
    float town = 0, road = 0, motorway = 0; // per metre
    float toll = 0, ferry = 0, rail = 0;    // per metre

    static RouteCostRates From(int32_t criterion, float maxSpeedKmh, float perHour, float townPerKm,
                               float roadPerKm, float motorwayPerKm, float tollPer100, float ferryPer100,
                               float railPer100);
    // The segment's class speed, held to the maximum speed.
    float Speed(const RoadSegment& segment) const;
    // The cheapest criterion's cost of driving `length` metres of the segment
    // at speed v: its distance part by ferry, car train or the rate class of
    // v (toll added), plus the driver's time.
    float Cheapest(const RoadSegment& segment, float length, float v) const;
    // The weight of an edge of the segment under the criterion.
    float EdgeCost(const RoadSegment& segment) const;
};
