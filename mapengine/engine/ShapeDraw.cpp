// Drawing a map object's shape set with its style: the dispatch to the
// style's drawers, the grouping of the rings of a multi-ring area and the
// place label offers.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/SurfaceTessellator.h"
#include "mapengine/engine/TriangulationWorkers.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/render/GLContext.h"
#include "mapengine/style/LayerStyle.h"

#include <algorithm>

namespace {

bool IsGroupRing(const MapShape* s)
{
    return s && s->IsArea() && (s->PartKind() == ShapePart::Outer || s->PartKind() == ShapePart::Hole);
}

// Triangulating costs about a microsecond a vertex, once. The stencil drawing
// fills the area's box twice and its fan, with three changes of state, every
// frame; triangles send three vertices a triangle, each set up on the drawing
// thread. So triangles pay for areas of few vertices, or whose box covers
// several pixels a vertex; areas of many vertices small on screen keep the
// stencil. With the engine's workers, areas are triangulated after the frame
// that first meets them (the stencil fills them meanwhile): the tessellator's
// many small allocations slow the drawing that waits for it. Without, an
// area whose box covers very many pixels a vertex is triangulated in the
// drawing itself. Past a size the tessellator grows slow.
constexpr int kFewVertices = 64;
constexpr double kPixelsPerVertex = 24, kPixelsPerVertexNow = 256;
constexpr int kMaxTriangulatedVertices = 16384;
constexpr int kMaxTriangulatedAwayVertices = 65536;

int RingVertices(const MapShape* const* shapes, int first, int last)
{
    int vertices = 0;
    for (int i = first; i <= last; ++i)
        vertices += shapes[i]->Count();
    return vertices;
}

// Pixels of the area's box (within the viewport) for each of its vertices.
double PixelsPerVertex(const MapDrawContext& ctx, int vertices)
{
    int w = 1, h = 1;
    if (ctx.gl)
        ctx.gl->GetViewportSize(w, h);
    const double across = std::min<double>(ctx.objectExtent.Width() * ctx.pixelsPerUnit[0], w);
    const double up = std::min<double>(ctx.objectExtent.Height() * ctx.pixelsPerUnit[1], h);
    return across * up / std::max(vertices, 1);
}

// The exact triangles of the area of rings first..last when the style fills
// from triangles and they pay in this view: kept with the set once made;
// null when the area keeps the stencil drawing.
const SurfaceTriangles* TrianglesOf(const MapDrawContext& ctx, const CLayerStyle& style,
                                    const MapShape* const* shapes, int first, int last, bool multiRing)
{
    if (!style.UsesTriangles(ctx, multiRing) || !ctx.extentKnown)
        return nullptr;
    const int vertices = RingVertices(shapes, first, last);
    const double density = PixelsPerVertex(ctx, vertices);
    if (vertices > kFewVertices && density < kPixelsPerVertex)
        return nullptr;
    const SurfaceTriangles* t = ctx.shapeSet->Triangles(first);
    if (!t) {
        if (ctx.triangulation) {
            // Stencil this time; the triangles for a later frame.
            if (vertices <= kMaxTriangulatedAwayVertices && !ctx.shapeSet->Awaits(first))
                ctx.triangulation->Submit(*ctx.shapeSet, shapes, first, last);
            return nullptr;
        }
        if (vertices > kMaxTriangulatedVertices || density < kPixelsPerVertexNow)
            return nullptr;
        t = &ctx.shapeSet->Keep(TessellateSurface(shapes, first, last));
    }
    return t->exact ? t : nullptr;
}

} // namespace

void MapShapeSet::Draw(MapDrawContext& ctx) const
{
    const CLayerStyle* style = ctx.style;
    if (!style || !style->visible)
        return;
    ctx.multiShape = Count() > 1 ? 1 : 0;
    if (!style->enabled[kStyleLabel])
        ctx.labelText = nullptr;
    ctx.shapeSet = this;
    for (int i = 0; i < Count(); ++i)
        if (const MapShape* shape = Shape(i))
            shape->Draw(ctx, i, Count(), Shapes());
    ctx.shapeSet = nullptr;
}

