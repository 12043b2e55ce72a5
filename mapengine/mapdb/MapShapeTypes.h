#pragma once
// The shape types of a shape set: the type byte (1-16) fixes the layout.
//   1-4  point: 2D, 3D, 2D with extent, 3D with extent
//   5-8  line, the same four forms, with a vertex count, an anchor and coordinates
//   9-12 outlined area, 13-16 filled area: a part kind byte, then as 5-8
#include <cstdint>

namespace ShapeType {
constexpr int Point = 1;
constexpr int Point3D = 2;
constexpr int PointExtent = 3;
constexpr int Point3DExtent = 4;
constexpr int Line = 5;
constexpr int Line3D = 6;
constexpr int LineExtent = 7;
constexpr int Line3DExtent = 8;
constexpr int Outline = 9;
constexpr int Outline3D = 10;
constexpr int OutlineExtent = 11;
constexpr int Outline3DExtent = 12;
constexpr int Fill = 13;
constexpr int Fill3D = 14;
constexpr int FillExtent = 15;
constexpr int Fill3DExtent = 16;

constexpr bool IsKnown(int type) { return type >= 1 && type <= 16; }
constexpr bool IsPoint(int type) { return type >= 1 && type <= 4; }
constexpr bool IsLine(int type) { return type >= 5 && type <= 8; }
constexpr bool IsArea(int type) { return type >= 9 && type <= 16; }
constexpr bool HasVertices(int type) { return type >= 5 && type <= 16; }
// Position of the type in its group of four: 0 2D, 1 3D, 2 2D + extent, 3 3D + extent.
constexpr int Form(int type) { return (type - 1) % 4; }
constexpr bool Is3D(int type) { return IsKnown(type) && Form(type) % 2 == 1; }
constexpr bool HasStoredExtent(int type) { return IsKnown(type) && Form(type) >= 2; }
// The point type that the light reader keeps for a shape of this type.
constexpr int LightType(int type) { return IsKnown(type) ? Form(type) + 1 : 0; }
} // namespace ShapeType

// Part kinds of an area ring.
namespace ShapePart {
constexpr uint8_t Single = 0; // an area of one ring
constexpr uint8_t Outer = 1;  // first or further outer ring of a multi-ring area
constexpr uint8_t Hole = 2;   // hole of a multi-ring area
} // namespace ShapePart
