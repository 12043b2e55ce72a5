#pragma once
// The triangles of a filled area by the odd/even rule of its rings (the GLU
// tessellator), for drawing it in one pass instead of through the stencil.
#include "mapengine/mapdb/MapShape.h"

#include <vector>

// Triangulates the rings shapes[first..last] (each ring a contour). The
// result is exact only when every triangle vertex is a vertex of the rings:
// where the tessellator had to make one (rings that cross), or a coordinate
// is not finite, or it failed, the area keeps its stencil drawing.
SurfaceTriangles TessellateSurface(const MapShape* const* shapes, int first, int last);

// The rings of an area copied out of their set, for triangulating them away
// from the drawing while the cell may be unloaded.
struct SurfaceRings {
    int first = -1;           // index of the area's first ring in its set
    std::vector<float> x, y;  // every ring's vertices in turn
    std::vector<int> counts;  // vertices per ring
};
SurfaceRings CopySurfaceRings(const MapShape* const* shapes, int first, int last);
SurfaceTriangles TessellateRings(const SurfaceRings& rings);
