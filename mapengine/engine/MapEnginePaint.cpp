// The paint of the map engine: a full render of the current format into the
// back buffer, presented by a swap or a copy, or a restore-only repaint of
// the last frame with the rubber band over it.
#include "mapengine/render/GLPixelRatio.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/engine/FramePaint.h"
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/OverlayFrame.h"
#include "mapengine/engine/TriangulationWorkers.h"
#include "mapengine/style/gl/GLStyleResources.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/style/MapFormat.h"

#include <GL/gl.h>

#include <cstring>
#include <utility>

namespace {

// Clears the painting flag however the paint ends.
class PaintGuard {
public:
    explicit PaintGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~PaintGuard() { m_flag = false; }
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;

private:
    bool& m_flag;
};

// The viewport in pixels from its lower-left corner, for raster operations.
void PushPixelFrame(int w, int h)
{
    overlayframe::PushOrtho(0, w, 0, h, -1000, 1000);
}

void PopPixelFrame()
{
    overlayframe::Pop();
}

constexpr int kFontHeights[CMapEngine::kFontCount] = {12, 12, 18, 16};
// Creation order of the fonts: the first Arial 12, 18, 16, the second 12.
constexpr int kFontOrder[CMapEngine::kFontCount] = {0, 2, 3, 1};

} // namespace

// Holds the frame's own view in the engine's place while one of its steps
// draws, the engine's (which the user may have moved) set aside.
class FrameViewInPlace {
public:
    FrameViewInPlace(mapview::CMapView& engineView, mapview::CMapView& frameView)
        : m_engineView(engineView), m_frameView(frameView)
    {
        std::swap(m_engineView, m_frameView);
    }
    ~FrameViewInPlace() { std::swap(m_engineView, m_frameView); }
    FrameViewInPlace(const FrameViewInPlace&) = delete;
    FrameViewInPlace& operator=(const FrameViewInPlace&) = delete;

private:
    mapview::CMapView& m_engineView;
    mapview::CMapView& m_frameView;
};

void CMapEngine::Paint(CGLSurface* dc)
{
    // A paint that runs while another is under way (a message pumped from
    // inside it) would draw over a half-made frame with the GL state of the
    // first: it is dropped.
    if (m_painting)
        return;
    PaintGuard guard(m_painting);
    if (m_restoreOnly) {
        PaintRestore(dc);
    } else {
        AbandonPaint();
        PaintFull(dc);
    }
}

CMapEngine::PaintProgress CMapEngine::PaintSteps(CGLSurface* dc, std::chrono::steady_clock::duration budget)
{
    if (m_painting)
        return PaintProgress::UnderWay;
    PaintGuard guard(m_painting);
    const auto start = std::chrono::steady_clock::now();
    if (m_frame && (m_frame->stamp != m_frameStamp || m_frame->dc != dc))
        AbandonPaint();
    if (!m_frame) {
        if (!DrawsUnseen()) {
            // What is drawn in the window's one buffer is seen: the frame is
            // drawn whole.
            PaintFull(dc);
            return PaintProgress::Presented;
        }
        auto frame = std::make_unique<FramePaint>(dc);
        if (!BeginFrame(*frame)) {
            FramePresented(*frame);
            return PaintProgress::Nothing;
        }
        m_frame = std::move(frame);
    } else if (!m_context.MakeCurrent(dc)) {
        AbandonPaint();
        return PaintProgress::Nothing;
    }
    const auto until = start + budget;
    do {
        if (DrawFrameStep(*m_frame, until)) {
            std::unique_ptr<FramePaint> done = std::move(m_frame);
            FramePresented(*done);
            return PaintProgress::Presented;
        }
    } while (std::chrono::steady_clock::now() < until);
    // The steps' drawing is rasterized now, in this part, not at the present.
    glFlush();
    return PaintProgress::UnderWay;
}

bool CMapEngine::IsFrameUnderWayCurrent() const
{
    return m_frame && m_frame->stamp == m_frameStamp;
}

void CMapEngine::AbandonPaint()
{
    if (!m_frame)
        return;
    m_frame.reset();
    // The areas met by the dropped frame are triangulated all the same.
    if (m_triangulation)
        m_triangulation->Release();
}

