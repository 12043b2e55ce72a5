// The contact base's companies and the address book's contacts over the map:
// one marker per located entry, of its precision level's colour (squares for
// companies, circles for contacts), and its name plate on request.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/OverlayFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kFirstContactBitmap = 0; // "Ct0.bmp".."Ct7.bmp"
constexpr int kFirstBaseBitmap = 8;    // "B0.bmp".."B7.bmp"
constexpr int kLevelCount = 8;
// The companies and contacts of a level below are not placed on the map.
constexpr int kLowestDrawnLevel = 2;
// Markers read from which a paint reads them on more than one core.
constexpr std::size_t kMarkersPerRun = 32768;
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

// A base of a whole city seen at once is a million markers: cut into
// consecutive runs, one a core, whose markers are then added run after run,
// in their order.
template <typename Read>
void CMapEngine::PlaceInRuns(std::size_t count, const Read& read, int firstBitmap, int lowestLevel,
                             const OffsetPlacer& placer, const float (&centre)[2], const float* visible,
                             std::vector<std::vector<MarkerSprite>>& placed)
{
    auto place = [&](std::size_t begin, std::size_t end, std::vector<MarkerSprite>& out) {
        out.clear();
        for (std::size_t k = begin; k < end; ++k) {
            IMapMarkerSource::Marker m;
            if (!read(k, m) || m.level < lowestLevel || m.level >= kLevelCount ||
                !(visible[0] <= m.x && m.x <= visible[2]) ||
                !(visible[1] <= m.y && m.y <= visible[3]))
                continue;
            float px, py;
            placer.Place(m.x - centre[0], m.y - centre[1], px, py);
            if (std::isfinite(px) && std::isfinite(py))
                out.push_back({px, py, firstBitmap + m.level, m.name});
        }
    };
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t runs = std::clamp<std::size_t>(count / kMarkersPerRun, 1, cores);
    placed.resize(runs);
    std::vector<std::thread> helpers;
    for (std::size_t r = 1; r < runs; ++r)
        helpers.emplace_back(place, count * r / runs, count * (r + 1) / runs, std::ref(placed[r]));
    place(0, count / runs, placed[0]);
    for (std::thread& t : helpers)
        t.join();
}

void CMapEngine::PlaceMarkers(const IMapMarkerSource& source, CMarkerGrid& grid, int firstBitmap, bool names,
                              int lowestLevel, const float (&centre)[2],
                              std::vector<std::vector<MarkerSprite>>& placed)
{
    const OffsetPlacer placer = MapOffsetPlacer();
    const float* visible = m_view.VisibleBox();
    const int count = source.GetMarkerCount();
    grid.Update(source, count);
    const float box[4] = {visible[0], visible[1], visible[2], visible[3]};
    if (grid.KnowsLooks() && !names) {
        // The places and levels the grid keeps: no record is read. A marker
        // under a later one of its level at its very place is left out when
        // the batch would leave it out (companies at one address: most of
        // a city's base).
        bool hidden[kMarkerBitmaps];
        RepeatsHidden(hidden);
        // When every drawn level's twins are left out, only the markers the
        // grid keeps as drawn are walked.
        bool twinsHidden = true;
        for (int level = lowestLevel; level < kLevelCount; ++level) {
            const int bitmap = firstBitmap + level;
            twinsHidden = twinsHidden && (bitmap < 0 || bitmap >= kMarkerBitmaps || hidden[bitmap] ||
                                          !GetMarkerBitmap(bitmap));
        }
        const std::vector<uint32_t>& under = grid.EntriesUnder(box, twinsHidden);
        const std::vector<CMarkerGrid::Entry>& entries = grid.Entries();
        auto read = [&](std::size_t k, IMapMarkerSource::Marker& m) {
            const CMarkerGrid::Entry& e = entries[under[k]];
            const int bitmap = firstBitmap + e.level;
            if (e.twin && bitmap >= 0 && bitmap < kMarkerBitmaps && hidden[bitmap])
                return false;
            m.x = e.x;
            m.y = e.y;
            m.level = e.level;
            m.name = nullptr;
            return e.level >= 0;
        };
        PlaceInRuns(under.size(), read, firstBitmap, lowestLevel, placer, centre, visible, placed);
        return;
    }
    const std::vector<int>& indexes = grid.ToRead(box, count);
    auto read = [&](std::size_t k, IMapMarkerSource::Marker& m) { return source.GetMarker(indexes[k], m); };
    PlaceInRuns(indexes.size(), read, firstBitmap, lowestLevel, placer, centre, visible, placed);
}

void CMapEngine::DrawSourceMarkers(const IMapMarkerSource& source, CMarkerGrid& grid, int firstBitmap, bool names,
                                   const MapDrawContext& ctx)
{
    struct Placed {
        float px, py;
        const char* name;
    };
    std::vector<Placed> named;
    // Kept from one paint to the next with their room (paints are made on
    // one thread).
    thread_local std::vector<std::vector<MarkerSprite>> placed;
    PlaceMarkers(source, grid, firstBitmap, names, kLowestDrawnLevel, ctx.centre, placed);
    for (const std::vector<MarkerSprite>& run : placed) {
        if (names)
            for (const MarkerSprite& m : run)
                named.push_back({m.px, m.py, m.name});
        AddMarkers(run);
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
