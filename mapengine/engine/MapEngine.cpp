/*
 * Keeps owned lists of layers, countries and formats, each made on first request by id or index,
 * and opens every layer for every country whichever of the two is loaded first. Each setter that
 * changes what a frame draws, apart from the view, bumps m_frameStamp so that a frame under way
 * begins again. Viewport queries read GL's rectangle once the context has been current, else the
 * stored rectangle, and view changes pass the viewport's size on to the view. Overlay setters keep
 * only the pointers they are given; the engine deletes none of them.
 */
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/FramePaint.h"
#include "mapengine/engine/TriangulationWorkers.h"
#include "mapengine/render/GLPixelRatio.h"
#include "mapengine/render/GLSpriteBatch.h"

#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/style/MapFormat.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// Deletes each element as T, then empties the list so it keeps no dangling pointers; the cursor
// turns null past the last node, which ends the loop.
template <class T>
void DeleteAll(CPointerList& list)
{
    PointerListNode* cursor = nullptr;
    for (void* p = list.GetFirst(cursor); cursor; p = list.GetNext(cursor))
        delete static_cast<T*>(p);
    list.RemoveAll();
}

// Route points match within this many map units.
constexpr float kRouteTolerance = 0.000018f;

} // namespace

CMapEngine::CMapEngine() = default;

void CMapEngine::WaitForSurfaceTriangles()
{
    // Nothing to wait for when no triangulation workers were ever made.
    if (m_triangulation)
        m_triangulation->WaitIdle();
}

CMapEngine::~CMapEngine()
{
    // Marker bitmaps are byte arrays from new[]; slots that stayed null are harmless to delete[].
    for (uint8_t*& m : m_markers) {
        delete[] m;
        m = nullptr;
    }
    DeleteAll<CMapLayer>(m_layers);
    DeleteAll<CMapCountry>(m_countries);
    // Only forgets the route pointers; the route's points are not owned.
    ClearRoute();
    // The fonts, the formats' style fonts and the textures free their GL
    // names in the current context: it must be this engine's, not that of
    // another engine, whose lists of the same names would go.
    if (m_contextUsed && m_context.MakeCurrent()) {
        DeleteAll<CMapFormat>(m_formats);
        for (int i = kFontCount - 1; i >= 0; --i)
            m_fonts[i].Free();
        m_textures.Destroy();
        m_markerAtlas.Delete();
    }
    // When the context was made current the list is already empty here, so this deletes only
    // formats left when it could not be.
    DeleteAll<CMapFormat>(m_formats);
    m_context.Release();
}

CMapLayer* CMapEngine::FindOrCreateLayer(int id)
{
    // The stamp moves even when the layer already exists.
    ++m_frameStamp;
    if (CMapLayer* layer = FindLayer(id))
        return layer;
    auto* layer = new CMapLayer(id);
    PointerListNode* cursor = nullptr;
    // A new layer is opened for each country loaded so far; FindOrLoadCountry does the reverse for
    // a new country, so each layer-country pair is opened once.
    for (void* p = m_countries.GetFirst(cursor); cursor; p = m_countries.GetNext(cursor))
        layer->OpenForCountry(static_cast<CMapCountry*>(p));
    m_layers.AddTail(layer);
    return layer;
}

CMapLayer* CMapEngine::FindLayer(int id) const
{
    return FindInList<CMapLayer>(m_layers, [id](const CMapLayer& l) { return l.GetId() == id; });
}

CMapFormat* CMapEngine::FindOrLoadFormat(const char* path, int id, FormatLoadProblem* problem)
{
    ++m_frameStamp;
    // Set before the lookup: a format already loaded is returned even for a null path, with
    // *problem then Unreadable.
    if (problem)
        *problem = path ? FormatLoadProblem::NoProblem : FormatLoadProblem::Unreadable;
    if (CMapFormat* format = FindFormat(id))
        return format;
    // The unique_ptr frees the format when Load fails; release hands it to the list only after
    // AddTail.
    auto format = std::make_unique<CMapFormat>();
    if (!path || !format->Load(path, problem))
        return nullptr;
    format->formatId = id;
    m_formats.AddTail(format.get());
    return format.release();
}

