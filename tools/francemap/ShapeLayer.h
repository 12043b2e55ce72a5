#pragma once
// A map layer of shape objects (areas, lines, points) written as blocks of
// scale ranges, each with its own simplification and its own grid of cells.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"
#include "tools/mapbuilder/LayerWriter.h"

namespace francemap {

struct MapObject {
    std::vector<geoimport::Polygon> polygons;
    std::vector<geoimport::Path> lines;
    std::vector<geoimport::Point> points;
    std::string label; // Windows-1252
    int32_t areaId = 0;
    uint8_t classIndex = 0;
};

// One block: minimum < scale <= maximum (0 = open), geometry simplified to
// half a pixel at the block's most detailed scale (at least `floorScale`).
struct ScaleRange {
    float minScale = 0;
    float maxScale = 0;
    float floorScale = 1;
    uint8_t maxClass = 0; // objects of a higher class are left out (0 = all)
};

// Column layout of every cell of a shape layer.
constexpr int kShapeColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kAreaIdColumn = 2;
constexpr int kClassColumn = 3;

struct LayerStats {
    size_t objects = 0;
    size_t vertices = 0;
};

// The layer; objects that vanish at a block's tolerance are left out of it.
mapbuilder::LayerSpec BuildShapeLayer(int32_t id, const std::string& name,
                                      const std::vector<MapObject>& objects,
                                      const std::vector<ScaleRange>& ranges, LayerStats* stats = nullptr);

} // namespace francemap