bool CMapEngine::PresentsWithBackBuffer() const
{
    return m_context.IsDoubleBuffered() &&
           (m_context.GetPixelFormatDescriptor().flags & PFD_DOUBLEBUFFER) != 0;
}

bool CMapEngine::DrawsUnseen() const
{
    return PresentsWithBackBuffer() || (m_context.GetPixelFormatDescriptor().flags & PFD_DRAW_TO_WINDOW) == 0;
}

void CMapEngine::PaintFull(CGLSurface* dc)
{
    FramePaint frame(dc);
    if (BeginFrame(frame))
        while (!DrawFrameStep(frame, std::chrono::steady_clock::time_point::max())) {
        }
    FramePresented(frame);
}

bool CMapEngine::BeginFrame(FramePaint& frame)
{
    if (!m_context.MakeCurrent(frame.dc))
        return false;
    m_contextUsed = true;
    // From here the back buffer holds the frame under way, no longer the one
    // shown.
    m_backHoldsShown = false;
    m_context.ResetState();
    UpdateView();
    frame.view = m_view;
    frame.viewTaken = true;
    frame.stamp = m_frameStamp;
    FrameViewInPlace inPlace(m_view, frame.view);

    int v[4];
    CurrentViewport(v);
    glEnable(GL_SCISSOR_TEST);
    glpixels::Scissor(v[0], v[1], v[2], v[3]);
    m_context.ClearToWhite();
    glClear(GL_DEPTH_BUFFER_BIT);
    glClear(GL_STENCIL_BUFFER_BIT);

    float box[4];
    m_context.SetMapProjection2D(m_view.GetMode() != 0, m_view.CenterX(), m_view.CenterY(),
                                 mapview::kMapDepth, m_view.GetScale(), box[0], box[1], box[2],
                                 box[3]);
    double modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The conversions work in logical pixels, as the mouse does.
    int viewport[4];
    CurrentViewport(viewport);
    m_view.StorePaintMatrices(modelview, projection, viewport);
    m_view.SetVisibleBox(box);

    CMapFormat* format = FindFormat(m_formatId);
    if (!format)
        return false;
    CGLStyleResources resources(m_textures, &m_context);
    format->Prepare(resources);

    frame.format = format;
    frame.ctx = std::make_unique<MapDrawContext>();
    MapDrawContext* ctx = frame.ctx.get();
    ctx->engine = this;
    ctx->gl = &m_context;
    ctx->mode = m_view.GetMode();
    std::memcpy(ctx->datum, m_view.GetDatum(), sizeof ctx->datum);
    ctx->centre[0] = m_view.CenterX();
    ctx->centre[1] = m_view.CenterY();
    std::memcpy(ctx->box, box, sizeof box);
    ctx->scale = m_view.GetScale();
    ctx->pixelsPerUnit[0] = m_view.PixelsPerUnitX();
    ctx->pixelsPerUnit[1] = m_view.PixelsPerUnitY();
    ctx->format = format;
    ctx->textures = &m_textures;
    ctx->stencilSurfaces = m_stencilSurfaces ? 1 : 0;
    ctx->roadRuns = m_roadRuns ? 1 : 0;
    if (!m_triangulation)
        m_triangulation = std::make_unique<CTriangulationWorkers>();
    ctx->triangulation = m_triangulation.get();
    ctx->labels = &frame.placer;
    int windowWidth = 1, windowHeight = 1;
    ViewportSize(windowWidth, windowHeight);
    frame.placer.SetWindow(windowWidth, windowHeight);
    // The overlays drawn after the labels keep their corners: the fonts that
    // measure them are made first.
    CreateFonts();
    ReserveOverlayAreas(frame.placer, *format);
    if (format->statIds[0] != 0) {
        ctx->statistics = m_statistics;
        ctx->colourScale = m_colourScale;
    }
    return true;
}

bool CMapEngine::DrawFrameStep(FramePaint& frame, std::chrono::steady_clock::time_point until)
{
    FrameViewInPlace inPlace(m_view, frame.view);
    switch (frame.step) {
    case FramePaint::Step::Layers:
        DrawLayerStep(frame, until);
        return false;
    case FramePaint::Step::Labels:
        DrawLabelStep(frame);
        frame.step = FramePaint::Step::Markers;
        return false;
    case FramePaint::Step::Markers:
        DrawMarkerStep(frame);
        frame.step = FramePaint::Step::Present;
        return false;
    case FramePaint::Step::Present:
        PresentFrame(frame);
        return true;
    }
    return true;
}

