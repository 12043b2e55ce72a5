#pragma once
// The roads a wide scale draws, made whole. Beyond a région's scale only the
// motorways and trunk roads are drawn, and the class of a road changes along
// it: a road number that is a trunk road on its dual-carriageway stretches
// and a primary road between them shows as scattered pieces, one of them
// carrying a number plate with hardly any road under it. So a drawn piece
// that stops where its number goes on in a class not drawn is carried on
// along that number (or the links it meets; else along the primary roads) to
// the next drawn road, and the
// pieces that still join no network of some size are left out: a road is
// drawn whole between its junctions, or not at all.
#include <cstddef>
#include <functional>

#include "tools/geoimport/Features.h"

namespace francemap {

struct WholeRoadLimits {
    // The longest stretch carried on to the next drawn road.
    double maxBridgeMetres = 40000;
    // A network of drawn roads is kept from this length on (an island's
    // trunk roads); shorter ones (a motorway's few kilometres beyond the
    // border, a trunk road's bypass) would be dashes.
    double minNetworkMetres = 100000;
    // A drawn piece ending where the roads go on, but no drawn road within
    // reach, is left out back to its junction when shorter than this: at a
    // country's scale a few kilometres of trunk road out of a town read as
    // a road ending in open country. 0: kept.
    double maxSpurMetres = 0;
};

struct WholeRoadStats {
    size_t bridges = 0;        // edges added to carry a road on
    size_t droppedEdges = 0;   // drawn edges left out with their small network
    size_t droppedNetworks = 0;
    size_t droppedSpurEdges = 0; // drawn edges of the short pieces ending short
    size_t coastRoads = 0;       // roads drawn to a town on the coast
};

// The edges to draw: those `drawn` says are, less the small networks, then
// the short pieces that end short (`maxSpurMetres`), then
// the bridges (copies of the edges they run along, as trunk roads where they
// carry a motorway or trunk road on, else as primary roads, so that they are
// drawn and joined with the pieces they carry on). The links of the
// motorways, trunk and primary roads are drawn only as bridges.
geoimport::RoadNetwork WholeRoads(const geoimport::RoadNetwork& network,
                                  const std::function<bool(const geoimport::RoadEdge&)>& drawn,
                                  const WholeRoadLimits& limits = {}, WholeRoadStats* stats = nullptr);

struct CoastRoadLimits {
    // The longest run from a road's end to the drawn roads.
    double maxRunMetres = 60000;
    // How far from the primary road's end its number is followed on in a
    // lesser class: a resort's last kilometres to the sea are often a
    // secondary road through its streets.
    double intoTownMetres = 4000;
};

// The roads to the coast: where a primary road ends at a town on the coast
// (atCoastTown at its end), the run of primary roads from that end to the
// next road `drawn` says is drawn, and its number going on into the town
// (copies of the network's edges). At a country's scale only the trunk roads are
// drawn, and a resort's own road, often its one road, would be missing: the
// map would show no way to a town a reader looks for on the coast.
// `roads` gets how many roads were found.
geoimport::RoadNetwork RoadsToTheCoast(const geoimport::RoadNetwork& network,
                                       const std::function<bool(const geoimport::RoadEdge&)>& drawn,
                                       const std::function<bool(const geoimport::Point&)>& atCoastTown,
                                       const CoastRoadLimits& limits = {}, size_t* roads = nullptr);

} // namespace francemap