CMapFormat* CMapEngine::FindFormat(int id) const
{
    return FindInList<CMapFormat>(m_formats, [id](const CMapFormat& f) { return f.formatId == id; });
}

CMapCountry* CMapEngine::FindOrLoadCountry(const char* folder, int index)
{
    ++m_frameStamp;
    if (CMapCountry* country = FindCountry(index))
        return country;
    auto* country = new CMapCountry;
    country->Open(folder ? folder : "", index);
    m_countries.AddTail(country);
    PointerListNode* cursor = nullptr;
    // Opens every existing layer for the new country.
    for (void* p = m_layers.GetFirst(cursor); cursor; p = m_layers.GetNext(cursor))
        static_cast<CMapLayer*>(p)->OpenForCountry(country);
    return country;
}

CMapCountry* CMapEngine::FindCountry(int index) const
{
    return FindInList<CMapCountry>(m_countries,
                               [index](const CMapCountry& c) { return c.GetIndex() == index; });
}

CMapCountry* CMapEngine::GetCurrentCountry() const
{
    return FindInList<CMapCountry>(m_countries, [](const CMapCountry& c) { return c.IsCurrent(); });
}

CMapCountry* CMapEngine::SetCurrentCountry(int index)
{
    ++m_frameStamp;
    PointerListNode* cursor = nullptr;
    for (void* p = m_countries.GetFirst(cursor); cursor; p = m_countries.GetNext(cursor)) {
        auto* c = static_cast<CMapCountry*>(p);
        // Marks only the matching index current and clears all others, so an unknown index leaves
        // none current and null is returned.
        c->SetCurrent(c->GetIndex() == index);
    }
    return GetCurrentCountry();
}

bool CMapEngine::FindObjectAt(float x, float y, int layerId, int column, int& value,
                              CMapCountry*& country) const
{
    const CMapLayer* layer = FindLayer(layerId);
    return layer && layer->HitShape(x, y, column, value, country);
}

bool CMapEngine::FindLinesNear(float x, float y, int layerId, float& distance,
                               const RoadSegment*& segment, CMapCountry*& country) const
{
    const CMapLayer* layer = FindLayer(layerId);
    return layer && layer->NearestRoad(x, y, segment, country, distance);
}

bool CMapEngine::FindLabelledObjectAt(float x, float y, int layerId, int valueColumn,
                                      int nameColumn, int& value, int& nameOffset,
                                      const char* names, int namesSize, CMapCountry*& country,
                                      float& distance) const
{
    // Null names fail before any layer is looked up.
    if (!names)
        return false;
    const CMapLayer* layer = FindLayer(layerId);
    return layer && layer->HitLabelledObject(x, y, valueColumn, nameColumn, value, nameOffset,
                                             names, namesSize, country, distance);
}

bool CMapEngine::CreateContext(CGLSurface* window, int colourBits, int depthBits,
                               int stencilBits, bool primitivesOnly)
{
    const bool ok = m_context.Create(window, colourBits, depthBits, stencilBits, true, true, false);
    // Applied whether or not Create succeeded; the caller gets Create's result.
    m_context.SetPrimitivesOnly(primitivesOnly);
    return ok;
}

void CMapEngine::SetDrawingOptions(bool primitivesOnly, bool swapBuffers, bool pixelLimit,
                                   int maxPixels)
{
    ++m_frameStamp;
    m_swapBuffers = swapBuffers ? 1 : 0;
    m_pixelLimit = pixelLimit ? 1 : 0;
    m_maxPixels = maxPixels;
    m_context.SetPrimitivesOnly(primitivesOnly);
}

