#pragma once
// Water areas that are not all water. A few polygons of the source came out
// of the tiles with a broken ring closed by straight chords across the land:
// a lake of 110 km over the Saône valley and the Bresse, another over the
// Allier valley, the sea over the north-west of Belle-Île. The map's own
// roads tell where that happened: an area that holds land roads (not
// bridges or tunnels; ferries are no roads of the map) well inside it is not
// water there, and is left out.
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

// A road along a bank or a quay is not inside the water: only the roads
// this far from the area's outline count.
constexpr double kInsideMetres = 25;
// An area is over land when it holds this much of land roads, and this much
// for each km² of its own: quays, moles and a dam's road stay in a harbour,
// a river's bed or a reservoir (the lac de Coiselet holds 1.5 km).
constexpr double kOverLandKm = 2, kOverLandKmPerKm2 = 0.3;

struct WaterOverLand {
    std::string name; // UTF-8, as the source names it
    double km2 = 0;
    double roadKm = 0;
    geoimport::Point at; // a point of its outline
};

// The length (km) of the land roads of the networks inside each area,
// kInsideMetres or more from its outline.
std::vector<double> LandRoadKm(const geoimport::FeatureCollection& water,
                               const std::vector<const geoimport::RoadNetwork*>& roads);

// Leaves the areas over land out of `water` and returns them, largest road
// length first. An area redrawn on its lake's outline (the Léman's French
// shore, also closed across the land in the source) is tested as redrawn.
std::vector<WaterOverLand> DropWaterOverLand(geoimport::FeatureCollection& water,
                                             const std::vector<const geoimport::RoadNetwork*>& roads);

// The same test on the lakes of land polygons (their holes: the land
// polygons closed some across the land as well, a triangle of 4 km² over
// the D200 by Pont-Sainte-Maxence): a lake over land is land again, with
// any island in it, and is returned.
std::vector<WaterOverLand> FillLakesOverLand(std::vector<geoimport::Polygon>& land,
                                             const std::vector<const geoimport::RoadNetwork*>& roads);

} // namespace francemap
