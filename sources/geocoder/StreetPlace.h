#pragma once
// Where a street answer lies on its street when its house number is not
// known there: a street is many segments, and the first of them in name
// order may lie kilometres from the number typed.
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"

// With a number typed: on the segment whose number ranges come nearest it,
// at the nearest number they hold (its side unsaid). Without one, or on a
// street without numbers: at the street's middle, the point of its lines
// nearest the middle of their lengths. False without a segment.
bool PlaceOnStreet(const std::vector<RoadSegment>& street, int houseNumber, bool geographic, float& x, float& y);