void CMapEngine::SetViewport(int x0, int y0, int x1, int y1)
{
    ++m_frameStamp;
    mapview::ViewportRect r{x0, y0, x1, y1};
    // The pixel limit may shrink the rectangle before GL receives it.
    if (m_pixelLimit)
        mapview::LimitViewportArea(r, m_maxPixels);
    m_context.SetViewportRect(r.x0, r.y0, r.x1, r.y1);
    // An inverted rectangle is stored as the default one.
    if (r.x1 < r.x0 || r.y1 < r.y0)
        r = mapview::ViewportRect{};
    m_viewportRect = r;
}

void CMapEngine::CurrentViewport(int v[4]) const
{
    if (m_contextUsed && m_context.HasDeviceContext()) {
        int x0, y0, x1, y1;
        m_context.GetViewportRect(x0, y0, x1, y1);
        v[0] = x0;
        v[1] = y0;
        // GL's rectangle is inclusive: x0 0 and x1 799 give a width of 800.
        v[2] = x1 - x0 + 1;
        v[3] = y1 - y0 + 1;
        return;
    }
    v[0] = m_viewportRect.x0;
    v[1] = m_viewportRect.y0;
    v[2] = m_viewportRect.Width();
    v[3] = m_viewportRect.Height();
}

void CMapEngine::DeviceViewport(int v[4]) const
{
    CurrentViewport(v);
    // Origin and size are both scaled: with ratio 2 an 800 pixel width becomes 1600.
    const int r = glpixels::Ratio();
    for (int i = 0; i < 4; ++i)
        v[i] *= r;
}

void CMapEngine::ViewportSize(int& w, int& h) const
{
    int v[4];
    CurrentViewport(v);
    w = v[2];
    h = v[3];
}

void CMapEngine::GetViewportRect(int& x0, int& y0, int& x1, int& y1) const
{
    int v[4];
    CurrentViewport(v);
    x0 = v[0];
    y0 = v[1];
    // Back to inclusive corners: origin 0 and width 800 give x1 799.
    x1 = v[0] + v[2] - 1;
    y1 = v[1] + v[3] - 1;
}

void CMapEngine::ReleaseContext()
{
    // The frame under way is dropped first, since its steps draw in this context.
    AbandonPaint();
    m_context.Release();
    m_markerAtlas.Forget();
    // Cleared so the atlas is made again in the next context; with m_contextUsed false, viewport
    // queries fall back to the stored rectangle.
    m_markerAtlasTried = false;
    m_contextUsed = false;
}

void CMapEngine::SetView(int mode, const char* datum, float scale, float x, float y, int formatId)
{
    ++m_frameStamp;
    m_view.Set(mode, datum, scale, x, y);
    m_formatId = formatId;
    UpdateView();
}

void CMapEngine::SetCenter(float x, float y)
{
    // No stamp change: view moves do not restart a frame under way.
    m_view.SetCenter(x, y);
    UpdateView();
}

void CMapEngine::ZoomIn(float factor)
{
    // Divides the scale value: factor 2 turns 1.0 into 0.5; factor must not be zero.
    m_view.SetScale(GetScale() / factor);
    UpdateView();
}

void CMapEngine::ZoomOut(float factor)
{
    m_view.SetScale(GetScale() * factor);
    UpdateView();
}

void CMapEngine::UpdateView()
{
    int w, h;
    ViewportSize(w, h);
    m_view.Update(w, h);
}

bool CMapEngine::PanBy(int dx, int dy)
{
    int w, h;
    ViewportSize(w, h);
    return m_view.PanBy(dx, dy, w, h);
}

bool CMapEngine::DragTo(int x, int y)
{
    int w, h;
    ViewportSize(w, h);
    return m_view.DragTo(x, y, w, h);
}

void CMapEngine::ScreenToMap(float wx, float wy, float& x, float& y) const
{
    int v[4];
    CurrentViewport(v);
    m_view.ScreenToMap(wx, wy, v, x, y);
}

void CMapEngine::MapToScreen(float x, float y, float& wx, float& wy) const
{
    mapview::ViewportRect r;
    GetViewportRect(r.x0, r.y0, r.x1, r.y1);
    // Unlike ScreenToMap, the view takes inclusive corners here rather than origin and size.
    m_view.MapToScreen(x, y, r, wx, wy);
}

