#pragma once
// The land of the countries around France from a world map of land
// polygons (one feature a country, its ISO alpha-3 code in "A3"), whose
// coasts and borders come from OpenStreetMap: they meet the French communes'
// outlines to within metres and hold the estuaries, bays and large lakes as
// water.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/francemap/ShapeLayer.h"
#include "tools/geoimport/Features.h"

namespace francemap {

// Only the polygons of a feature that meet the box.
void KeepPolygonsWithin(geoimport::Feature& f, const geoimport::Box& box);

// The countries of a land GeoJSON file whose extent meets the box, each
// keeping only its polygons that meet it; false with a French message when
// the file cannot be read. The features are kept as they are read, one at a
// time, so that a world file never lies whole in memory.
bool ReadLandWithin(const std::string& path, const geoimport::Box& box, geoimport::FeatureCollection& out,
                    std::string* error = nullptr);

// The ISO 3166 numeric code of an alpha-3 code of France's surroundings
// ("" when unknown), for the neighbours' names and ids.
std::string NumericCountryCode(const std::string& alpha3);

// Every polygon of the features, without the holes drawn too coarsely to
// show (fewer than minVertices points or less than minArea square degrees:
// the land polygons' small lakes are triangles hundreds of metres off).
std::vector<geoimport::Polygon> AllPolygons(const geoimport::FeatureCollection& land, size_t minVertices = 8,
                                            double minArea = 5e-4);

// The land of every feature as one: where two countries' outlines overlap,
// or leave between them a gap that their land encloses (the outlines are cut
// apart along a grid and along the borders, and do not always meet again),
// it is land; the lakes kept by AllPolygons are the holes of the polygon
// that holds them. Without the features' lakes, a gap is water only where it
// reaches the sea.
// gaps receives the gaps filled.
// keepLake, when given, says which of those lakes stay (others are land: a
// better outline of them is drawn over it).
std::vector<geoimport::Polygon> MergedLand(const geoimport::FeatureCollection& land,
                                           std::vector<geoimport::Path>* gaps = nullptr,
                                           size_t minVertices = 8, double minArea = 5e-4,
                                           const std::function<bool(const geoimport::Path&)>& keepLake = {});

// The land polygons were cut apart along the squares of the web maps' tile
// grid at zoom 14 and joined again; where a piece was lost or kept whole, the
// outline runs along the grid in steps of a square (over an estuary or a
// lagoon, water rectangles inside the land, land rectangles inside a lake).
// The squares on either side of the feature's outline where it runs along a
// grid line for at least minMetres, as lon/lat boxes.
std::vector<geoimport::Box> GridStepSquares(const geoimport::Feature& country, double minMetres = 100);

// The outline of the feature's polygons without its steps' edges (along the
// grid, or within 3 degrees of due north or east for 200 m or more): the
// coasts and borders it really has.
std::vector<geoimport::Path> OutlineOffGrid(const geoimport::Feature& country);

// The land of the squares redrawn from the areas (France's communes), as
// rings to add to the land's for an even-odd fill: the land's own rings
// clipped to each square (which cancel its land there) and the areas'
// outlines inside it, less the water areas' water (the areas run out into
// the lagoons and estuaries). A square that a neighbour's land (of the
// countries other than France) meets is left as it is.
std::vector<geoimport::Polygon> StepSquaresAsAreas(const std::vector<geoimport::Polygon>& land,
                                                   const geoimport::FeatureCollection& countries,
                                                   const geoimport::FeatureCollection& areas,
                                                   const std::vector<geoimport::Box>& squares,
                                                   const geoimport::FeatureCollection& water = {});

// The cells (cell degrees square) that a coast of the land crosses, for
// telling the tiles near a coast from those inland.
class CoastCells {
public:
    CoastCells(const geoimport::FeatureCollection& land, double cell);
    // Whether the box lies within one cell of a coast.
    bool Near(const geoimport::Box& box) const;

private:
    double m_cell;
    std::set<std::pair<int64_t, int64_t>> m_cells;
};

} // namespace francemap
