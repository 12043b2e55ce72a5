#pragma once
// One road network from several OpenStreetMap tile extracts (the national
// roads and the streets of Paris): the extracts snap their vertices to one
// grid, so a road found in two of them has identical coordinates. The lines
// become a graph of vertex pairs; a pair met twice is kept once (the first
// source wins), and the segments run from junction to junction: a vertex
// that is a junction (not exactly two neighbours), or where the road's
// attributes or its one-way direction change, ends them; the cuts at tile
// borders do not.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

struct TileNetworkStats {
    size_t lines = 0;          // lines read
    size_t duplicatePairs = 0; // vertex pairs dropped as already given by an earlier line
    size_t segments = 0;       // segments written
};

struct TileNetworkLimits {
    size_t maxPoints = 2000;     // points of one segment
    double maxExtent = 0.02;     // degrees: a segment fits in one road cell
    double streetExtent = 0.004; // the same for the streets (layers 204 and 205)
    // Segments run through the junctions where their road goes on alone
    // (the drawing of the wider scales: fewer, longer segments).
    bool throughJunctions = false;
};

// The networks joined, in order of precedence.
geoimport::RoadNetwork JoinTileNetworks(const std::vector<const geoimport::RoadNetwork*>& sources,
                                        const TileNetworkLimits& limits = {}, TileNetworkStats* stats = nullptr);

// A road number in the map's form: "A 6" -> "A6", "N 7" -> "N7"; a list
// ("A 6;E 15") gives one number each.
std::vector<std::string> RoadNumbers(const std::string& ref);

// Whether the data marks a motorway line as a toll section: a motorway
// (or its link) named after a toll station ("Péage - Chalon-Nord", "Gare
// de Péage de ..."). The extracts carry no toll tag.
bool MarksToll(const std::string& highway, const std::string& name);

} // namespace francemap
