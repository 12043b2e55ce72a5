// The contact base's companies and the address book's contacts over the map:
// one marker per located entry, of its precision level's colour (squares for
// companies, circles for contacts), and its name plate on request.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/OverlayFrame.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kFirstContactBitmap = 0; // "Ct0.bmp".."Ct7.bmp"
constexpr int kFirstBaseBitmap = 8;    // "B0.bmp".."B7.bmp"
constexpr int kLevelCount = 8;
// Companies and contacts share the plate's colour.
constexpr uint8_t kContactPlate[4] = {220, 245, 255, 255};

} // namespace

void CMapEngine::DrawContactBase(bool names, const MapDrawContext& ctx)
{
    if (m_contactMarkers && m_contactMarkers->IsShown())
        DrawSourceMarkers(*m_contactMarkers, m_contactGrid, kFirstBaseBitmap, names, ctx);
}

void CMapEngine::DrawAddressBookContacts(bool names, const MapDrawContext& ctx)
{
    if (m_bookMarkers && m_bookMarkers->IsShown())
        DrawSourceMarkers(*m_bookMarkers, m_bookGrid, kFirstContactBitmap, names, ctx);
}

const std::vector<int>& CMapEngine::MarkersToRead(const IMapMarkerSource& source, CMarkerGrid& grid)
{
    const int count = source.GetMarkerCount();
    grid.Update(source, count);
    const float* visible = m_view.VisibleBox();
    const float box[4] = {visible[0], visible[1], visible[2], visible[3]};
    return grid.ToRead(box, count);
}

void CMapEngine::DrawSourceMarkers(const IMapMarkerSource& source, CMarkerGrid& grid, int firstBitmap, bool names,
                                   const MapDrawContext& ctx)
{
    struct Placed {
        float px, py;
        const char* name;
    };
    std::vector<Placed> named;
    const OffsetPlacer placer = MapOffsetPlacer();
    for (const int i : MarkersToRead(source, grid)) {
        IMapMarkerSource::Marker m;
        if (!source.GetMarker(i, m) || m.level <= 1 || m.level >= kLevelCount || !IsInsideBox(m.x, m.y))
            continue;
        float px, py;
        placer.Place(m.x - ctx.centre[0], m.y - ctx.centre[1], px, py);
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        if (names)
            named.push_back({px, py, m.name});
        AddMarker(firstBitmap + m.level, px, py);
    }
    if (named.empty())
        return;
    // The plates over the markers.
    FlushMarkers();
    int w, h;
    ViewportSize(w, h);
    const auto frame = overlayframe::MarkerFrame(w, h);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    for (const Placed& p : named) {
        glPushMatrix();
        glTranslatef(p.px, p.py, 0);
        DrawNamePlate(p.name, 25, kContactPlate);
        glPopMatrix();
    }
    glDepthFunc(GL_LEQUAL);
}
