#pragma once
// The triangles of a filled area by the odd/even rule of its rings (the GLU
// tessellator), for drawing it in one pass instead of through the stencil.
#include "mapengine/mapdb/MapShape.h"

// Triangulates the rings shapes[first..last] (each ring a contour). The
// result is exact only when every triangle vertex is a vertex of the rings:
// where the tessellator had to make one (rings that cross), or a coordinate
// is not finite, or it failed, the area keeps its stencil drawing.
SurfaceTriangles TessellateSurface(const MapShape* const* shapes, int first, int last);
