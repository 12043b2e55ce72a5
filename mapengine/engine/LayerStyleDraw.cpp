// The drawers of a layer style: point symbols, lines, outlines, surfaces
// filled through the stencil buffer and road segments, each restoring the GL
// state it changed.
#include "mapengine/render/GLPixelRatio.h"
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/RingFan.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/render/GLContext.h"
#include "mapengine/render/TextureStore.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/view/MapView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The kind's enable flag and its scale range (a bound of 0 is open).
bool InScaleRange(const CLayerStyle& s, int kind, float scale)
{
    const ScaleRange& r = s.ranges[kind];
    return s.enabled[kind] && (r.minimum == 0 || r.minimum <= scale) &&
           (r.maximum == 0 || r.maximum >= scale);
}

bool PrimitivesOnly(const MapDrawContext& ctx)
{
    return ctx.gl && ctx.gl->IsPrimitivesOnly();
}

void Vertex(const MapDrawContext& ctx, float x, float y, float z)
{
    glVertex3f(x - ctx.centre[0], y - ctx.centre[1], z);
}

void Strip(const MapDrawContext& ctx, int count, const float* x, const float* y, float z,
           bool closed)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < count; ++i)
        Vertex(ctx, x[i], y[i], z);
    if (closed && count > 0)
        Vertex(ctx, x[0], y[0], z);
    glEnd();
}

// A ring reaching well past the view is fanned without the runs of vertices
// that change nothing in it (RingFan.h); x, y then point at those kept.
void TrimRingToView(const MapDrawContext& ctx, int& count, const float*& x, const float*& y,
                    std::vector<float>& keptX, std::vector<float>& keptY)
{
    constexpr double kMarginPixels = 8;
    if (!ctx.extentKnown || !(ctx.pixelsPerUnit[0] > 0) || !(ctx.pixelsPerUnit[1] > 0))
        return;
    const double mx = kMarginPixels / ctx.pixelsPerUnit[0], my = kMarginPixels / ctx.pixelsPerUnit[1];
    const double view[4] = {ctx.box[0] - mx, ctx.box[1] - my, ctx.box[2] + mx, ctx.box[3] + my};
    const CGeoBox& e = ctx.objectExtent;
    if (e.xmin >= view[0] && e.ymin >= view[1] && e.xmax <= view[2] && e.ymax <= view[3])
        return;
    if (RingForFan(count, x, y, view, keptX, keptY)) {
        count = static_cast<int>(keptX.size());
        x = keptX.data();
        y = keptY.data();
    }
}

// A ring as a fan, or with the primitives-only option as separate triangles
// of the first vertex and each pair of later ones. 2D rings lie at z 0.
void Ring(const MapDrawContext& ctx, int count, const float* x, const float* y, bool is3D, float z)
{
    if (count <= 0)
        return;
    std::vector<float> keptX, keptY;
    TrimRingToView(ctx, count, x, y, keptX, keptY);
    if (PrimitivesOnly(ctx)) {
        if (count < 3)
            return;
        glBegin(GL_TRIANGLES);
        for (int i = 1; i + 1 < count; ++i) {
            Vertex(ctx, x[0], y[0], is3D ? z : 0);
            Vertex(ctx, x[i], y[i], is3D ? z : 0);
            Vertex(ctx, x[i + 1], y[i + 1], is3D ? z : 0);
        }
        glEnd();
        return;
    }
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < count; ++i)
        Vertex(ctx, x[i], y[i], is3D ? z : 0);
    glEnd();
}

// One quad over a box; with s, t non-negative, textured over (0,0)-(s,t).
void BoxQuad(const MapDrawContext& ctx, const CGeoBox& b, float z, bool textured = false,
             float s = 0, float t = 0)
{
    glBegin(GL_QUADS);
    if (textured)
        glTexCoord2f(0, 0);
    Vertex(ctx, b.xmin, b.ymin, z);
    if (textured)
        glTexCoord2f(s, 0);
    Vertex(ctx, b.xmax, b.ymin, z);
    if (textured)
        glTexCoord2f(s, t);
    Vertex(ctx, b.xmax, b.ymax, z);
    if (textured)
        glTexCoord2f(0, t);
    Vertex(ctx, b.xmin, b.ymax, z);
    glEnd();
}

