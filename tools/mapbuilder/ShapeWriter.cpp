/*
 * Builds shape descriptions and serializes sets of them for a shape column. Which fields a shape
 * gets depends on ShapeType tests on its type byte: area part kind, vertex count, anchor, point z,
 * stored extent and vertex arrays. ShapeSize counts these same fields, and each writer checks
 * every shape before writing so a failing set adds nothing.
 */
#include "tools/mapbuilder/ShapeWriter.h"

#include <algorithm>

#include "tools/mapbuilder/ByteWriter.h"

namespace mapbuilder {

ShapeSpec ShapeSpec::Point(float x, float y)
{
    ShapeSpec shape;
    shape.type = ShapeType::Point;
    shape.x = x;
    shape.y = y;
    return shape;
}

ShapeSpec ShapeSpec::Polyline(uint8_t type, std::vector<float> xs, std::vector<float> ys,
                              uint8_t partKind)
{
    ShapeSpec shape;
    shape.type = type;
    shape.partKind = ShapeType::IsArea(type) ? partKind : 0;
    if (!xs.empty() && !ys.empty()) {
        shape.x = xs.front();
        shape.y = ys.front();
    }
    // zs is sized before xs is moved out, one zero per vertex.
    if (ShapeType::Is3D(type)) shape.zs.assign(xs.size(), 0.0f);
    shape.xs = std::move(xs);
    shape.ys = std::move(ys);
    if (ShapeType::HasStoredExtent(type)) shape.SetExtentFromVertices();
    return shape;
}

void ShapeSpec::SetExtentFromVertices()
{
    // With no vertices the extent keeps its previous values.
    if (xs.empty() || ys.empty()) return;
    const auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
    const auto [ymin, ymax] = std::minmax_element(ys.begin(), ys.end());
    extent[0] = *xmin;
    extent[1] = *ymin;
    extent[2] = *xmax;
    extent[3] = *ymax;
}

bool IsStorable(const ShapeSpec& shape)
{
    if (!ShapeType::HasVertices(shape.type)) return true;
    const size_t n = shape.xs.size();
    return n == shape.ys.size() && n <= 0x7FFFFFFF &&
           shape.zs.size() == (ShapeType::Is3D(shape.type) ? n : 0);
}

// An unknown type costs only its byte; a 2D non-area type with an extent and 3 vertices costs 1 +
// 4 + 8 + 16 + 24 = 53.
size_t ShapeSize(const ShapeSpec& shape)
{
    const int type = shape.type;
    if (!ShapeType::IsKnown(type)) return 1;
    const size_t dims = ShapeType::Is3D(type) ? 3 : 2;
    const size_t extent = ShapeType::HasStoredExtent(type) ? 16 : 0;
    if (ShapeType::IsPoint(type)) return 1 + 4 * dims + extent;
    const size_t part = ShapeType::IsArea(type) ? 1 : 0;
    return 1 + part + 4 + 8 + extent + 4 * dims * shape.xs.size();
}

bool AppendShapeSet(ByteWriter& out, const std::vector<ShapeSpec>& shapes)
{
    const auto storable = [](const ShapeSpec& s) { return IsStorable(s); };
    // More than 255 shapes would not fit the count byte.
    if (shapes.size() > 255 || !std::all_of(shapes.begin(), shapes.end(), storable)) return false;
    out.U8(static_cast<uint8_t>(shapes.size()));
    for (const ShapeSpec& shape : shapes) {
        const int type = shape.type;
        out.U8(shape.type);
        if (!ShapeType::IsKnown(type)) continue;
        if (ShapeType::IsArea(type)) out.U8(shape.partKind);
        if (ShapeType::HasVertices(type)) out.I32(static_cast<int32_t>(shape.xs.size()));
        out.F32(shape.x).F32(shape.y);
        if (ShapeType::IsPoint(type) && ShapeType::Is3D(type)) out.F32(shape.z);
        if (ShapeType::HasStoredExtent(type))
            for (float v : shape.extent) out.F32(v);
        if (!ShapeType::HasVertices(type)) continue;
        // Vertex arrays go whole, xs then ys then zs, which is empty for 2D types.
        for (const std::vector<float>* values : {&shape.xs, &shape.ys, &shape.zs})
            for (float v : *values) out.F32(v);
    }
    return true;
}

std::string EncodeShapeSet(const std::vector<ShapeSpec>& shapes)
{
    ByteWriter out;
    return AppendShapeSet(out, shapes) ? out.Take() : std::string();
}

ColumnSpec ShapeColumn(const std::vector<std::vector<ShapeSpec>>& sets)
{
    ByteWriter out;
    for (const std::vector<ShapeSpec>& set : sets)
        if (!AppendShapeSet(out, set)) return RawColumn(12, 0, {});
    return RawColumn(12, static_cast<int32_t>(sets.size()), out.Take());
}

} // namespace mapbuilder
