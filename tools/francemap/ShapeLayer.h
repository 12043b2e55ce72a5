#pragma once
// A map layer of shape objects (areas, lines, points) written as blocks of
// scale ranges, each with its own simplification and its own grid of cells.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

namespace francemap {

struct MapObject {
    std::vector<geoimport::Polygon> polygons;
    std::vector<geoimport::Path> lines;
    std::vector<geoimport::Point> points;
    std::string label; // Windows-1252
    int32_t areaId = 0;
    uint8_t classIndex = 0;
    // Areas outlined apart (administrative areas along a coast): in the
    // blocks whose range says so the rings are only filled, and these lines,
    // drawn after them in the contour's look, are the outline.
    bool outlinedApart = false;
    std::vector<geoimport::Path> outline;
};

// One block: minimum < scale <= maximum (0 = open), geometry simplified to
// half a pixel at the block's most detailed scale (at least `floorScale`).
struct ScaleRange {
    float minScale = 0;
    float maxScale = 0;
    float floorScale = 1;
    uint8_t maxClass = 0; // objects of a higher class are left out (0 = all)
    uint8_t minClass = 0; // and those of a lower class
    // Areas larger than a cell are cut at the cells' borders, one object a
    // piece (their even-odd fill is the area's), so that each piece is found
    // from its own cell; the name stays with the piece of the label point.
    bool cutAreas = false;
    // Areas outlined apart are drawn with their outline lines.
    bool outlinesApart = false;
};

// Column layout of the cells of a shape layer.
constexpr int kShapeColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kAreaIdColumn = 2;
constexpr int kClassColumn = 3;

// Administrative area layers (31-34) are laid out for the statistics and
// the hover: the area id first, the shapes, the name as an index into the
// area-name layer (30), the class.
constexpr int kAreaNameLayer = 30;
constexpr int kAreaLayerIdColumn = 0;
constexpr int kAreaShapeColumn = 1;
constexpr int kAreaNameColumn = 2;

// The neighbouring countries of the background; below 300 m/px it also
// holds France's own land polygons (class 1), drawn in France's colour.
constexpr int kNeighbourLayer = 40;
constexpr uint8_t kNeighbourFrance = 1;
// The neighbours' detailed land (below a département's scale) and its
// outline drawn apart, without the runs along the grid the land polygons
// were cut along.
constexpr uint8_t kNeighbourGround = 2, kNeighbourOutline = 3;

// The names of the area layers, each once; index 0 is the empty name.
class AreaNamePool {
public:
    AreaNamePool() : m_names{""} {}
    int32_t Index(const std::string& name);
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
    std::map<std::string, int32_t> m_index;
};

struct LayerStats {
    size_t objects = 0;
    size_t vertices = 0;
};

// The shape set of one object simplified at the tolerance (degrees), the
// largest area first with its label point as anchor; empty when it vanishes.
std::vector<mapbuilder::ShapeSpec> ObjectShapes(const MapObject& object, double tolerance,
                                                geoimport::Point* anchor = nullptr);

// The layer; objects that vanish at a block's tolerance are left out of it.
// With areaNames, the layer takes the area layout and its labels go to the pool.
mapbuilder::LayerSpec BuildShapeLayer(int32_t id, const std::string& name,
                                      const std::vector<MapObject>& objects,
                                      const std::vector<ScaleRange>& ranges, LayerStats* stats = nullptr,
                                      AreaNamePool* areaNames = nullptr);

} // namespace francemap