// The counting state, and the stencil's parity bit zeroed under a box
// (writing neither colour nor depth) when bits may be left there. Each
// surface's cover quad zeroes the bit under its box, whether it passes the
// stencil and depth tests or not, and the paint clears the stencil: while
// every ring lay inside the box it was covered with, the bit is zero
// everywhere between surfaces and the clearing quad would change nothing.
void ClearStencilUnder(const MapDrawContext& ctx, const CGeoBox& b)
{
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilMask(1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (ctx.stencilLeftovers)
        BoxQuad(ctx, b, 0);
}

// Whether a ring's parity pixels all lie under the box's quad: every vertex
// inside the box (NaN is not), the ring and the quad both within the view's
// depth range (the quad at z; depth 100, far 10000, near 0.1).
bool CoveredByBox(const CGeoBox& b, int count, const float* x, const float* y, float z)
{
    if (!(z > -9800.0f && z < 99.0f))
        return false;
    for (int i = 0; i < count; ++i)
        if (!(x[i] >= b.xmin && x[i] <= b.xmax && y[i] >= b.ymin && y[i] <= b.ymax))
            return false;
    return true;
}

// A ring counted that its cover may not reach leaves bits for later surfaces.
void NoteRing(MapDrawContext& ctx, const CGeoBox& box, int count, const float* x, const float* y,
              float ringZ, float coverZ)
{
    if (!ctx.stencilLeftovers &&
        !(CoveredByBox(box, count, x, y, coverZ) && ringZ > -9800.0f && ringZ < 99.0f))
        ctx.stencilLeftovers = 1;
}

// Every ring drawn flips the parity bit of the pixels it covers.
void CountRing(const MapDrawContext& ctx, int count, const float* x, const float* y, bool is3D,
               float z)
{
    glDisable(GL_CULL_FACE);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_INCR, GL_INCR, GL_INCR);
    Ring(ctx, count, x, y, is3D, z);
}

void SurfaceColour(const CLayerStyle& s, const MapDrawContext& ctx)
{
    if (ctx.statLayer) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const uint32_t c = static_cast<uint32_t>(ctx.objectColour);
        CLayerStyle::SetColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255);
    } else {
        const StyleColour& c = s.surface.colour;
        // An unseen surface (alpha 0, blended) leaves every colour as it is
        // and only sets the depth: it need not be blended.
        const GLboolean seen = c.a != 0 ? GL_TRUE : GL_FALSE;
        glColorMask(seen, seen, seen, seen);
        CLayerStyle::SetColour(c.r, c.g, c.b, c.a);
    }
}

// Fill where the parity bit is set, and clear the bit there.
void CoverState(const CLayerStyle& s)
{
    glDepthMask(GL_TRUE);
    glDepthFunc(s.depthTests[kStyleSurface] == 1 ? GL_LESS : GL_LEQUAL);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    glEnable(GL_CULL_FACE);
}

void RestoreSurfaceState()
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glStencilMask(1);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
}

bool HasSurfaceTexture(const CLayerStyle& s, const MapDrawContext& ctx)
{
    return s.surface.textureFlag && s.surfaceTextureSlot >= 0 && ctx.textures;
}

} // namespace

bool CLayerStyle::IsLargeEnough(const MapDrawContext& ctx) const
{
    if (!minimumSizeFlag)
        return true;
    if ((ctx.mode != 0 && ctx.mode != 1) || !ctx.extentKnown)
        return false;
    return ctx.objectExtent.Width() * ctx.pixelsPerUnit[0] >= minimumSize ||
           ctx.objectExtent.Height() * ctx.pixelsPerUnit[1] >= minimumSize;
}

void CLayerStyle::SetColour(int r, int g, int b, int a)
{
    glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
               static_cast<GLubyte>(a));
    if (a != 255) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_ALWAYS, 0);
        glEnable(GL_BLEND);
    }
}

