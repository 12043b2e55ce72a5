#pragma once
// Water and coasts of the demo map at the scales where Natural Earth is too
// coarse: OpenStreetMap rivers and canals of all France, the water surfaces
// of Paris and of Nice-Monaco, and the land and sea on either side of a
// coast given as OpenStreetMap coastline ways.
#include <cstdint>
#include <functional>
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
// The water areas of all France (lakes, reservoirs, lagoons and the beds of
// big rivers; bays and estuaries), drawn over the areas' outlines and the
// coasts' water wherever Natural Earth's outlines are too coarse.
constexpr uint8_t kWaterLake = 9, kWaterBay = 10;
// The water surfaces of Paris and Nice-Monaco joined to the sea (harbours,
// bays), and the big rivers where they run in water of the sea's colour.
constexpr uint8_t kWaterSurfaceSea = 11, kWaterRiver250Sea = 12, kWaterRiver150Sea = 13, kWaterRiver80Sea = 14;
// The detailed water is drawn up to this scale (m/px), Natural Earth above.
constexpr float kWaterDetailMaxScale = 150;

// Lines of a water extract: class "river" or "canal" (others are left out),
// named by their "name" (UTF-8 in, Windows-1252 out); a big river by its
// name takes the class of its width. Covered water (brunnel "tunnel": a
// culvert, a vault) is not open water and is left out.
std::vector<MapObject> WaterLineObjects(const geoimport::FeatureCollection& lines);

// Polygons of a water extract: class "ocean" is sea, every other class
// (lake, river, basin...) a water surface.
std::vector<MapObject> WaterAreaObjects(const geoimport::FeatureCollection& areas);

// The lines of covered water (brunnel "tunnel") of a water extract.
std::vector<geoimport::Path> CoveredWaterLines(const geoimport::FeatureCollection& lines);

// Area objects that lie along covered water left out: a polygon inside
// which covered lines run for at least a third of its perimeter (the
// canal under a boulevard kept as a water area).
void DropCoveredAreas(std::vector<MapObject>& areas, const std::vector<geoimport::Path>& covered);

// Whether a point lies in the open sea: the coasts' tiles' water less the
// lakes of the land.
using SeaAt = std::function<bool(const geoimport::Point&)>;

// Polygons of the national water areas, each in one colour: the sea's
// (kWaterBay) for the water joined to the sea, the lakes' (kWaterLake) for
// the rest. An area is of the sea when a tenth of its outline or its label
// point lies in the sea, or when it is a bay or an estuary (class ocean, a
// natural bay: also those of lakes) that meets it; and it is joined to the
// sea when it overlaps or touches an area that is (river beds opening into
// an estuary, the harbours of a bay). joined receives how many were joined.
std::vector<MapObject> NationalWaterObjects(const geoimport::FeatureCollection& areas, const SeaAt& seaAt = {},
                                            size_t* joined = nullptr);

// The same rule over water area objects (class kWaterSea for the source's
// class ocean): for each, whether it is joined to the sea.
std::vector<bool> JoinedToTheSea(const std::vector<MapObject>& areas, const SeaAt& seaAt, size_t* joined = nullptr);

// The lakes of the land polygons (LakesOfLand) that lie under water areas
// mostly of the sea's colour (sea: JoinedToTheSea's answer for `areas`; by
// the points of their outlines within a lake's outline, islands included),
// in the sea's colour (kWaterBay), to be drawn over the lakes' colour they
// are in.
std::vector<MapObject> LakesOfTheSea(const std::vector<MapObject>& lakes, const std::vector<MapObject>& areas,
                                     const std::vector<bool>& sea);

// The lines of the big rivers cut where they enter or leave the water of the
// sea's colour (inSea at the middle of each of their segments): the pieces
// in it take the class of their width in that colour (kWaterRiver250Sea...),
// drawn in the colour of the estuary or the bed they run in.
void RiversInTheSea(std::vector<MapObject>& objects, const SeaAt& inSea);
uint8_t InTheSeaClass(uint8_t river);

// Coastline ways joined end to end where one ends at the next one's start
// (their common direction keeps the land on the left).
std::vector<geoimport::Path> JoinCoastline(std::vector<geoimport::Path> ways);

// The land (left) and the sea (right) of a coast line that crosses the box
// from edge to edge, each closed along the box's border; false when the line
// does not start and end on (or outside) the border. A closed coast is an
// island: land only, no sea.
bool CoastAreas(const geoimport::Path& coast, const geoimport::Box& box, MapObject& land, MapObject& sea);

} // namespace francemap
