#pragma once
// One point of a route (departure or arrival) as the user picked it: the
// road segment it lies on (a copy, owned), the fraction along it, the side
// from which it is reached, its position and the display offsets of its
// step marker. Route planning's record, kept beside the road segment it lies
// on: the map engine draws the step markers from x, y, offsetX and offsetY,
// and the members stay inline so that it needs no routing library.
#include <cstdint>

#include "mapengine/mapdb/RoadSegment.h"

struct RoutePoint {
    int32_t houseNumber = 0; // 0 or less: none
    RoadSegment segment;
    float fraction = 0.5f; // along the segment from its first point, 0..1
    uint8_t side = 0;      // 1: the route runs in the digitised direction (+id)
    float x = 0;           // the point on the segment at fraction, map units
    float y = 0;
    // Where the step's marker is drawn from that position: three times this
    // offset, in map units, so that steps on one spot stay apart.
    float offsetX = 0;
    float offsetY = 0;
    // How far the point asked for lay from the road it was placed on, in
    // metres: a point well off its road (a house in the forest) may join it
    // in either direction, one on or beside it keeps to its side.
    float offRoadMetres = 0;

    RoutePoint() = default;
    // A marker at (x, y) with its offsets and no road, as the engine's
    // callers without a route page hand it.
    RoutePoint(float px, float py, float ox, float oy) : x(px), y(py), offsetX(ox), offsetY(oy) {}
    RoutePoint(const RoutePoint& other) { CopyFrom(other); }
    RoutePoint& operator=(const RoutePoint& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // Every field; the segment deep, with its country.
    void CopyFrom(const RoutePoint& other)
    {
        houseNumber = other.houseNumber;
        segment.CopyWithCountry(other.segment);
        fraction = other.fraction;
        side = other.side;
        x = other.x;
        y = other.y;
        offsetX = other.offsetX;
        offsetY = other.offsetY;
        offRoadMetres = other.offRoadMetres;
    }
};
