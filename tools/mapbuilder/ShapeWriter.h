#pragma once
// Writes shape sets byte for byte as the shape columns store them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mapengine/mapdb/MapShapeTypes.h"
#include "tools/mapbuilder/LayerWriter.h"

namespace mapbuilder {

class ByteWriter;

// One shape as the builder describes it.
struct ShapeSpec {
    uint8_t type = ShapeType::Point; // any byte; an unknown type is written alone
    uint8_t partKind = 0;            // areas only (ShapePart)
    float x = 0;                     // the point of types 1-4, the anchor of 5-16
    float y = 0;
    float z = 0;                     // the point's z of types 2 and 4
    float extent[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax of the types with an extent
    std::vector<float> xs;           // vertices of types 5-16
    std::vector<float> ys;
    std::vector<float> zs;           // their z of the 3D types

    static ShapeSpec Point(float x, float y);
    // A line (5-8) or area (9-16) of the given type through the vertices,
    // anchored at its first vertex; a stored extent is the vertices' box and
    // 3D types get z 0.
    static ShapeSpec Polyline(uint8_t type, std::vector<float> xs, std::vector<float> ys,
                              uint8_t partKind = 0);
    void SetExtentFromVertices();
};

// Whether the shape can be stored: vertex arrays of equal sizes (z only for 3D).
bool IsStorable(const ShapeSpec& shape);
size_t ShapeSize(const ShapeSpec& shape);
// Appends one shape set; false (nothing written) with more than 255 shapes or
// a shape that cannot be stored.
bool AppendShapeSet(ByteWriter& out, const std::vector<ShapeSpec>& shapes);
std::string EncodeShapeSet(const std::vector<ShapeSpec>& shapes);
// A shape column (type 12): one set per object.
ColumnSpec ShapeColumn(const std::vector<std::vector<ShapeSpec>>& sets);

} // namespace mapbuilder
