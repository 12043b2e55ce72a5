#pragma once
// Where a route step added on the map lies on its road: the fraction along
// the segment, the side, the house number of that side, the side flag the
// route page takes and the two display offsets of the step's marker.
#include "mapengine/mapdb/RoadSegment.h"

struct RouteStepPlacement {
    float fraction = 0;
    bool rightSide = false;
    int part = 0; // the segment's part (between points part and part + 1) at the fraction
    long houseNumber = 0;
    bool sideFlag = false;
    float firstOffset = 0;
    float secondOffset = 0;
};

// The placement of a step at (x, y) (degrees) on the segment; false when the
// segment has fewer than two points.
bool PlaceRouteStep(const RoadSegment& segment, float x, float y, RouteStepPlacement& out);

// The side flag from the direction byte's bit 6 and bit 0 of the start and
// end heading bytes.
bool RouteStepSideFlag(bool rightSide, uint8_t direction, uint8_t startByte, uint8_t endByte);

// The offsets of a part running dx, dy degrees from a point at latitude
// `latitude`; 0, 0 for a part of no length.
void RouteStepOffsets(bool rightSide, double latitude, double dx, double dy, float& first, float& second);
