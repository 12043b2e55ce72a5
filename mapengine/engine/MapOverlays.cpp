// The overlays the paint draws over the map layers: the route and its steps,
// the radius circle, the title, the scale bar and the target cross-hair,
// with the marker images they use.
#include "mapengine/render/GLPixelRatio.h"
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/engine/MapOverlayText.h"
#include "mapengine/engine/OverlayFrame.h"
#include "mapengine/engine/TargetCross.h"
#include "mapengine/image/BmpImage.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/style/MapFormat.h"
#include "mapengine/mapdb/RoutePoint.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using overlayframe::Line;
using overlayframe::Rect;
using overlayframe::ScopedOverlayFrame;

namespace {

// The title line of the bottom-left corner.
std::string TitleText(const CMapCountry& country)
{
    // ReserveOverlayAreas measures this same string, so the area it keeps free fits what DrawTitle
    // writes.
    return std::string(country.GetTitle()) + " - " + country.GetName() + " V." + country.GetVersion();
}

// Depth at which overlay points are projected onto the window.
constexpr float kMarkerDepth = 50.4f;
// Each marker bitmap is 16 x 16 pixels of 4 bytes, so kMarkerBytes is 16 * 16 * 4 = 1024.
constexpr int kMarkerSide = 16;
constexpr size_t kMarkerBytes = kMarkerSide * kMarkerSide * 4;

// Texture files in marker-slot order; LoadMarkers stores each one's texture id in m_markerSlots at
// the same index, and DrawRouteSteps draws the one at kStepMarkerSlot.
const char* const kMarkerTextures[CMapEngine::kMarkerSlots] = {
    "Geo0.bmp", "Geo1.bmp", "Geo2.bmp", "Geo3.bmp",    "Geo4.bmp",
    "Geo5.bmp", "Geo6.bmp", "GeoL.bmp", "Contact.bmp", "Etape.bmp"};

// The 49 marker bitmaps in their fixed order: eight precision levels of
// each series, then the search centre.
std::vector<std::string> MarkerBitmapNames()
{
    // A bitmap's position is series * 8 + level: "Geo3.bmp" lands at 4 * 8 + 3 = 35 and
    // "Centre.bmp" at 6 * 8 = 48.
    std::vector<std::string> names;
    for (const char* series : {"Ct", "B", "RCt", "RB", "Geo", "RGeo"})
        for (int level = 0; level < 8; ++level)
            names.push_back(series + std::to_string(level) + ".bmp");
    names.push_back("Centre.bmp");
    return names;
}

constexpr uint8_t kBlack[4] = {0, 0, 0, 255};

// Route colours: the route, and its highlighted leg.
void RouteColour(bool highlighted)
{
    if (highlighted)
        glColor4ub(255, 0, 255, 180);
    else
        glColor4ub(200, 255, 50, 180);
}

struct CrossHair {
    uint8_t colour[4];
    float length;
};
// Indexed by m_targetKind, which must be 0, 1 or 2; lengths 13, 19 and 25 make the other
// TargetCrossArms argument 30 - length = 17, 11 and 5.
constexpr CrossHair kCrossHairs[3] = {
    {{255, 0, 0, 150}, 13}, {{255, 128, 0, 255}, 19}, {{150, 0, 255, 255}, 25}};

} // namespace

void CMapEngine::LoadMarkers()
{
    if (m_markersLoaded)
        return;
    // The flag is set before any load, so a file that fails is not retried on later paints and its
    // m_markers entry stays as it was.
    m_markersLoaded = 1;
    for (int i = 0; i < kMarkerSlots; ++i)
        m_markerSlots[i] = m_textures.FindOrLoadMipmapped(kMarkerTextures[i]);
    const std::string folder = m_textures.GetFolder();
    const std::vector<std::string> names = MarkerBitmapNames();
    for (int i = 0; i < kMarkerBitmaps; ++i) {
        CBmpImage image;
        std::vector<uint8_t> pixels;
        // Only a 16 x 16 image fills the marker's buffer exactly; any other
        // size would be drawn past it.
        if (!image.LoadBmp(folder + names[i], false, true, &pixels) ||
            image.m_width != kMarkerSide || image.m_height != kMarkerSide ||
            image.m_bitsPerPixel != 32 || pixels.size() != kMarkerBytes)
            continue;
        m_markers[i] = new uint8_t[kMarkerBytes];
        std::memcpy(m_markers[i], pixels.data(), kMarkerBytes);
    }
}

