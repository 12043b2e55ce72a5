#pragma once
// Water and coasts of the demo map at the scales where Natural Earth is too
// coarse: OpenStreetMap rivers and canals of all France, the water surfaces
// of Paris and of Nice-Monaco, and the land and sea on either side of a
// coast given as OpenStreetMap coastline ways.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/francemap/ShapeLayer.h"
#include "tools/geoimport/Features.h"

namespace francemap {

constexpr int kWaterLayer = 43;
// Classes of the water layer.
constexpr uint8_t kWaterRiver = 1, kWaterCanal = 2, kWaterSurface = 3, kWaterSea = 4, kWaterLand = 5;
// The big rivers, drawn as wide as their beds in towns: about 250 m (the
// Loire, the Garonne, the Rhône...), 150 m (the Seine, the Saône...) and
// 80 m (the other navigable rivers).
constexpr uint8_t kWaterRiver250 = 6, kWaterRiver150 = 7, kWaterRiver80 = 8;
// The detailed water is drawn up to this scale (m/px), Natural Earth above.
constexpr float kWaterDetailMaxScale = 150;

// Lines of a water extract: class "river" or "canal" (others are left out),
// named by their "name" (UTF-8 in, Windows-1252 out); a big river by its
// name takes the class of its width.
std::vector<MapObject> WaterLineObjects(const geoimport::FeatureCollection& lines);

// Polygons of a water extract: class "ocean" is sea, every other class
// (lake, river, basin...) a water surface.
std::vector<MapObject> WaterAreaObjects(const geoimport::FeatureCollection& areas);

// Coastline ways joined end to end where one ends at the next one's start
// (their common direction keeps the land on the left).
std::vector<geoimport::Path> JoinCoastline(std::vector<geoimport::Path> ways);

// The land (left) and the sea (right) of a coast line that crosses the box
// from edge to edge, each closed along the box's border; false when the line
// does not start and end on (or outside) the border. A closed coast is an
// island: land only, no sea.
bool CoastAreas(const geoimport::Path& coast, const geoimport::Box& box, MapObject& land, MapObject& sea);

} // namespace francemap
