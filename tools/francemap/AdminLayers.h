#pragma once
// The geocoder's area tables of a country: the outlines of its units by level
// (layers 1 country to 5 agglomeration) and the unit boundaries (17).
// Each is one load-all block of one cell. An area layer holds column 0 the
// unit id (ascending, each once: it is binary searched) and 1 the unit's
// shapes; the boundary layer holds 0 the shapes, 1 the unit's name index
// into the town names (ascending) and 2 the unit id.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"
#include "tools/mapbuilder/LayerWriter.h"

namespace francemap {

constexpr int kBoundaryLayer = 17;
constexpr int kAreaUnitColumn = 0;
constexpr int kAreaObjectColumn = 1;
constexpr int kBoundaryShapeColumn = 0;
constexpr int kBoundaryNameColumn = 1;
constexpr int kBoundaryUnitColumn = 2;

// One outline of a unit of the town table; a unit may have several (a
// commune formed by a merger has those of its former communes).
struct UnitOutline {
    int32_t id = -1;
    uint8_t level = 0; // 1 country ... 5 agglomeration, the layer id
    std::vector<geoimport::Polygon> polygons;
};

struct AdminLayerStats {
    size_t units = 0;
    size_t vertices = 0;
};

// A unit's own point (a commune's town) by unit id: the anchor of its
// largest shape, where the place search centres, instead of its label point.
using UnitAnchors = std::map<int32_t, geoimport::Point>;

// The area layers of the levels that have outlines, simplified at the
// tolerance (degrees); a unit too small for it keeps its full outline.
std::vector<mapbuilder::LayerSpec> BuildUnitAreaLayers(std::vector<UnitOutline> outlines, double tolerance,
                                                       AdminLayerStats* stats = nullptr,
                                                       const UnitAnchors& anchors = {});

// The boundary layer: one row per unit that has a name index, by name index
// then id.
mapbuilder::LayerSpec BuildBoundaryLayer(std::vector<UnitOutline> outlines,
                                         const std::map<int32_t, int32_t>& nameIndexes, double tolerance,
                                         AdminLayerStats* stats = nullptr);

} // namespace francemap