// Vertices drawn after this are in map units; callers such as DrawRoute and DrawRadiusCircle
// subtract the view centre from map coordinates first.
void CMapEngine::LoadMapFrame() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_view.Projection());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m_view.Modelview());
}

// The box is xmin, ymin, xmax, ymax with edges inclusive; a NaN coordinate fails every comparison
// and counts as outside.
bool CMapEngine::IsInsideBox(float x, float y) const
{
    const float* box = m_view.VisibleBox();
    return box[0] <= x && x <= box[2] && box[1] <= y && y <= box[3];
}

void CMapEngine::PlaceMapOffset(float dx, float dy, float& px, float& py) const
{
    MapOffsetPlacer().Place(dx, dy, px, py);
}

CMapEngine::OffsetPlacer CMapEngine::MapOffsetPlacer() const
{
    int w, h;
    ViewportSize(w, h);
    return {m_view.Projection(), m_view.Modelview(), w, h};
}

void CMapEngine::OffsetPlacer::Place(float dx, float dy, float& px, float& py) const
{
    // Projects an offset from the view centre at kMarkerDepth to window pixels from the viewport
    // centre; ProjectToScreen's in-view result is dropped, so points off screen still get
    // coordinates.
    CGLContext::ProjectToScreen(projection, modelview, w, h, dx, dy, kMarkerDepth, px, py);
}

void CMapEngine::DrawNamePlate(const char* text, float below, const uint8_t plate[4])
{
    // Writes at the current origin, so callers translate to the marker first; the offset goes in
    // negated, and DrawRouteSteps and DrawClients give 25 and 24.
    m_textures.DrawTextCentered(0, 0, kMarkerDepth, text, 1, 0, 16, m_textures.GetCurrentFont(),
                                false, -below, kBlack, plate);
}

void CMapEngine::DrawDisc(float x, float y, float radius, float z) const
{
    // Divided by the scale and by each axis's pixels per unit, so rx and ry differ when the axes
    // do; a non-finite result draws nothing.
    const float rx = radius / GetScale() / m_view.PixelsPerUnitX();
    const float ry = radius / GetScale() / m_view.PixelsPerUnitY();
    if (!std::isfinite(rx) || !std::isfinite(ry))
        return;
    constexpr float kStep = 0.09817477f; // a 32nd of a half turn
    glBegin(GL_TRIANGLES);
    // 4 * 16 = 64 wedges of kStep make a full turn; quarter 1 with k 0 starts a quarter turn in,
    // at 16 * kStep.
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int k = 0; k < 16; ++k) {
            const float a0 = quarter * 16 * kStep + k * kStep, a1 = a0 + kStep;
            glVertex3f(x, y, z);
            glVertex3f(x + rx * std::cos(a0), y + ry * std::sin(a0), z);
            glVertex3f(x + rx * std::cos(a1), y + ry * std::sin(a1), z);
        }
    glEnd();
}

void CMapEngine::DrawRoute()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test always passes and depth is not written, so the route lies over the map layers
    // without blocking what is drawn after it.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    glpixels::LineWidth(5);
    glpixels::PointSize(4);
    // A route needs two points; m_route holds x, y pairs, so point i is m_route[2 * i] and
    // m_route[2 * i + 1].
    if (m_route && m_routeCount > 1) {
        LoadMapFrame();
        const float cx = m_view.CenterX(), cy = m_view.CenterY();
        // Only when m_leg[2] is 0: the colour switches before point m_leg[0] and back after point
        // m_leg[1], so with a leg of 2 to 4 the points 2, 3 and 4 take the highlight.
        const bool highlight = m_leg[2] == 0;
        // The same points are drawn twice: as a line strip of width 5, then as points of size 4
        // over its joints.
        for (GLenum mode : {GL_LINE_STRIP, GL_POINTS}) {
            RouteColour(false);
            glBegin(mode);
            for (int i = 0; i < m_routeCount; ++i) {
                if (highlight && i == m_leg[0])
                    RouteColour(true);
                glVertex3f(m_route[2 * i] - cx, m_route[2 * i + 1] - cy, -100);
                if (highlight && i == m_leg[1])
                    RouteColour(false);
            }
            glEnd();
        }
    }
    glpixels::LineWidth(1);
    glpixels::PointSize(1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
}