// The cells of the layer under way until the time passed, else the next
// layer of the format begun, or the step to the labels after the last. The
// cells' roads end their runs with their cell, so the GL state is the same
// between two cells whether the window's loop ran there or not.
void CMapEngine::DrawLayerStep(FramePaint& frame, std::chrono::steady_clock::time_point until)
{
    MapDrawContext& ctx = *frame.ctx;
    if (frame.layerUnderWay) {
        if (frame.layerUnderWay->DrawCells(ctx, frame.cells, until))
            frame.layerUnderWay = nullptr;
        return;
    }
    void* p = frame.layersBegun ? m_layers.GetNext(frame.layer) : m_layers.GetFirst(frame.layer);
    frame.layersBegun = true;
    if (!frame.layer) {
        frame.step = FramePaint::Step::Labels;
        return;
    }
    auto* layer = static_cast<CMapLayer*>(p);
    ctx.BuildStyleTable(layer->GetId());
    const CLayerStyle* layerStyle = ctx.styles[0];
    if (!layerStyle)
        return;
    if (layerStyle->visible) {
        ctx.layerId = layer->GetId();
        frame.layerUnderWay = layer;
        frame.cells = LayerDrawCursor{};
        if (layer->DrawCells(ctx, frame.cells, until))
            frame.layerUnderWay = nullptr;
    } else {
        layer->UnloadAll();
    }
}

// The places' markers go with their names: under the route, as the layers
// are.
void CMapEngine::DrawLabelStep(FramePaint& frame)
{
    frame.placer.PlaceCandidates();
    frame.placer.DrawMarkers(*frame.ctx);
    DrawRoute();
    CreateFonts();
    frame.placer.DrawLabels(*frame.ctx);
    frame.drawnLabels = frame.placer.TakeDrawn();
}

void CMapEngine::DrawMarkerStep(FramePaint& frame)
{
    const CMapFormat* format = frame.format;
    const MapDrawContext& ctx = *frame.ctx;
    BeginMarkers();
    DrawContactBase(m_contactBaseNamed && format->showClientNames != 0, ctx);
    if (format->showContacts)
        DrawAddressBookContacts(format->showContactNames != 0, ctx);
    DrawRadiusCircle();
    if (format->showClients)
        DrawClients(format->showClientNames != 0, format->showClientCircles && m_clientValueDiscs, ctx);
    DrawSearchResult();
    EndMarkers();
}

void CMapEngine::PresentFrame(FramePaint& frame)
{
    const CMapFormat* format = frame.format;
    DrawRouteSteps(*frame.ctx);
    DrawTitle();
    if (format->showScaleBar)
        DrawScaleBar();
    if (format->showGrid)
        DrawDegreeGrid();
    DrawTargetMarker();
    DrawStatisticOverlays(*frame.ctx, frame.dc);
    DrawCreditLine();

    if (!PresentsWithBackBuffer()) {
        glFinish();
        KeepFrame();
    } else if (m_swapBuffers) {
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
        KeepFrame();
        m_context.SwapBuffers();
    } else {
        // Kept as well: a frame drawn in parts next leaves the back buffer
        // half made, and an expose meanwhile puts this one back.
        glReadBuffer(GL_BACK);
        KeepFrame();
        CopyBackToFront();
        glFinish();
        m_backHoldsShown = true;
    }
    if (m_context.IsDoubleBuffered()) {
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
    }
    // Areas met for the first time are triangulated once the frame is out.
    m_triangulation->Release();
}

void CMapEngine::FramePresented(FramePaint& frame)
{
    // The conversions and the hover follow the frame shown.
    if (!frame.viewTaken)
        return;
    if (frame.view.HasPaintMatrices())
        m_view.StorePaintMatrices(frame.view.Modelview(), frame.view.Projection(), frame.view.StoredViewport());
    m_view.SetVisibleBox(frame.view.VisibleBox());
    if (frame.step == FramePaint::Step::Present)
        m_drawnLabels = std::move(frame.drawnLabels);
}