void CMapEngine::SetStatistics(const CAreaStatistics* statistics, const CColourScale* scale)
{
    ++m_frameStamp;
    m_statistics = statistics;
    m_colourScale = scale;
}

void CMapEngine::SetSearchResult(const ReperageResultSet* result, int colour)
{
    ++m_frameStamp;
    m_searchResult = result;
    // Clearing the result keeps the last colour.
    if (result)
        m_searchColour = colour;
}

void CMapEngine::SetClients(const CPointerList* clients, const CSalesFolder* folder)
{
    ++m_frameStamp;
    m_clients = clients;
    m_salesFolder = folder;
}

void CMapEngine::SetRadiusCircle(float x, float y, float radius)
{
    ++m_frameStamp;
    m_radiusShown = 1;
    m_radius[0] = x;
    m_radius[1] = y;
    m_radius[2] = radius;
}

void CMapEngine::SetRoute(int routeIndex, int count, const float* points)
{
    ++m_frameStamp;
    // Only route 0 is kept (count points of two floats each); any other index only clears the
    // highlighted leg.
    if (routeIndex == 0) {
        m_route = points;
        m_routeCount = count;
    }
    m_leg[0] = m_leg[1] = m_leg[2] = -1;
}

void CMapEngine::HighlightRouteLeg(int routeIndex, float x1, float y1, float x2, float y2)
{
    ++m_frameStamp;
    // Reset first, so a point that matches no vertex leaves no leg highlighted.
    m_leg[0] = m_leg[1] = m_leg[2] = -1;
    if (routeIndex != 0 || !m_route)
        return;
    auto matches = [this](int i, float x, float y) {
        return std::fabs(m_route[2 * i] - x) < kRouteTolerance &&
               std::fabs(m_route[2 * i + 1] - y) < kRouteTolerance;
    };
    // The second point is looked for from the first one's vertex on: two
    // road-book lines at the same junction give an empty stretch there
    // rather than no highlight at all.
    for (int i = 0; i < m_routeCount; ++i) {
        // First phase: look for the first point; once found, the same vertex is also tested
        // against the second.
        if (m_leg[0] < 0) {
            if (!matches(i, x1, y1))
                continue;
            m_leg[0] = i;
        }
        // With vertices A, B, C, the first point at B and the second at C, i 1 sets m_leg[0] to 1
        // and i 2 gives the leg 1, 2, 0. If the second point never follows, m_leg[0] stays set
        // while m_leg[1] and m_leg[2] stay -1.
        if (matches(i, x2, y2)) {
            m_leg[1] = i;
            m_leg[2] = routeIndex;
            return;
        }
    }
}

void CMapEngine::ClearRoute()
{
    ++m_frameStamp;
    m_route = nullptr;
    m_routeCount = 0;
    m_leg[0] = m_leg[1] = m_leg[2] = -1;
}

void CMapEngine::SetRouteSteps(const RoutePoint* steps, int count)
{
    ++m_frameStamp;
    m_routeSteps = steps;
    m_routeStepCount = count;
}

void CMapEngine::ClearRouteSteps()
{
    ++m_frameStamp;
    m_routeSteps = nullptr;
    m_routeStepCount = 0;
}

void CMapEngine::SetSelectionRect(int x1, int y1, int x2, int y2)
{
    // No stamp change, so moving the rubber band does not restart a frame under way.
    m_selection[0] = x1;
    m_selection[1] = y1;
    m_selection[2] = x2;
    m_selection[3] = y2;
}

void CMapEngine::SetTargetMarker(float x, float y, int kind)
{
    ++m_frameStamp;
    m_target[0] = x;
    m_target[1] = y;
    m_targetKind = kind;
}

bool CMapEngine::IsTargetAtCenter() const
{
    // Exact float equality with the view centre, and only kinds 0 to 2; the default -1 never
    // counts.
    return m_target[0] == m_view.CenterX() && m_target[1] == m_view.CenterY() &&
           m_targetKind >= 0 && m_targetKind <= 2;
}
