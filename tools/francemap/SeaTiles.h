#pragma once
// The water around and inside France drawn over the land layers. The
// commune outlines run out into the estuaries, lagoons and bays, and the
// neighbours' outlines never quite meet the French border: the window around
// France is therefore land under everything, and the water of a land map
// whose coasts and lakes are detailed is drawn above the areas. That water
// is cut into tiles of one size; a tile is its square followed by the land
// rings that reach into it, clipped to it, and the even-odd fill of these
// rings is exactly the tile's water (a lake inside the land is water again).
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "tools/francemap/ShapeLayer.h"
#include "tools/geoimport/Features.h"

namespace francemap {

constexpr int kSeaLayer = 44;
// The sea, and the lakes of the land drawn over it in the lakes' colour.
constexpr uint8_t kSeaWater = 1, kSeaLake = 2;
// Classes of the background layer (41): the sea of the whole world and the
// land ground of the window where the sea is drawn as tiles.
constexpr uint8_t kBackgroundSea = 0, kBackgroundLand = 1;
// The land ground and its water are drawn up to this scale (m/px): beyond,
// the many tiles of a country's view fill a few pixels differently through
// the stencil and through triangles, and the gaps are below a pixel.
constexpr float kLandGroundMaxScale = 1000;

// The box as a closed ring, counter-clockwise.
geoimport::Path BoxRing(const geoimport::Box& box);

// The ring clipped to the box (Sutherland-Hodgman): where it leaves the box
// it runs along the box's border instead; empty when nothing of it is left.
geoimport::Path ClipRing(const geoimport::Path& ring, const geoimport::Box& box);

// Whether a tile lies near a coast. Away from the coasts the outlines of two
// countries leave slivers between them: there only the lakes (the holes of
// the land) are water.
using NearCoast = std::function<bool(const geoimport::Box& tile)>;

// The tiles of the area (tile degrees square) that hold water, one object
// each (class kSeaWater); a tile with more than maxRings rings is cut into
// four smaller ones. Without nearCoast every tile is near a coast.
std::vector<MapObject> SeaTiles(const std::vector<geoimport::Polygon>& land, const geoimport::Box& area,
                                double tile, const NearCoast& nearCoast = {}, size_t maxRings = 200);

// The lakes of the land (the holes of its polygons), each with the islands
// that lie in it: one object each, class kSeaLake. The tiles hold them as
// water too; these draw them in the lakes' colour, and tell the sea from
// the lakes among the tiles' water.
std::vector<MapObject> LakesOfLand(const std::vector<geoimport::Polygon>& land);

// Whether the tiles' water lies at a point, by the even-odd rule over the
// rings of the tiles whose extent holds the point.
class TileWater {
public:
    explicit TileWater(const std::vector<MapObject>& tiles);
    bool At(const geoimport::Point& p) const;

private:
    struct Tile {
        const MapObject* object;
        geoimport::Box box;
    };
    double m_cell = 0.25;
    std::map<std::pair<int64_t, int64_t>, std::vector<Tile>> m_tiles;
    std::pair<int64_t, int64_t> CellOf(const geoimport::Point& p) const;
};

} // namespace francemap