void CLayerStyle::BindTexture(MapDrawContext& ctx, int slot, bool mipmapped, bool repeat) const
{
    glEnable(GL_TEXTURE_2D);
    if (ctx.textures)
        ctx.textures->Bind(slot, mipmapped);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CLayerStyle::SizeToPixels(const MapDrawContext& ctx, float minPixels, float maxPixels,
                               float size, float& pixels, int& alpha)
{
    if (size == 0) {
        pixels = minPixels;
    } else {
        pixels = size / ctx.scale;
        if (maxPixels != 0 && pixels > maxPixels)
            pixels = maxPixels;
        if (minPixels != 0 && pixels < minPixels)
            pixels = minPixels;
    }
    // A thin object fades instead of vanishing.
    if (pixels < 1) {
        alpha = static_cast<int>(alpha * pixels);
        pixels = 1;
    }
}

void CLayerStyle::FadeAlpha(int& alpha, float scale, float middle, float maximum)
{
    if (middle != 0 && maximum != 0 && middle != maximum && scale > middle)
        alpha = static_cast<int>((maximum - scale) / (maximum - middle) * alpha);
}

bool CLayerStyle::PointMarker(const MapDrawContext& ctx, float& size, int& alpha) const
{
    if (!InScaleRange(*this, kStylePoint, ctx.scale))
        return false;
    alpha = point.colour.a;
    size = 0;
    SizeToPixels(ctx, point.minPixels, point.maxPixels, point.size, size, alpha);
    if (minimumSizeFlag && size < minimumSize)
        return false;
    FadeAlpha(alpha, ctx.scale, ranges[kStylePoint].middle, ranges[kStylePoint].maximum);
    return true;
}

void CLayerStyle::DrawPoint(MapDrawContext& ctx, float x, float y) const
{
    int alpha = 0;
    float size = 0;
    if (!PointMarker(ctx, size, alpha))
        return;
    SetColour(point.colour.r, point.colour.g, point.colour.b, alpha);
    if (depthTests[kStylePoint] == 1)
        glDepthFunc(GL_LESS);

    const float z = depths[kStylePoint];
    if (point.textureFlag) {
        // A texture that failed to load draws nothing.
        if (pointTextureSlot >= 0 && ctx.textures) {
            BindTexture(ctx, pointTextureSlot, true, false);
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            glTranslatef((x - ctx.centre[0]) * ctx.pixelsPerUnit[0],
                         (y - ctx.centre[1]) * ctx.pixelsPerUnit[1], -100.0f);
            const float h = size / 2;
            glBegin(GL_POLYGON);
            glTexCoord2f(0, 0);
            glVertex3f(-h, -h, z);
            glTexCoord2f(1, 0);
            glVertex3f(h, -h, z);
            glTexCoord2f(1, 1);
            glVertex3f(h, h, z);
            glTexCoord2f(0, 1);
            glVertex3f(-h, h, z);
            glEnd();
            glPopMatrix();
            glDisable(GL_TEXTURE_2D);
        }
    } else {
        glpixels::PointSize(size);
        glBegin(GL_POINTS);
        Vertex(ctx, x, y, z);
        glEnd();
    }
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glpixels::PointSize(1);
}

namespace {

// Lines and outlines differ only in their settings.
void DrawStroke(const CLayerStyle& s, MapDrawContext& ctx, int kind, const StyleLook& look,
                int count, const float* x, const float* y, bool closed)
{
    if (!InScaleRange(s, kind, ctx.scale) || !s.IsLargeEnough(ctx) || count <= 0)
        return;
    int alpha = look.colour.a;
    float width = 0;
    CLayerStyle::SizeToPixels(ctx, look.minPixels, look.maxPixels, look.size, width, alpha);
    CLayerStyle::FadeAlpha(alpha, ctx.scale, s.ranges[kind].middle, s.ranges[kind].maximum);
    if (width >= 2)
        glpixels::LineWidth(width);
    CLayerStyle::SetColour(look.colour.r, look.colour.g, look.colour.b, alpha);
    if (s.depthTests[kind] == 1)
        glDepthFunc(GL_LESS);
    if (look.pattern != 0) {
        glEnable(GL_LINE_STIPPLE);
        glpixels::LineStipple(look.patternFactor, look.pattern);
    }
    Strip(ctx, count, x, y, s.depths[kind], closed);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LINE_STIPPLE);
    glpixels::LineWidth(1);
}

} // namespace

void CLayerStyle::DrawLine(MapDrawContext& ctx, int count, const float* x, const float* y) const
{
    DrawStroke(*this, ctx, kStyleLine, line, count, x, y, false);
}

void CLayerStyle::DrawContour(MapDrawContext& ctx, int count, const float* x, const float* y,
                              bool closed) const
{
    DrawStroke(*this, ctx, kStyleContour, contour, count, x, y, closed);
}

void CLayerStyle::FillSurface(MapDrawContext& ctx, int count, const float* x,
                              const float* y) const
{
    if (!InScaleRange(*this, kStyleSurface, ctx.scale) || !IsLargeEnough(ctx))
        return;
    ClearStencilUnder(ctx, ctx.objectExtent);
    CountRing(ctx, count, x, y, false, 0);
    NoteRing(ctx, ctx.objectExtent, count, x, y, 0, depths[kStyleSurface]);
    SurfaceColour(*this, ctx);

    const bool textured = HasSurfaceTexture(*this, ctx);
    float s = 0, t = 0;
    if (textured) {
        BindTexture(ctx, surfaceTextureSlot, true, true);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        // One repeat per texture size in metres (per pixel without a size).
        s = ctx.objectExtent.Width() * ctx.pixelsPerUnit[0];
        t = ctx.objectExtent.Height() * ctx.pixelsPerUnit[1];
        if (surface.textureSize != 0) {
            s = s * ctx.scale / surface.textureSize;
            t = ctx.scale * t / surface.textureSize;
        }
    }
    CoverState(*this);
    BoxQuad(ctx, ctx.objectExtent, depths[kStyleSurface], textured, s, t);
    RestoreSurfaceState();
}

