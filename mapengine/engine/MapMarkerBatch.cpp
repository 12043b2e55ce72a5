// The markers of the marker passes (companies, address-book contacts, sales
// clients, the Repérage result) go into one batch, drawn when something
// else is to be drawn over them or when the passes end: a city's base and a
// sales folder over it cost one draw, often one merged layer.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/OverlayFrame.h"
#include "mapengine/render/GLPixelRatio.h"
#include "mapengine/render/GLSpriteBatch.h"
#include "mapengine/render/SpriteCover.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kMarkerDepth = 50.4f;
constexpr int kMarkerSide = 16;

} // namespace

const GLSpriteAtlas& CMapEngine::MarkerAtlas()
{
    LoadMarkers();
    if (!m_markerAtlasTried) {
        m_markerAtlasTried = true;
        m_markerAtlas.Build(m_markers, kMarkerBitmaps, kMarkerSide);
    }
    return m_markerAtlas;
}

void CMapEngine::BeginMarkers()
{
    const GLSpriteAtlas& atlas = MarkerAtlas();
    // Kept from one paint to the next with its room for the markers.
    if (!m_markerBatch)
        m_markerBatch = std::make_unique<CGLSpriteBatch>(atlas);
    int w, h;
    ViewportSize(w, h);
    m_markerHalfViewport[0] = static_cast<float>(w) / 2;
    m_markerHalfViewport[1] = static_cast<float>(h) / 2;
    m_markerDraws = 0;
}

namespace {

// The corner a pixel rectangle of the bitmap centred on p would take, moved
// onto a whole window pixel: with an odd viewport the frame's origin lies on
// a half pixel, where a quad's edge would sample its texels ambiguously.
float MarkerCorner(float p, float halfViewport)
{
    return std::floor(std::trunc(p - kMarkerSide / 2) + halfViewport + 0.0001f) - halfViewport;
}

} // namespace

void CMapEngine::RepeatsHidden(bool (&hidden)[kMarkerBitmaps])
{
    std::fill(std::begin(hidden), std::end(hidden), false);
    if (!m_markerBatch)
        return;
    // The state the batch is flushed in (FlushMarkers); the passes drawn
    // between an add and its flush only turn depth writes off, which keeps
    // a repeat hidden.
    int w, h;
    ViewportSize(w, h);
    {
        const auto frame = overlayframe::MarkerFrame(w, h);
        glDisable(GL_ALPHA_TEST);
        const SpriteCoverState state = ReadSpriteCoverState();
        for (int b = 0; b < kMarkerBitmaps; ++b)
            hidden[b] = GetMarkerBitmap(b) && CGLSpriteBatch::RepeatHidden(m_markerAtlas, state, b);
    }
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
}

void CMapEngine::AddMarkers(const std::vector<MarkerSprite>& markers)
{
    if (!m_markerBatch)
        return;
    // Which bitmaps go straight into the batch, once for all the markers.
    bool inAtlas[kMarkerBitmaps] = {};
    for (int b = 0; b < kMarkerBitmaps; ++b)
        inAtlas[b] = GetMarkerBitmap(b) && m_markerAtlas.Has(b);
    m_markerBatch->Reserve(markers.size());
    const float halfW = m_markerHalfViewport[0], halfH = m_markerHalfViewport[1];
    for (const MarkerSprite& m : markers) {
        if (m.bitmap >= 0 && m.bitmap < kMarkerBitmaps && inAtlas[m.bitmap])
            m_markerBatch->Add(m.bitmap, MarkerCorner(m.px, halfW), MarkerCorner(m.py, halfH), kMarkerDepth);
        else
            AddMarker(m.bitmap, m.px, m.py);
    }
}

void CMapEngine::AddMarker(int bitmap, float px, float py)
{
    const uint8_t* pixels = GetMarkerBitmap(bitmap);
    if (!pixels || !m_markerBatch)
        return;
    const float x = MarkerCorner(px, m_markerHalfViewport[0]);
    const float y = MarkerCorner(py, m_markerHalfViewport[1]);
    if (m_markerAtlas.Has(bitmap)) {
        m_markerBatch->Add(bitmap, x, y, kMarkerDepth);
        return;
    }
    // Without the texture (GL refused it), the bitmap as pixels, in turn.
    FlushMarkers();
    int w, h;
    ViewportSize(w, h);
    const auto frame = overlayframe::MarkerFrame(w, h);
    glRasterPos3f(x, y, kMarkerDepth);
    glpixels::ImageZoom(true);
    glDrawPixels(kMarkerSide, kMarkerSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glpixels::ImageZoom(false);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    ++m_markerDraws;
}

void CMapEngine::FlushMarkers()
{
    if (!m_markerBatch)
        return;
    const int before = m_markerBatch->GetDrawCount();
    {
        int w, h;
        ViewportSize(w, h);
        const auto frame = overlayframe::MarkerFrame(w, h);
        glDisable(GL_ALPHA_TEST);
        m_markerBatch->Flush();
    }
    m_markerDraws += m_markerBatch->GetDrawCount() - before;
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
}

void CMapEngine::EndMarkers()
{
    FlushMarkers();
}
