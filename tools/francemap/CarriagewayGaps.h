#pragma once
// The extracts cut a motorway's carriageway here and there (a tile seam, a
// bridge under works): a one-way piece ends a few hundred metres short of
// the next piece of the same road number in the same direction, and a route
// leaves the motorway there. Such a gap is closed by a connector from the
// dead end to the piece's start: only between one-way main carriageways
// (motorway or trunk, not their links) of a shared number, the end leaving
// no road of that number, the start entered by none, both headings and the
// gap itself running within a few degrees of one another. Most such pairs
// are no gap: the carriageway meets an unnumbered roundabout, whose ring
// leads on to the next piece; a straight connector would cut across the
// island. Where the roads already lead from the end to a start of its
// number heading its way (this start or another), no longer than a few
// times the gap, nothing is added.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

struct CarriagewayGapLimits {
    double maxMetres = 500;      // longest gap closed
    double maxTurnDegrees = 30;  // between the two headings, and the gap's own
    // A drive from the end to the start no longer than this many times the
    // gap, plus the slack, means the data has no gap there.
    double pathFactor = 3;
    double pathSlackMetres = 100;
};

// A connector added: where the carriageway stopped, its number, its length.
struct CarriagewayJoin {
    geoimport::Point at;
    std::string number;
    double metres = 0;
};

// Adds a one-way connector for each gap, with the attributes of the piece it
// leaves, and returns them. Each dead end and each start takes at most one
// connector, the shortest gaps first.
std::vector<CarriagewayJoin> JoinCarriagewayGaps(geoimport::RoadNetwork& network,
                                                 const CarriagewayGapLimits& limits = {});

// Beyond town scale the two carriageways of a dual road lie within a pixel
// of each other: drawing both doubles the lines and the number plates. A
// one-way piece whose whole length runs along a carriageway of a shared
// number heading the other way is its second carriageway. Of each pair, the
// pieces heading south (west when due east-west) are dropped, and only where
// a northbound carriageway covers them, which is never dropped: no stretch of
// road is lost where the two carriageways part or where their pieces end at
// different places.
struct DualCarriagewayLimits {
    double maxMetres = 150;    // farthest apart two carriageways of one road
    double sampleMetres = 100; // along a piece, between the points checked
    double minTurnDegrees = 120; // between the two carriageways' headings
};

// Whether a line through `at` turns back there, its heading changing by that
// many degrees at least: where the carriageways of a dual road meet, one
// leads into the other.
bool TurnsBack(const geoimport::Point& before, const geoimport::Point& at, const geoimport::Point& after,
               double minTurnDegrees = DualCarriagewayLimits().minTurnDegrees);

// Drops the second carriageways; returns how many pieces went.
size_t DropSecondCarriageways(geoimport::RoadNetwork& network, const DualCarriagewayLimits& limits = {});

} // namespace francemap