void CMapEngine::PaintRestore(CGLSurface* dc)
{
    if (!m_context.MakeCurrent(dc))
        return;
    m_contextUsed = true;
    // A frame under way, or one dropped before its end, holds the back
    // buffer: the last frame comes from its copy.
    if (m_frame || (PresentsWithBackBuffer() && !m_swapBuffers && !m_backHoldsShown)) {
        RestoreBesideFrame();
        return;
    }
    if (!PresentsWithBackBuffer()) {
        // One buffer: put the frame back over any earlier rubber band.
        PutKeptFrame();
        DrawSelectionRect();
        glFinish();
    } else if (m_swapBuffers) {
        // The back buffer is undefined after a swap: rebuild it from the copy.
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
        PutKeptFrame();
        DrawSelectionRect();
        m_context.SwapBuffers();
    } else {
        CopyBackToFront();
        glDrawBuffer(GL_FRONT);
        glReadBuffer(GL_FRONT);
        DrawSelectionRect();
        glFinish();
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
    }
}

void CMapEngine::RestoreBesideFrame()
{
    // Offscreen, nothing is shown to be put back.
    if (!PresentsWithBackBuffer())
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    PutKeptFrame();
    DrawSelectionRect();
    glFinish();
    glPopClientAttrib();
    glPopAttrib();
}

void CMapEngine::CopyBackToFront()
{
    int v[4];
    DeviceViewport(v);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    glDepthFunc(GL_ALWAYS);
    PushPixelFrame(v[2], v[3]);
    glRasterPos3f(0, 0, 0);
    glCopyPixels(v[0], v[1], v[2], v[3], GL_COLOR);
    PopPixelFrame();
    glDepthFunc(GL_LEQUAL);
}

// The frame is kept in the framebuffer's own byte order (BGRA), which the
// driver copies as it stands; read as RGBA, every pixel was swizzled on the
// way out and back in.
void CMapEngine::KeepFrame()
{
    int v[4];
    DeviceViewport(v);
    if (v[2] <= 0 || v[3] <= 0) {
        m_frameCopy.clear();
        return;
    }
    m_frameCopy.resize(static_cast<size_t>(v[2]) * v[3] * 4);
    std::memcpy(m_frameViewport, v, sizeof v);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v[0], v[1], v[2], v[3], GL_BGRA, GL_UNSIGNED_BYTE, m_frameCopy.data());
}

const uint8_t* CMapEngine::ShownFrame(int viewport[4]) const
{
    int v[4];
    DeviceViewport(v);
    if (!m_restoreOnly || m_frame || m_frameCopy.empty() || std::memcmp(v, m_frameViewport, sizeof v) != 0)
        return nullptr;
    std::memcpy(viewport, v, sizeof v);
    return m_frameCopy.data();
}

void CMapEngine::PutKeptFrame()
{
    int v[4];
    DeviceViewport(v);
    // A copy of another viewport size would not fit; the view asks for a
    // full paint after a resize.
    if (m_frameCopy.empty() || std::memcmp(v, m_frameViewport, sizeof v) != 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    PushPixelFrame(v[2], v[3]);
    glRasterPos3f(0, 0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(v[2], v[3], GL_BGRA, GL_UNSIGNED_BYTE, m_frameCopy.data());
    PopPixelFrame();
    glPopAttrib();
}

void CMapEngine::DrawSelectionRect()
{
    const int* r = m_selection;
    if (!r[0] && !r[1] && !r[2] && !r[3])
        return;
    int x0, y0, x1, y1;
    GetViewportRect(x0, y0, x1, y1);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
    overlayframe::PushOrtho(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, 0.1, 10000);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glpixels::LineWidth(3);
    glColor4ub(255, 0, 255, 128);
    glBegin(GL_LINE_LOOP);
    glVertex3f(r[0] - cx, r[1] - cy, 62);
    glVertex3f(r[2] - cx, r[1] - cy, 62);
    glVertex3f(r[2] - cx, r[3] - cy, 62);
    glVertex3f(r[0] - cx, r[3] - cy, 62);
    glEnd();
    glpixels::LineWidth(1);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    PopPixelFrame();
}

void CMapEngine::CreateFonts()
{
    for (int i : kFontOrder)
        if (!m_fonts[i].IsCreated())
            m_fonts[i].Create(&m_context, kFontHeights[i], 0, 400, false, false, false, "Arial");
}
