#pragma once
// The streets that carry addresses but that the street data lacks: covered
// passages and galleries, private villas and cités, pedestrian streets, the
// streets opened after the data was extracted, and the streets that the
// address base spells otherwise ("Avenue Franklin D. Roosevelt" for the
// data's "Avenue Franklin Delano Roosevelt"). Without them their addresses
// fall to the town. For each street of the addresses that no street of its
// name lies near:
//  - a road for cars of the same kind and surname along its addresses ("Rue
//    Louis Puteaux" along "Rue Puteaux") takes the address base's name as
//    another name;
//  - else the lines of its name in a city's street file go on the map;
//  - else its line is traced through its address points: the addresses of
//    the two sides of a street, linked from one end to the other and averaged
//    across, give its middle line.
// A line of the street file stops at the facades, a traced one at the last
// address: an end heading for a road of the map a few metres on is carried
// on to it, so that the street meets the one it opens onto.
// The streets added are closed to cars: nothing says who may drive them.
#include <cstddef>
#include <vector>

#include "tools/francemap/AddressPoints.h"
#include "tools/geoimport/Features.h"

namespace francemap {

struct AddressStreetStats {
    size_t aliases = 0; // streets named on the roads they are
    size_t lines = 0;   // streets added from the street file
    size_t traced = 0;  // streets traced through their addresses
    size_t joined = 0;  // ends of the streets added carried on to a road
};

// Adds to the network what its addresses need; streetLines are the city's
// street file (ReadStreetLines), possibly empty.
void AddAddressStreets(geoimport::RoadNetwork& network, const std::vector<AddressPoint>& addresses,
                       const geoimport::RoadNetwork& streetLines, AddressStreetStats* stats = nullptr);

// The middle line of a street through its address points, from one end to
// the other (empty for fewer than two distinct points). Points farther than
// maxLinkMetres from all the others make parts of their own: one line each.
std::vector<geoimport::Path> TraceStreet(const std::vector<geoimport::Point>& points, double maxLinkMetres = 200);

} // namespace francemap