void CMapEngine::DrawRadiusCircle()
{
    // The circle goes with the statistics around a point of the sales folder.
    if (!m_radiusShown || !m_salesFolder)
        return;
    LoadMapFrame();
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE); // left off for the passes after it
    glColor4ub(255, 0, 128, 40);
    // m_radius holds the centre x, y in map coordinates and the radius DrawDisc scales; alpha 40
    // keeps the map readable under it.
    DrawDisc(m_radius[0] - m_view.CenterX(), m_radius[1] - m_view.CenterY(), m_radius[2], 45);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void CMapEngine::DrawRouteSteps(const MapDrawContext& ctx)
{
    if (!m_routeSteps || m_routeStepCount <= 0)
        return;
    LoadMarkers();
    int w, h;
    ViewportSize(w, h);
    ScopedOverlayFrame frame(w, h);
    const float cx = ctx.centre[0], cy = ctx.centre[1];
    // Positions are gathered first so the texture state below is set once for all markers and
    // every plate is drawn after every marker.
    std::vector<std::pair<float, float>> placed; // window offsets of the steps inside the box
    std::vector<int> indexes;
    for (int i = 0; i < m_routeStepCount; ++i) {
        const RoutePoint& s = m_routeSteps[i];
        if (!IsInsideBox(s.x, s.y))
            continue;
        float px, py;
        // Each step is moved by three times its offset before projection; indexes keeps its number
        // among all steps for its label even when others are outside.
        PlaceMapOffset(s.x - cx + 3 * s.offsetX, s.y - cy + 3 * s.offsetY, px, py);
        placed.emplace_back(px, py);
        indexes.push_back(i);
    }

    // A marker whose file is missing has no pixels and is not drawn.
    const int slot = m_markerSlots[kStepMarkerSlot];
    const CTexture* marker = m_textures.GetTexture(slot);
    if (marker && marker->GetByteSize() > 0) {
        glEnable(GL_TEXTURE_2D);
        m_textures.Bind(slot, false);
        // Clamped, unfiltered texels: the quad below is 16 x 16 pixels like the bitmap, from -4 to
        // 12 and -3 to 13 around the step's point.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.2f);
        glColor4ub(255, 255, 255, 255);
        for (const auto& [px, py] : placed) {
            glPushMatrix();
            glTranslatef(px, py, 0);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex3f(-4, -3, kMarkerDepth);
            glTexCoord2f(1, 0);
            glVertex3f(12, -3, kMarkerDepth);
            glTexCoord2f(1, 1);
            glVertex3f(12, 13, kMarkerDepth);
            glTexCoord2f(0, 1);
            glVertex3f(-4, 13, kMarkerDepth);
            glEnd();
            glPopMatrix();
        }
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glAlphaFunc(GL_ALWAYS, 0.0f);
    }

    static constexpr uint8_t kStepPlate[4] = {255, 245, 255, 255};
    for (size_t k = 0; k < placed.size(); ++k) {
        glPushMatrix();
        // The plate is placed 3 pixels left of the step's point, with offset 25.
        glTranslatef(placed[k].first - 3, placed[k].second, 0);
        DrawNamePlate(RouteStepLabel(indexes[k], m_routeStepCount).c_str(), 25, kStepPlate);
        glPopMatrix();
    }
}

CMapCountry* CMapEngine::DrawTitle()
{
    CMapCountry* country = GetCurrentCountry();
    if (!country)
        return nullptr;
    const std::string text = TitleText(*country);
    int w, h;
    ViewportSize(w, h);
    ScopedOverlayFrame frame(w, h);
    static constexpr uint8_t kPlate[4] = {255, 255, 255, 145};
    // The frame's origin is the viewport centre, so 2 - w / 2 and 2 - h / 2 put the text 2 pixels
    // in from the bottom-left corner, at size 12 on a translucent white plate.
    m_textures.DrawTextBackground(2 - w / 2.0f, 2 - h / 2.0f, 55, text.c_str(), 1, 0, 12,
                                  m_textures.GetCurrentFont(), false, 2, 0, kBlack, kPlate);
    // Leaves the depth test at LEQUAL for later passes; the country is returned, or null when
    // there is none.
    glDepthFunc(GL_LEQUAL);
    return country;
}

