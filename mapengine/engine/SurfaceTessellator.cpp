/*
 * Turns the rings of an area into separate triangles with the GLU tessellator, under the odd
 * winding rule so that holes cut out of outer rings. The rings are first copied into flat
 * coordinate arrays with one count per ring. The callbacks then append each emitted vertex to the
 * result and flag any crossing or error. Triangles are kept as exact only when no vertex was made
 * up and they come out whole; otherwise they are dropped.
 */
#include "mapengine/engine/SurfaceTessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

struct Point {
    float x, y;
};

struct Tessellation {
    SurfaceTriangles out;
    // A deque, so that the addresses handed back to the tessellator stay valid as more vertices
    // are added.
    std::deque<Point> made; // vertices the tessellator asked for, kept until it ends
    bool failed = false;
};

void OnBegin(GLenum, void*) {}
void OnEdgeFlag(GLboolean, void*) {} // asks for separate triangles only
void OnEnd(void*) {}

void OnVertex(void* vertex, void* data)
{
    const auto* p = static_cast<const Point*>(vertex);
    auto* t = static_cast<Tessellation*>(data);
    t->out.xy.push_back(p->x);
    t->out.xy.push_back(p->y);
}

// A vertex the tessellator makes: merging equal vertices gives one of them;
// any other (a crossing) is not a ring vertex, so the triangles are not exact.
void OnCombine(GLdouble coords[3], void* vertices[4], GLfloat weights[4], void** result, void* data)
{
    auto* t = static_cast<Tessellation*>(data);
    const Point here{static_cast<float>(coords[0]), static_cast<float>(coords[1])};
    for (int i = 0; i < 4; ++i) {
        const auto* p = static_cast<const Point*>(vertices[i]);
        // Both the float point and the double coordinates must match, so a vertex that only rounds
        // to a ring vertex still counts as made up.
        if (p && weights[i] != 0 && p->x == here.x && p->y == here.y && coords[0] == p->x && coords[1] == p->y) {
            *result = vertices[i];
            return;
        }
    }
    t->failed = true;
    t->made.push_back(here);
    *result = &t->made.back();
}

void OnError(GLenum, void* data)
{
    static_cast<Tessellation*>(data)->failed = true;
}

using Callback = void (*)();

} // namespace

SurfaceRings CopySurfaceRings(const MapShape* const* shapes, int first, int last)
{
    SurfaceRings rings;
    rings.first = first;
    for (int i = first; i <= last; ++i) {
        const MapShapeInfo r = shapes[i] ? shapes[i]->Describe() : MapShapeInfo{};
        // A null shape adds a ring of zero vertices, which keeps counts aligned with shapes
        // first..last.
        rings.x.insert(rings.x.end(), r.x, r.x + r.count);
        rings.y.insert(rings.y.end(), r.y, r.y + r.count);
        rings.counts.push_back(r.count);
    }
    return rings;
}

SurfaceTriangles TessellateSurface(const MapShape* const* shapes, int first, int last)
{
    return TessellateRings(CopySurfaceRings(shapes, first, last));
}

SurfaceTriangles TessellateRings(const SurfaceRings& rings)
{
    Tessellation t;
    t.out.first = rings.first;
    const size_t total = rings.x.size();
    std::vector<Point> points;
    std::vector<GLdouble> coords;
    points.reserve(total);
    // Reserved in full so that the pointers passed to gluTessVertex, which the tessellator keeps
    // until the polygon ends, are never moved by a push_back.
    coords.reserve(3 * total);
    for (size_t k = 0; k < total; ++k) {
        // A non-finite coordinate returns an empty set of triangles before any tessellator is
        // made.
        if (!std::isfinite(rings.x[k]) || !std::isfinite(rings.y[k]))
            return t.out;
        points.push_back({rings.x[k], rings.y[k]});
    }

    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return t.out;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(OnBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(OnEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // A fixed normal spares the tessellator from computing the plane of the rings.
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &t);
    size_t n = 0;
    for (const int count : rings.counts) {
        gluTessBeginContour(tess);
        // The n < total test stops a count list longer than the coordinates from reading past
        // them.
        for (int k = 0; k < count && n < total; ++k, ++n) {
            coords.push_back(points[n].x);
            coords.push_back(points[n].y);
            coords.push_back(0);
            gluTessVertex(tess, &coords[3 * n], &points[n]);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // Six floats make one triangle, so any remainder means the last triangle is incomplete.
    t.out.exact = !t.failed && t.out.xy.size() % 6 == 0;
    if (!t.out.exact)
        t.out.xy.clear();
    return t.out;
}