bool CLayerStyle::BeginSurface(MapDrawContext& ctx, int count, const float* x,
                               const float* y) const
{
    if (!InScaleRange(*this, kStyleSurface, ctx.scale) || !IsLargeEnough(ctx))
        return false;
    ClearStencilUnder(ctx, ctx.objectExtent);
    ctx.secondBox = ctx.objectExtent;
    ctx.surfaceOpen = 1;
    ctx.surfaceDepth = depths[kStyleSurface];
    CountRing(ctx, count, x, y, true, ctx.surfaceDepth);
    NoteRing(ctx, ctx.objectExtent, count, x, y, ctx.surfaceDepth, ctx.surfaceDepth);
    return true;
}

void CLayerStyle::AddSurfaceRing(MapDrawContext& ctx, int count, const float* x,
                                 const float* y) const
{
    if (!InScaleRange(*this, kStyleSurface, ctx.scale) || !IsLargeEnough(ctx))
        return;
    // Clear the parity under the new ring where no earlier ring set it.
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_ZERO, GL_ZERO);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    ctx.secondBox.Union(ctx.objectExtent);
    if (ctx.stencilLeftovers)
        BoxQuad(ctx, ctx.objectExtent, 0);
    CountRing(ctx, count, x, y, true, ctx.surfaceDepth);
    NoteRing(ctx, ctx.objectExtent, count, x, y, ctx.surfaceDepth, ctx.surfaceDepth);
}

void CLayerStyle::AddSurfaceHole(MapDrawContext& ctx, int count, const float* x,
                                 const float* y) const
{
    if (!InScaleRange(*this, kStyleSurface, ctx.scale) || !IsLargeEnough(ctx))
        return;
    Ring(ctx, count, x, y, true, ctx.surfaceDepth);
    // The cover takes the union of the outer rings, at least the one so far.
    NoteRing(ctx, ctx.secondBox, count, x, y, ctx.surfaceDepth, ctx.surfaceDepth);
}