void CMapEngine::ReserveOverlayAreas(CLabelPlacer& placer, const CMapFormat& format)
{
    // Window pixels from the bottom-left corner, a little wider than what is
    // drawn so that no label touches an overlay.
    constexpr float kMargin = 3;
    const auto reserve = [&placer](float x0, float y0, float x1, float y1) {
        const float box[4] = {x0 - kMargin, y0 - kMargin, x1 + kMargin, y1 + kMargin};
        placer.ReserveArea(box);
    };
    int w, h;
    ViewportSize(w, h);
    if (const CMapCountry* country = GetCurrentCountry()) {
        const std::string text = TitleText(*country);
        const float width = m_textures.GetTextWidth(m_textures.GetCurrentFont(), 12, text.c_str());
        if (width > 0)
            reserve(0, 0, 2 + width + 4, 18);
    }
    // DrawScaleBar's panel, right - 120 to right - 10 from the centre, is w - 120 to w - 10 from
    // the left edge; height 16 also covers its text.
    if (format.showScaleBar)
        reserve(w - 120.0f, 2, w - 10.0f, 16);
    float credit[4];
    if (CreditLineArea(credit))
        reserve(credit[0], credit[1], credit[2], credit[3]);
}

void CMapEngine::DrawScaleBar()
{
    int w, h;
    ViewportSize(w, h);
    const float right = w / 2.0f, bottom = -h / 2.0f;
    ScopedOverlayFrame frame(w, h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 145);
    Rect(right - 120, bottom + 2, right - 10, bottom + 14, 54);
    glDisable(GL_BLEND);
    glColor4ub(0, 0, 0, 255);
    // A 100-pixel bar from right - 115 to right - 15, with 3-pixel ticks at both ends; its label
    // is centred on right - 65, the midpoint.
    Line(right - 115, bottom + 4, right - 15, bottom + 4, 54.2f);
    Line(right - 115, bottom + 3, right - 115, bottom + 6, 54.2f);
    Line(right - 15, bottom + 3, right - 15, bottom + 6, 54.2f);

    const std::string text = ScaleBarText(ScaleBarMetres());
    const int font = m_textures.GetCurrentFont();
    const float width = m_textures.GetTextWidth(font, 12, text.c_str());
    if (width < 0)
        return; // no font texture: no text
    glColor4ub(0, 0, 0, 255);
    m_textures.DrawText(right - 65 - width / 2, bottom + 3, 54.5f, text.c_str(), 1, 0, 12, font,
                        false, 2, 0);
}

float CMapEngine::ScaleBarMetres() const
{
    return m_view.GetDisplayScale();
}

void CMapEngine::DrawTargetMarker()
{
    if (!IsTargetAtCenter())
        return;
    const CrossHair& look = kCrossHairs[m_targetKind];
    int w, h;
    ViewportSize(w, h);
    ScopedOverlayFrame frame(w, h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The place's name is written where the cross points: the arms keep
    // their length but start past the names drawn there.
    std::vector<LabelBox> names;
    for (const DrawnLabel& label : m_drawnLabels)
        names.insert(names.end(), label.boxes.begin(), label.boxes.end());
    const auto arms = TargetCrossArms(w / 2.0f, h / 2.0f, 30 - look.length, look.length, names);
    // Two passes: a 3-wide line in the look's colour, then a 1-wide translucent black line along
    // it.
    for (int pass = 0; pass < 2; ++pass) {
        glpixels::LineWidth(pass == 0 ? 3.0f : 1.0f);
        if (pass == 0)
            glColor4ubv(look.colour);
        else
            glColor4ub(0, 0, 0, 80);
        // Each arm runs along its direction (dx, dy) from distance from to distance to, around the
        // frame origin at the viewport centre.
        for (const CrossArm& arm : arms)
            if (arm.drawn)
                Line(arm.dx * arm.from, arm.dy * arm.from, arm.dx * arm.to, arm.dy * arm.to, 66);
    }
    glpixels::LineWidth(1);
    glDisable(GL_BLEND);
}
