// Drawing a map object's shape set with its style: the dispatch to the
// style's drawers, the grouping of the rings of a multi-ring area and the
// place label offers.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/style/LayerStyle.h"

namespace {

bool IsGroupRing(const MapShape* s)
{
    return s && s->IsArea() && (s->PartKind() == ShapePart::Outer || s->PartKind() == ShapePart::Hole);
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
    for (int i = 0; i < Count(); ++i)
        if (const MapShape* shape = Shape(i))
            shape->Draw(ctx, i, Count(), Shapes());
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
            if (info.count > 0)
                style.DrawPoint(ctx, info.x[0], info.y[0]);
        } else if (info.line) {
            // After an area of the object, a line is an open outline.
            if (ctx.multiShape == 2)
                style.DrawContour(ctx, info.count, info.x, info.y, false);
            else
                style.DrawLine(ctx, info.count, info.x, info.y);
        } else {
            if (info.fill && info.count > 0)
                style.FillSurface(ctx, info.count, info.x, info.y);
            if (info.outline)
                style.DrawContour(ctx, info.count, info.x, info.y, true);
        }
        if (mayLabel && (info.point || info.fill))
            style.AddPlaceLabel(ctx, info.point);
        return;
    }

    if (!style.BeginSurface(ctx, info.count, info.x, info.y))
        return;
    if (mayLabel)
        style.AddPlaceLabel(ctx, false);
    const int first = index;
    while (index + 1 < count && IsGroupRing(shapes[index + 1])) {
        const MapShape* ring = shapes[++index];
        const MapShapeInfo r = ring->Describe();
        ctx.extentKnown = ring->GetExtent(ctx.objectExtent) ? 1 : 0;
        if (ring->PartKind() == ShapePart::Outer)
            style.AddSurfaceRing(ctx, r.count, r.x, r.y);
        else
            style.AddSurfaceHole(ctx, r.count, r.x, r.y);
    }
    style.EndSurface(ctx);

    for (int i = first; i <= index; ++i) {
        const MapShape* ring = shapes[i];
        const MapShapeInfo r = ring->Describe();
        if (!r.outline && !r.line)
            continue;
        ctx.extentKnown = ring->GetExtent(ctx.objectExtent) ? 1 : 0;
        style.DrawContour(ctx, r.count, r.x, r.y, ring->IsArea());
    }
}