void MapShape::Draw(MapDrawContext& ctx, int& index, int count,
                    const MapShape* const* shapes) const
{
    const CLayerStyle& style = *ctx.style;
    ctx.extentKnown = ctx.anchorKnown = ctx.surfaceOpen = 0;

    // Extents only where culling, labels or the minimum size need them; an
    // area always has one for its stencil quads.
    if (ctx.culling || ctx.labelText || style.minimumSizeFlag || IsArea())
        ctx.extentKnown = GetExtent(ctx.objectExtent) ? 1 : 0;
    if (ctx.culling && ctx.extentKnown && ctx.IsOutsideView(ctx.objectExtent))
        return;
    if (ctx.labelText)
        ctx.anchorKnown = GetAnchor(ctx.anchor[0], ctx.anchor[1]) ? 1 : 0;

    const MapShapeInfo info = Describe();
    if (ctx.multiShape && IsArea())
        ctx.multiShape = 2;
    // Only the first shape of an object labels it when the style says so.
    const bool mayLabel = ctx.labelText && !(style.labelFirstShape && index != 0);

    if (!(IsArea() && info.partKind == ShapePart::Outer)) {
        if (info.point) {
            // A named place's marker waits for its name: drawn with it when
            // the name is kept, else not at all (a bare marker tells nothing).
            float size = 0;
            int alpha = 0;
            const bool marked = info.count > 0 && style.PointMarker(ctx, size, alpha);
            const CLayerStyle::Marker marker{marked ? info.x[0] : 0, marked ? info.y[0] : 0, size};
            if (mayLabel && style.AddPlaceLabel(ctx, true, marked ? &marker : nullptr))
                return;
            if (marked) {
                style.DrawPoint(ctx, marker.x, marker.y);
                style.AddBareMarker(ctx, marker);
            }
            return;
        } else if (info.line) {
            // After an area of the object, a line is an open outline.
            if (ctx.multiShape == 2)
                style.DrawContour(ctx, info.count, info.x, info.y, false);
            else
                style.DrawLine(ctx, info.count, info.x, info.y);
        } else {
            if (info.fill && info.count > 0) {
                if (const SurfaceTriangles* t = TrianglesOf(ctx, style, shapes, index, index, false))
                    style.FillTriangles(ctx, *t);
                else
                    style.FillSurface(ctx, info.count, info.x, info.y);
            }
            if (info.outline)
                style.DrawContour(ctx, info.count, info.x, info.y, true);
        }
        if (mayLabel && (info.point || info.fill))
            style.AddPlaceLabel(ctx, info.point);
        return;
    }

    const int first = index;
    int last = index;
    while (last + 1 < count && IsGroupRing(shapes[last + 1]))
        ++last;
    if (const SurfaceTriangles* t = TrianglesOf(ctx, style, shapes, first, last, true)) {
        if (!style.FillTriangles(ctx, *t))
            return;
        if (mayLabel)
            style.AddPlaceLabel(ctx, false);
        // The working boxes as the ring by ring drawing leaves them.
        ctx.secondBox = ctx.objectExtent;
        for (index = first + 1; index <= last; ++index) {
            ctx.extentKnown = shapes[index]->GetExtent(ctx.objectExtent) ? 1 : 0;
            if (shapes[index]->PartKind() == ShapePart::Outer)
                ctx.secondBox.Union(ctx.objectExtent);
        }
        index = last;
    } else {
        if (!style.BeginSurface(ctx, info.count, info.x, info.y))
            return;
        if (mayLabel)
            style.AddPlaceLabel(ctx, false);
        while (index < last) {
            const MapShape* ring = shapes[++index];
            const MapShapeInfo r = ring->Describe();
            ctx.extentKnown = ring->GetExtent(ctx.objectExtent) ? 1 : 0;
            if (ring->PartKind() == ShapePart::Outer)
                style.AddSurfaceRing(ctx, r.count, r.x, r.y);
            else
                style.AddSurfaceHole(ctx, r.count, r.x, r.y);
        }
        style.EndSurface(ctx);
    }

    for (int i = first; i <= index; ++i) {
        const MapShape* ring = shapes[i];
        const MapShapeInfo r = ring->Describe();
        if (!r.outline && !r.line)
            continue;
        ctx.extentKnown = ring->GetExtent(ctx.objectExtent) ? 1 : 0;
        style.DrawContour(ctx, r.count, r.x, r.y, ring->IsArea());
    }
}
