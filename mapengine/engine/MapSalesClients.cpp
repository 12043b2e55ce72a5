// The sales clients over the map (value discs, name plates, a marker of
// their precision level) and the Repérage result (its shaded disc, the
// markers of its entries and its centre).
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/MarkerGrid.h"
#include "mapengine/engine/OverlayFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kValueDiscDepth = 50.3f;
constexpr float kResultDiscDepth = 45.0f;
constexpr int kFirstClientBitmap = 32; // "Geo0.bmp".."Geo7.bmp"
constexpr int kLevelCount = 8;
constexpr uint8_t kClientPlate[4] = {240, 255, 240, 255};

struct PlacedMarker {
    float px, py;
    IMapMarkerSource::Marker marker;
};

// A client's level below town is shown as town: its place is the town's.
int ClientMarkerLevel(int level)
{
    return std::clamp(std::max(level, 4), 0, kLevelCount - 1);
}

// A value disc's triangles, inside the caller's glBegin(GL_TRIANGLES).
void ValueDiscTriangles(float px, float py, double value, double largest)
{
    const float r = 60.0f * static_cast<float>(std::sqrt(std::fabs(value) / largest));
    if (value >= 0)
        glColor4ub(0, 0, 255, 128);
    else
        glColor4ub(255, 0, 0, 128);
    constexpr float kStep = 0.31415927f; // a tenth of a half turn
    for (int i = 0; i < 20; ++i) {
        glVertex3f(px, py, kValueDiscDepth);
        glVertex3f(px + r * std::cos(i * kStep), py + r * std::sin(i * kStep), kValueDiscDepth);
        glVertex3f(px + r * std::cos((i + 1) * kStep), py + r * std::sin((i + 1) * kStep), kValueDiscDepth);
    }
}

} // namespace

void CMapEngine::DrawClients(bool names, bool valueDiscs, const MapDrawContext& ctx)
{
    const IMapMarkerSource* source = m_clientMarkers;
    if (!source || !source->IsShown())
        return;
    std::vector<PlacedMarker> placed;
    const OffsetPlacer placer = MapOffsetPlacer();
    double largest = 0;
    const std::vector<int>& toRead = MarkersToRead(*source, m_clientGrid);
    placed.reserve(toRead.size());
    for (const int i : toRead) {
        IMapMarkerSource::Marker m;
        if (!source->GetMarker(i, m) || (m.x == 0 && m.y == 0) || !IsInsideBox(m.x, m.y))
            continue;
        float px, py;
        placer.Place(m.x - ctx.centre[0], m.y - ctx.centre[1], px, py);
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        largest = std::max(largest, std::fabs(m.value));
        placed.push_back({px, py, m});
    }
    const bool discs = valueDiscs && largest > 0 && std::isfinite(largest);
    if (discs || names) {
        // The value discs and name plates go under the clients' markers and
        // over those drawn before.
        FlushMarkers();
        int w, h;
        ViewportSize(w, h);
        overlayframe::ScopedOverlayFrame frame(w, h);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (discs) {
            glBegin(GL_TRIANGLES);
            for (const PlacedMarker& p : placed)
                ValueDiscTriangles(p.px, p.py, p.marker.value, largest);
            glEnd();
        }
        glDepthFunc(GL_LESS);
        for (size_t i = 0; names && i < placed.size(); ++i) {
            glPushMatrix();
            glTranslatef(placed[i].px, placed[i].py, 0);
            DrawNamePlate(placed[i].marker.name, 24, kClientPlate);
            glPopMatrix();
        }
        glDisable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
    }
    for (const PlacedMarker& p : placed)
        AddMarker(kFirstClientBitmap + ClientMarkerLevel(p.marker.level), p.px, p.py);
}

void CMapEngine::DrawSearchResult()
{
    const IMapSearchResultSource* source = m_searchMarkers;
    IMapSearchResultSource::Disc disc;
    if (!source || !source->IsShown() || !source->GetDisc(disc) || !(disc.radius > 0))
        return;
    FlushMarkers(); // the disc goes over the markers before it

    // The disc: the set's colour, clear at the centre, faint at the rim.
    const float rx = disc.radius / GetScale() / m_view.PixelsPerUnitX();
    const float ry = disc.radius / GetScale() / m_view.PixelsPerUnitY();
    if (std::isfinite(rx) && std::isfinite(ry)) {
        LoadMapFrame();
        const uint8_t r = m_searchMarkerColour & 0xFF, g = (m_searchMarkerColour >> 8) & 0xFF,
                      b = (m_searchMarkerColour >> 16) & 0xFF;
        const float x = disc.x - m_view.CenterX(), y = disc.y - m_view.CenterY();
        glShadeModel(GL_SMOOTH);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        constexpr float kStep = 0.09817477f; // a 32nd of a half turn
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 64; ++k) {
            glColor4ub(r, g, b, 0);
            glVertex3f(x, y, kResultDiscDepth);
            glColor4ub(r, g, b, 50);
            glVertex3f(x + rx * std::cos(k * kStep), y + ry * std::sin(k * kStep), kResultDiscDepth);
            glVertex3f(x + rx * std::cos((k + 1) * kStep), y + ry * std::sin((k + 1) * kStep), kResultDiscDepth);
        }
        glEnd();
        glShadeModel(GL_FLAT);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    // The result's grid (sorted on the search's thread) gives the markers
    // under the view: a million results seen at once are the drawn ones of
    // their places, placed on all cores, then added in their order. Kept
    // from one paint to the next with their room.
    const float cx = m_view.CenterX(), cy = m_view.CenterY();
    const float centre[2] = {cx, cy};
    thread_local std::vector<std::vector<MarkerSprite>> placed;
    CMarkerGrid* sorted = source->SortedMarkers();
    PlaceMarkers(*source, sorted ? *sorted : m_searchGrid, disc.firstBitmap, false, 0, centre, placed);
    for (const std::vector<MarkerSprite>& run : placed)
        AddMarkers(run);
    float px, py;
    PlaceMapOffset(disc.x - cx, disc.y - cy, px, py);
    if (std::isfinite(px) && std::isfinite(py))
        AddMarker(disc.centreBitmap, px, py);
}