void CLayerStyle::EndSurface(MapDrawContext& ctx) const
{
    if (!enabled[kStyleSurface])
        return;
    SurfaceColour(*this, ctx);
    glDepthMask(GL_TRUE);
    glDepthFunc(depthTests[kStyleSurface] == 1 ? GL_LESS : GL_LEQUAL);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    if (HasSurfaceTexture(*this, ctx)) {
        BindTexture(ctx, surfaceTextureSlot, true, true);
        // Texture coordinates from the map position: one repeat per size in
        // metres (per pixel without a size).
        GLfloat ks, kt;
        if (surface.textureSize != 0) {
            ks = kt = static_cast<GLfloat>(
                (ctx.mode == 1 ? 1.0 : mapview::kMetresPerDegree) / surface.textureSize);
        } else {
            ks = ctx.pixelsPerUnit[0];
            kt = ctx.pixelsPerUnit[1];
        }
        const GLfloat sPlane[4] = {ks, 0, 0, 0}, tPlane[4] = {0, kt, 0, 0};
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
        glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
    glEnable(GL_CULL_FACE);
    BoxQuad(ctx, ctx.secondBox, ctx.surfaceDepth);
    RestoreSurfaceState();
    ctx.surfaceOpen = 0;
}

bool CLayerStyle::UsesTriangles(const MapDrawContext& ctx, bool multiRing) const
{
    return ctx.shapeSet && !ctx.stencilSurfaces && !HasSurfaceTexture(*this, ctx) &&
           !(multiRing && minimumSizeFlag);
}

bool CLayerStyle::FillTriangles(MapDrawContext& ctx, const SurfaceTriangles& triangles) const
{
    if (!InScaleRange(*this, kStyleSurface, ctx.scale) || !IsLargeEnough(ctx))
        return false;
    // Each pixel of the area once, at the cover's depth and with its test.
    SurfaceColour(*this, ctx);
    glDepthMask(GL_TRUE);
    glDepthFunc(depthTests[kStyleSurface] == 1 ? GL_LESS : GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    const float z = depths[kStyleSurface];
    // The vertices Vertex would send, in one array draw.
    const std::vector<float>& xy = triangles.xy;
    std::vector<float>& v = ctx.vertexRoom;
    v.resize(xy.size() / 2 * 3);
    for (size_t i = 0, k = 0; i + 1 < xy.size(); i += 2, k += 3) {
        v[k] = xy[i] - ctx.centre[0];
        v[k + 1] = xy[i + 1] - ctx.centre[1];
        v[k + 2] = z;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    // The state the stencil drawing leaves behind.
    glStencilMask(1);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    glEnable(GL_CULL_FACE);
    RestoreSurfaceState();
    ctx.surfaceDepth = z;
    return true;
}

namespace {

struct RoadColours {
    const StyleColour* outer;
    const StyleColour* inner; // null: no inner pass
    bool blendAsOuter;        // the inner colour leaves blending as the outer set it
};

RoadColours ChooseRoadColours(const CLayerStyle& s, const RoadSegment& seg)
{
    const StyleColour* c = s.roadColours;
    if (seg.IsFerry())
        return {&c[kFerry], nullptr, false};
    if (seg.IsMotorway())
        return {&c[kMotorwayOuter], &c[kMotorwayInner], true};
    if (seg.IsUnpaved())
        return {&c[kUnpavedOuter], &c[kUnpavedInner], true};
    if (seg.IsRestrictedUse() && seg.IsPedestrianOnly())
        return {&c[kPedestrianOuter], &c[kPedestrianInner], false};
    if (seg.IsRestrictedUse())
        return {&c[kReservedOuter], &c[kReservedInner], false};
    if (seg.IsPedestrianOnly())
        return {&c[kPedestrianOuter], &c[kPedestrianInner], false};
    return {&c[kRoadOuter], &c[kRoadInner], false};
}

// The segment's points from first to last, with the z of each.
void RoadStrip(const MapDrawContext& ctx, const RoadSegment& seg, float depth, int first,
               int last)
{
    const float* x = seg.X();
    const float* y = seg.Y();
    glBegin(GL_LINE_STRIP);
    const int step = first <= last ? 1 : -1;
    for (int i = first;; i += step) {
        const float z = seg.levels ? depth - 10 + seg.levels[i] : depth;
        Vertex(ctx, x[i], y[i], z);
        if (i == last)
            break;
    }
    glEnd();
}

// A wide line is drawn piece by piece with nothing at its joints. GL draws a
// piece running more across the screen than up it as a parallelogram with
// upright ends, a steeper one with level ends: two pieces of one kind share
// their end, but where the kind changes the pixels step aside and a notch
// opens, and a road of short pieces reads as a row of dashes. A square of
// the line's width closes each such vertex, and each end of the segment,
// where the next segment may turn; it tests the depth as the line does, so
// it adds only the notches' pixels. Dashed lines keep their gaps.
enum class PieceKind { kAcross, kUp, kEither };

PieceKind KindOf(const MapDrawContext& ctx, float dx, float dy)
{
    const float across = std::fabs(dx * ctx.pixelsPerUnit[0]);
    const float up = std::fabs(dy * ctx.pixelsPerUnit[1]);
    // Near the diagonal the rounding decides: a square either way.
    if (std::fabs(across - up) <= 0.05f * std::max(across, up))
        return PieceKind::kEither;
    return across > up ? PieceKind::kAcross : PieceKind::kUp;
}

bool NeedsJoint(const MapDrawContext& ctx, const float* x, const float* y, int i, int count)
{
    if (i == 0 || i == count - 1 || !(ctx.pixelsPerUnit[1] > 0))
        return true;
    const PieceKind before = KindOf(ctx, x[i] - x[i - 1], y[i] - y[i - 1]);
    const PieceKind after = KindOf(ctx, x[i + 1] - x[i], y[i + 1] - y[i]);
    return before != after || before == PieceKind::kEither;
}

// A level piece of the line's own width, centred on the vertex, is a square
// of that width: drawn as lines, the joints need no change of GL state and
// stay out of GL's wide-point path, which cost more than the roads.
template <class Segments>
void RoadJoints(const MapDrawContext& ctx, const Segments& segments, float depth, float width, int stipple)
{
    if (width < 2 || stipple || !(ctx.pixelsPerUnit[0] > 0))
        return;
    const float half = width / 2 / ctx.pixelsPerUnit[0];
    glpixels::LineWidth(width);
    glBegin(GL_LINES);
    for (const RoadSegment* seg : segments) {
        const float* x = seg->X();
        const float* y = seg->Y();
        for (int i = 0; i < seg->pointCount; ++i)
            if (NeedsJoint(ctx, x, y, i, seg->pointCount)) {
                const float z = seg->levels ? depth - 10 + seg->levels[i] : depth;
                Vertex(ctx, x[i] - half, y[i], z);
                Vertex(ctx, x[i] + half, y[i], z);
            }
    }
    glEnd();
}

void RoadJoints(const MapDrawContext& ctx, const RoadSegment& seg, float depth, float width, int stipple)
{
    const RoadSegment* one[] = {&seg};
    RoadJoints(ctx, one, depth, width, stipple);
}

// Where a one-way segment's arrow goes: the middle of its middle piece, and
// the unit direction of travel on screen. False for a two-way segment.
bool OneWayArrowOf(const MapDrawContext& ctx, const RoadSegment& seg, MapDrawContext::OneWayArrow& arrow)
{
    const int n = seg.pointCount;
    const int k = (n - 1) / 2;
    int from, to;
    if (!(seg.startByte & 1)) {
        from = k + 1;
        to = k;
    } else if (!(seg.endByte & 1)) {
        from = k;
        to = k + 1;
    } else {
        return false;
    }
    const float* x = seg.X();
    const float* y = seg.Y();
    double dx = (x[to] - x[from]) * ctx.pixelsPerUnit[0] / ctx.pixelsPerUnit[1];
    double dy = y[to] - y[from];
    const double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0))
        return false;
    arrow.u = static_cast<float>(dx / len), arrow.v = static_cast<float>(dy / len);
    arrow.x = (x[from] + x[to]) / 2, arrow.y = (y[from] + y[to]) / 2;
    return true;
}

// The arrow's triangle about its point, in pixels: its base across the
// road, its tip 12 pixels ahead.
void ArrowCorners(const MapDrawContext::OneWayArrow& a, float corners[3][2])
{
    const float c[3][2] = {{-4 * a.v, 4 * a.u}, {4 * a.v, -4 * a.u}, {12 * a.u, 12 * a.v}};
    std::memcpy(corners, c, sizeof c);
}

void DrawArrow(const MapDrawContext& ctx, const MapDrawContext::OneWayArrow& a)
{
    float corners[3][2];
    ArrowCorners(a, corners);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef((a.x - ctx.centre[0]) * ctx.pixelsPerUnit[0],
                 (a.y - ctx.centre[1]) * ctx.pixelsPerUnit[1], -100.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4ub(150, 90, 90, 150);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLES);
    for (const auto& c : corners)
        glVertex3f(c[0], c[1], 0);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPopMatrix();
}

// The segment's one-way arrow waits for the names, to give way to them; with
// no names to wait for it is drawn now.
void QueueOneWayArrow(MapDrawContext& ctx, const RoadSegment& seg, bool arrow)
{
    if (MapDrawContext::OneWayArrow a; arrow && OneWayArrowOf(ctx, seg, a)) {
        if (ctx.labels)
            ctx.arrows.push_back(a);
        else
            DrawArrow(ctx, a);
    }
}

void CentreLine(const MapDrawContext& ctx, const CLayerStyle& s, const RoadSegment& seg,
                float depth)
{
    const int n = seg.pointCount;
    const int m = n > 2 ? n / 2 : n;
    const StyleColour& c = s.roadColours[kRoadOuter];
    glColor4ub(static_cast<GLubyte>(c.r * 0.6), static_cast<GLubyte>(c.g * 0.6),
               static_cast<GLubyte>(c.b * 0.6), 255);
    glpixels::LineWidth(1);
    const bool forward = seg.IsOpenForward(), backward = seg.IsOpenBackward();
    if (forward && backward)
        RoadStrip(ctx, seg, depth, 0, n - 1);
    else if (forward)
        RoadStrip(ctx, seg, depth, 0, m - 1);
    else if (backward)
        RoadStrip(ctx, seg, depth, n - 1, n - m);
}

// Dashes of the given stipple factor, or none for 0.
void SetRoadStipple(int factor)
{
    if (factor) {
        glEnable(GL_LINE_STIPPLE);
        glpixels::LineStipple(factor, 0xAAAA);
    } else {
        glDisable(GL_LINE_STIPPLE);
        glpixels::LineStipple(1, 0xFFFF);
    }
}

float InnerWidth(float width) { return std::min(width * 0.5f + 0.1f, 4.0f); }

// The inner line covers only pixels drawn at the same depth, so that
// crossing roads of one depth merge their inner lines.
void InnerLineState(float width, const StyleColour& inner, bool blendAsOuter)
{
    glDepthFunc(GL_EQUAL);
    glpixels::LineWidth(InnerWidth(width));
    if (blendAsOuter)
        glColor4ub(inner.r, inner.g, inner.b, inner.a);
    else
        CLayerStyle::SetColour(inner.r, inner.g, inner.b, inner.a);
}

// The inner lines of the run, over the outer lines: each covers only pixels
// its own outer line drew at the run's depth. The outer lines test LESS at
// one depth, so each pixel takes the first outer line over it and keeps its
// depth; an inner line lies within its outer line, so none reaches a pixel
// before the outer line that first drew it. The pixels are those of each
// inner line drawn right after its outer line.
// The outer lines' joints come first, in the state the outer lines left: of
// one colour and depth, a joint fills only pixels no outer line of the run
// drew, as it would have right after its own line. Drawn in one go, they
// spare GL a draw call and a state change a segment.
void FlushRoadInners(MapDrawContext& ctx)
{
    MapDrawContext::RoadInnerRun& run = ctx.roadInners;
    if (run.segments.empty())
        return;
    const float depth = run.look.style->depths[kStyleRoad];
    RoadJoints(ctx, run.segments, depth, run.look.width, run.look.stipple);
    InnerLineState(run.look.width, *run.look.inner, run.look.blendAsOuter);
    for (const RoadSegment* seg : run.segments)
        RoadStrip(ctx, *seg, depth, 0, seg->pointCount - 1);
    RoadJoints(ctx, run.segments, depth, InnerWidth(run.look.width), run.look.stipple);
    run.segments.clear();
}

// The plain segments of the run, a group of one width and dashes at a time.
// They all test LESS at the style's one depth with one colour and alpha: a
// pixel takes that colour, blended once over what was there, from whichever
// segment reaches it first, so their order changes no pixel.
void FlushRoadPlain(MapDrawContext& ctx)
{
    MapDrawContext::RoadPlainRun& run = ctx.roadPlain;
    if (run.Empty())
        return;
    if (run.alpha == 255)
        glDisable(GL_BLEND);
    CLayerStyle::SetColour(run.r, run.g, run.b, run.alpha);
    glDepthFunc(GL_LESS);
    const float depth = run.style->depths[kStyleRoad];
    for (const auto& group : run.groups) {
        glpixels::LineWidth(std::max(group.width, 1.0f));
        SetRoadStipple(group.stipple);
        for (const RoadSegment* seg : group.segments)
            RoadStrip(ctx, *seg, depth, 0, seg->pointCount - 1);
        RoadJoints(ctx, group.segments, depth, group.width, group.stipple);
    }
    run.groups.clear();
    ctx.roadStateLeft = 1;
}

// Queues a plain segment with its run, after drawing a run of another colour.
void QueueRoadPlain(MapDrawContext& ctx, const CLayerStyle& style, const StyleColour& colour, int alpha,
                    float width, int stipple, const RoadSegment& seg)
{
    MapDrawContext::RoadPlainRun& run = ctx.roadPlain;
    if (!run.Empty() && (run.style != &style || run.r != colour.r || run.g != colour.g || run.b != colour.b ||
                         run.alpha != alpha))
        CLayerStyle::EndRoadSegments(ctx);
    run.style = &style;
    run.r = colour.r;
    run.g = colour.g;
    run.b = colour.b;
    run.alpha = alpha;
    for (auto& group : run.groups)
        if (group.width == width && group.stipple == stipple) {
            group.segments.push_back(&seg);
            return;
        }
    run.groups.push_back({width, stipple, {&seg}});
}

} // namespace

void CLayerStyle::EndRoadSegments(MapDrawContext& ctx)
{
    FlushRoadPlain(ctx);
    FlushRoadInners(ctx);
    if (!ctx.roadStateLeft)
        return;
    ctx.roadStateLeft = 0;
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glpixels::LineWidth(1);
    glDisable(GL_LINE_STIPPLE);
    glpixels::LineStipple(1, 0xFFFF);
}

float CLayerStyle::RoadPixels(const MapDrawContext& ctx, const RoadSegment& seg, int& alpha) const
{
    float width = roadMinPixels;
    if (ctx.scale < 40)
        SizeToPixels(ctx, roadMinPixels, roadMaxPixels, (seg.direction & 3) * roadWidthUnit, width, alpha);
    FadeAlpha(alpha, ctx.scale, ranges[kStyleRoad].middle, ranges[kStyleRoad].maximum);
    return width;
}

void CLayerStyle::DrawRoadSegment(MapDrawContext& ctx, const RoadSegment& seg) const
{
    const int n = seg.pointCount;
    if (n <= 0 || !seg.points)
        return;
    const RoadColours colours = ChooseRoadColours(*this, seg);
    const StyleColour& outer = *colours.outer;

    int alpha = outer.a;
    const float width = RoadPixels(ctx, seg, alpha);
    const int stipple = seg.FlagBit14() && ctx.scale < 33 ? std::clamp(static_cast<int>(32 / ctx.scale), 1, 16) : 0;
    const bool hasInner = width > 3.99f && colours.inner;
    const bool arrow = ctx.scale < 4 && n >= 2 && seg.length / ctx.scale > 30;

    // A segment drawn by runs draws nothing after its lines, which test LESS
    // at the style's one depth: a plain one waits with its run of one colour,
    // a wide one's inner line with its run of one look. Its one-way arrow,
    // if any, waits for the names.
    const bool byRuns = ctx.roadRuns && (!arrow || ctx.labels) && ctx.scale >= 1 && !seg.levels &&
                        depthTests[kStyleRoad] != 1;
    if (byRuns && !hasInner) {
        FlushRoadInners(ctx);
        QueueRoadPlain(ctx, *this, outer, alpha, width, stipple, seg);
        QueueOneWayArrow(ctx, seg, arrow);
        return;
    }
    MapDrawContext::RoadInnerRun& run = ctx.roadInners;
    const bool waits = byRuns && hasInner;
    const MapDrawContext::RoadLook look{this, colours.outer, colours.inner, colours.blendAsOuter, width, alpha, stipple};
    if (!ctx.roadPlain.Empty() || (!run.segments.empty() && !(waits && run.look == look)))
        EndRoadSegments(ctx);
    if (waits)
        run.look = look;

    // GL refuses widths below 1 and keeps the last; 1 is what it would draw.
    glpixels::LineWidth(std::max(width, 1.0f));
    // The state a segment ends with, when the last one left its own.
    if (ctx.roadStateLeft && alpha == 255)
        glDisable(GL_BLEND);
    ctx.roadStateLeft = 0;
    SetColour(outer.r, outer.g, outer.b, alpha);

    SetRoadStipple(stipple);
    // Roads read the depth-test flag the other way round.
    glDepthFunc(depthTests[kStyleRoad] == 1 ? GL_LEQUAL : GL_LESS);
    const float depth = depths[kStyleRoad];
    RoadStrip(ctx, seg, depth, 0, n - 1);
    if (waits) {
        run.segments.push_back(&seg); // its joints wait with its inner line
        ctx.roadStateLeft = 1;
        QueueOneWayArrow(ctx, seg, arrow);
        return;
    }
    RoadJoints(ctx, seg, depth, width, stipple);

    if (hasInner) {
        InnerLineState(width, *colours.inner, colours.blendAsOuter);
        RoadStrip(ctx, seg, depth, 0, n - 1);
        RoadJoints(ctx, seg, depth, InnerWidth(width), stipple);
    }
    // A plain segment leaves its state to the next one, which sets all of
    // it again: segments of one look then reach GL as one draw. The cell's
    // roads end with EndRoadSegments.
    ctx.roadStateLeft = 1;
    if (hasInner || arrow || ctx.scale < 1)
        EndRoadSegments(ctx);

    QueueOneWayArrow(ctx, seg, arrow);
    if (ctx.scale < 1)
        CentreLine(ctx, *this, seg, depth);
}


void CLayerStyle::DrawOneWayArrows(MapDrawContext& ctx)
{
    int w = 1, h = 1;
    if (ctx.gl)
        ctx.gl->GetViewportSize(w, h);
    for (const MapDrawContext::OneWayArrow& a : ctx.arrows) {
        float corners[3][2];
        ArrowCorners(a, corners);
        const float X = w / 2.0f + (a.x - ctx.centre[0]) * ctx.pixelsPerUnit[0];
        const float Y = h / 2.0f + (a.y - ctx.centre[1]) * ctx.pixelsPerUnit[1];
        LabelBox box = {X + corners[0][0], Y + corners[0][1], X + corners[0][0], Y + corners[0][1]};
        for (const auto& c : corners)
            box = {std::min(box[0], X + c[0]), std::min(box[1], Y + c[1]), std::max(box[2], X + c[0]),
                   std::max(box[3], Y + c[1])};
        if (!ctx.labels || !ctx.labels->MeetsKept(box))
            DrawArrow(ctx, a);
    }
    ctx.arrows.clear();
}
