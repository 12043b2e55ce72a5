#pragma once
// The map renderer and its view state: the GL context of the view's window,
// the texture store and fonts, the loaded countries, layers and formats, the
// view (centre, scale, coordinate mode, datum, current format) with its
// conversions, the overlay data handed in by the view and the panels, and
// the paint.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mapengine/engine/MarkerGrid.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/labels/MapLabel.h"
#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/render/GLContext.h"
#include "mapengine/render/GLSpriteAtlas.h"
#include "mapengine/render/TextureStore.h"
#include "mapengine/view/MapView.h"

class CAddressBook;
class CAreaStatistics;
class CColourScale;
class CContactBase;
class CGLSpriteBatch;
class CGLSurface;
class CLabelPlacer;
class CMapCountry;
class CMapFormat;
enum class FormatLoadProblem;
class CMapLayer;
class IMapMarkerSource;
class IMapSearchResultSource;
class CSalesFolder;
class CTriangulationWorkers;
class ReperageResultSet;
class RoadSegment;
struct MapDrawContext;
struct RoutePoint;

class CMapEngine {
public:
    static constexpr int kMarkerBitmaps = 49;
    static constexpr int kFontCount = 4;

    CMapEngine();
    ~CMapEngine();
    CMapEngine(const CMapEngine&) = delete;
    CMapEngine& operator=(const CMapEngine&) = delete;

    // Lists.
    CMapLayer* FindOrCreateLayer(int id);
    CMapLayer* FindLayer(int id) const;
    // The format of id, loaded from path the first time; null (the reason in
    // *problem when given) when the sheet does not load.
    CMapFormat* FindOrLoadFormat(const char* path, int id, FormatLoadProblem* problem = nullptr);
    CMapFormat* FindFormat(int id) const;
    CMapCountry* FindOrLoadCountry(const char* folder, int index);
    CMapCountry* FindCountry(int index) const;
    CMapCountry* GetCurrentCountry() const;
    CMapCountry* SetCurrentCountry(int index);
    const CPointerList& GetLayers() const { return m_layers; }
    const CPointerList& GetCountries() const { return m_countries; }

    // Hit tests through the layer of that id; false without one.
    bool FindObjectAt(float x, float y, int layerId, int column, int& value,
                      CMapCountry*& country) const;
    bool FindLinesNear(float x, float y, int layerId, float& distance,
                       const RoadSegment*& segment, CMapCountry*& country) const;
    bool FindLabelledObjectAt(float x, float y, int layerId, int valueColumn, int nameColumn,
                              int& value, int& nameOffset, const char* names, int namesSize,
                              CMapCountry*& country, float& distance) const;

    // Context and drawing options.
    bool CreateContext(CGLSurface* window, int colourBits, int depthBits, int stencilBits,
                       bool primitivesOnly);
    void SetDrawingOptions(bool primitivesOnly, bool swapBuffers, bool pixelLimit,
                           int maxPixels);
    // Surfaces filled through the stencil only, never from their triangles
    // (the same pixels; the slower drawing, kept for comparison).
    void SetStencilSurfaces(bool on)
    {
        m_stencilSurfaces = on;
        ++m_frameStamp;
    }
    // Off: each road segment drawn whole where it comes, not by runs of one
    // look or colour (the same pixels; the tests compare both).
    void SetRoadRuns(bool on)
    {
        m_roadRuns = on;
        ++m_frameStamp;
    }
    // Returns once the areas met by earlier paints are triangulated, so the
    // next paint fills them from their triangles (tests and benchmarks).
    void WaitForSurfaceTriangles();
    void SetViewport(int x0, int y0, int x1, int y1);
    void GetViewportRect(int& x0, int& y0, int& x1, int& y1) const;
    void ReleaseContext();
    CGLContext& GetContext() { return m_context; }
    CTextureStore& GetTextureStore() { return m_textures; }

    // View.
    void SetView(int mode, const char* datum, float scale, float x, float y, int formatId);
    void SetScale(float scale) { m_view.SetScale(scale); }
    void SetCenter(float x, float y);
    void SetFormatId(int id)
    {
        m_formatId = id;
        ++m_frameStamp;
    }
    int GetFormatId() const { return m_formatId; }
    float GetScale() const { return m_view.GetScale(); }
    float GetAspect() const { return m_view.GetAspect(); }
    void ZoomIn(float factor);
    void ZoomOut(float factor);
    bool IsAtMinScale() const { return m_view.IsAtMinScale(); }
    bool IsAtMaxScale() const { return m_view.IsAtMaxScale(); }
    void UpdateView();
    bool PanBy(int dx, int dy);
    void BeginDrag(int x, int y) { m_view.BeginDrag(x, y); }
    bool DragTo(int x, int y);
    void EndDrag() { m_view.EndDrag(); }
    void ScreenToMap(float wx, float wy, float& x, float& y) const;
    void MapToScreen(float x, float y, float& wx, float& wy) const;
    const mapview::CMapView& GetView() const { return m_view; }
    const float* GetVisibleBox() const { return m_view.VisibleBox(); }
    void SetRestoreOnly(bool on) { m_restoreOnly = on; }
    bool IsRestoreOnly() const { return m_restoreOnly; }

    // The paint: a full render, or with the restore-only flag the last frame
    // again with the rubber band over it. dc is the paint's surface (null:
    // the context's own).
    void Paint(CGLSurface* dc = nullptr);
    bool IsPainting() const { return m_painting; }
    // The window's full paint in steps (the map's layers one at a time, then
    // the labels, the markers, the overlays with the frame's present): each
    // call draws steps until budget has passed, and the window's loop runs
    // between calls. The window shows the last whole frame meanwhile; a
    // restore-only paint puts it back on the front buffer and leaves the
    // frame under way in the back buffer. The frame keeps the view it began
    // with (the view may move meanwhile: the caller paints again); any other
    // change of what it draws begins it again at the next call, so that no
    // step reads what a change let go of. A window of one buffer: drawn at
    // once.
    enum class PaintProgress { Presented, UnderWay, Nothing };
    PaintProgress PaintSteps(CGLSurface* dc, std::chrono::steady_clock::duration budget);
    bool IsPaintUnderWay() const { return m_frame != nullptr; }
    // A frame under way that will be finished as it was begun: nothing but
    // the view changed since.
    bool IsFrameUnderWayCurrent() const;
    // Drops the frame under way (the shown frame stays).
    void AbandonPaint();
    // The labels the last full paint drew, with the window boxes they cover.
    const std::vector<DrawnLabel>& DrawnLabels() const { return m_drawnLabels; }

    // Overlay data, stored for the overlay drawing.
    void SetStatistics(const CAreaStatistics* statistics, const CColourScale* scale);
    void SetSearchResult(const ReperageResultSet* result, int colour);
    void SetAddressBook(const CAddressBook* book)
    {
        m_addressBook = book;
        ++m_frameStamp;
    }
    void SetContactBase(const CContactBase* base)
    {
        m_contactBase = base;
        ++m_frameStamp;
    }
    // The contact base's companies as markers (null: none drawn).
    void SetContactBaseMarkers(const IMapMarkerSource* markers)
    {
        m_contactMarkers = markers;
        ++m_frameStamp;
    }
    // The contact base's markers sorted into cells ahead of the paint (a
    // million take a tenth of a second, done away from the window's thread
    // by the caller): the next paint of the same markers reads this grid.
    void TakeContactGrid(CMarkerGrid grid)
    {
        m_contactGrid = std::move(grid);
        ++m_frameStamp;
    }
    // The directory edition names the companies of the contact base when the
    // current format names the clients ("<NOMCLIENT>").
    void SetContactBaseNamedWithClients(bool on)
    {
        m_contactBaseNamed = on;
        ++m_frameStamp;
    }
    // The address book's contacts as markers (null: none drawn).
    void SetAddressBookMarkers(const IMapMarkerSource* markers)
    {
        m_bookMarkers = markers;
        ++m_frameStamp;
    }
    void SetClients(const CPointerList* clients, const CSalesFolder* folder);
    // The sales clients and the search result as markers (null: none drawn;
    // MapSalesClients.cpp). The colour is the result disc's, 0x00BBGGRR.
    // Value discs are drawn only while the clients' values are sales totals.
    void SetClientMarkers(const IMapMarkerSource* markers, bool valueDiscs = false)
    {
        m_clientMarkers = markers;
        m_clientValueDiscs = valueDiscs;
        ++m_frameStamp;
    }
    void SetSearchMarkers(const IMapSearchResultSource* result, uint32_t colour)
    {
        m_searchMarkers = result;
        m_searchMarkerColour = colour;
        ++m_frameStamp;
    }
    void SetRadiusCircle(float x, float y, float radius);
    // The credit the map's data requires (Windows-1252), drawn in a corner of
    // every full paint; empty draws none.
    void SetCreditLine(const std::string& line)
    {
        m_creditLine = line;
        ++m_frameStamp;
    }
    void HideRadiusCircle()
    {
        m_radiusShown = 0;
        ++m_frameStamp;
    }
    void SetRoute(int routeIndex, int count, const float* points);
    void HighlightRouteLeg(int routeIndex, float x1, float y1, float x2, float y2);
    void ClearRoute();
    void SetRouteSteps(const RoutePoint* steps, int count);
    void ClearRouteSteps();
    void SetSelectionRect(int x1, int y1, int x2, int y2);
    void SetTargetMarker(float x, float y, int kind);
    bool IsTargetAtCenter() const;

    // Read by the overlay drawing and its tests.
    const float* GetRoute(int& count) const
    {
        count = m_routeCount;
        return m_route;
    }
    void GetHighlightedLeg(int& first, int& last, int& route) const
    {
        first = m_leg[0];
        last = m_leg[1];
        route = m_leg[2];
    }
    int GetSearchResultColour() const { return m_searchColour; }
    const ReperageResultSet* GetSearchResult() const { return m_searchResult; }
    bool IsRadiusCircleShown() const { return m_radiusShown != 0; }
    const int* GetSelectionRect() const { return m_selection; }
    bool HasFrameCopy() const { return !m_frameCopy.empty(); }
    // The frame the window shows, as the last full paint kept it (BGRA rows,
    // bottom row first, over the device viewport written to viewport), while
    // a paint would only put it back: null once a change waits for a full
    // paint, the viewport changed or no copy is kept. Read it with the
    // context current.
    const uint8_t* ShownFrame(int viewport[4]) const;
    // Frames presented by a copy: the back buffer still holds the frame
    // shown (no frame under way or dropped since).
    bool BackHoldsShownFrame() const { return m_backHoldsShown && !m_swapBuffers; }

    // The marker images of the texture folder, loaded once: textures in
    // slots (-1 when the store could not take them) and 16 x 16 RGBA
    // bitmaps (null when the file is missing or not such a bitmap).
    static constexpr int kMarkerSlots = 10;
    static constexpr int kStepMarkerSlot = 9; // "Etape.bmp"
    void LoadMarkers();
    bool AreMarkersLoaded() const { return m_markersLoaded != 0; }
    int GetMarkerSlot(int i) const { return i >= 0 && i < kMarkerSlots ? m_markerSlots[i] : -1; }
    const uint8_t* GetMarkerBitmap(int i) const
    {
        return i >= 0 && i < kMarkerBitmaps ? m_markers[i] : nullptr;
    }
    // Draws made by the marker passes of the last paint (a test's view of
    // the batching).
    int GetMarkerDrawCount() const { return m_markerDraws; }

    // The ground length of the scale bar's 100 pixels, in metres.
    float ScaleBarMetres() const;

    // The colour legend's number text.
    static void FormatValue(std::string& out, double value, bool wholeNumbers);

private:
    // The viewport the GL context uses, from GL once the context has been
    // current, else the stored rectangle.
    void CurrentViewport(int viewport[4]) const;
    // The same in the device pixels of the surface painted (the frame copy).
    void DeviceViewport(int viewport[4]) const;
    void ViewportSize(int& w, int& h) const;

    // A full frame and its steps (FramePaint.h).
    struct FramePaint;
    void PaintFull(CGLSurface* dc);
    bool BeginFrame(FramePaint& frame);
    void DrawLayerStep(FramePaint& frame, std::chrono::steady_clock::time_point until);
    void DrawLabelStep(FramePaint& frame);
    void DrawMarkerStep(FramePaint& frame);
    void PresentFrame(FramePaint& frame);
    // The frame's next step, drawn in the frame's own view; true once the
    // frame is presented. A layer's step draws its cells until the time
    // passed (at least one), the rest of the layer left to the next steps.
    bool DrawFrameStep(FramePaint& frame, std::chrono::steady_clock::time_point until);
    // What a presented frame leaves for the hover and the conversions.
    void FramePresented(FramePaint& frame);
    void PaintRestore(CGLSurface* dc);
    // The last whole frame put back on the front buffer, the state and the
    // back buffer of the frame under way left as they are.
    void RestoreBesideFrame();
    void CopyBackToFront();
    void KeepFrame();
    void PutKeptFrame();
    void DrawSelectionRect();

    // The overlays, in the paint's order.
    void DrawRoute();
    void DrawRadiusCircle();
    void DrawRouteSteps(const MapDrawContext& ctx);
    void DrawContactBase(bool names, const MapDrawContext& ctx); // MapContactBase.cpp
    void DrawAddressBookContacts(bool names, const MapDrawContext& ctx); // MapContactBase.cpp
    void DrawSearchResult();                                           // MapSalesClients.cpp
    void DrawClients(bool names, bool valueDiscs, const MapDrawContext& ctx);
    CMapCountry* DrawTitle();
    void DrawScaleBar();
    void DrawDegreeGrid();
    void DrawTargetMarker();
    void DrawStatisticOverlays(const MapDrawContext& ctx, CGLSurface* dc);
    void DrawCreditLine();
    void DrawColourLegend(int level, CGLSurface* dc);
    void DrawStatisticTitle(CGLSurface* dc);
    void DrawStatisticText(int level, CGLSurface* dc);
    // The window areas of the title, the scale bar and the credit line,
    // kept free of labels (MapOverlays.cpp).
    void ReserveOverlayAreas(CLabelPlacer& placer, const CMapFormat& format);
    // The credit line's area (MapCreditLine.cpp); false when none is drawn.
    bool CreditLineArea(float box[4]) const;
    // Their shared pieces.
    void LoadMapFrame() const;
    bool IsInsideBox(float x, float y) const;
    // Pixel offset from the viewport centre of a map offset from the view centre.
    void PlaceMapOffset(float dx, float dy, float& px, float& py) const;
    // The same for many offsets: the viewport read from GL once, not once a
    // marker.
    struct OffsetPlacer {
        const double* projection;
        const double* modelview;
        int w, h;
        void Place(float dx, float dy, float& px, float& py) const;
    };
    OffsetPlacer MapOffsetPlacer() const;
    void DrawNamePlate(const char* text, float below, const uint8_t plate[4]);
    // A marker of a source as the paint adds it: its bitmap and its pixel
    // offset from the viewport centre.
    struct MarkerSprite {
        float px, py;
        int bitmap;
        const char* name;
    };
    // The markers of source of a level from lowestLevel to 7 that this
    // paint draws, in their order: those of the grid's cells under the
    // view, from the places and levels the grid keeps when it knows them
    // (names not wanted), else read from the source; a long list is read
    // and placed on all cores.
    void PlaceMarkers(const IMapMarkerSource& source, CMarkerGrid& grid, int firstBitmap, bool names,
                      int lowestLevel, const float (&centre)[2], std::vector<std::vector<MarkerSprite>>& placed);
    // Items 0..count - 1 read (read(k, marker), false for none) and placed
    // in runs on all cores; those of a level from lowestLevel to 7 inside
    // visible kept, in their order.
    template <typename Read>
    static void PlaceInRuns(std::size_t count, const Read& read, int firstBitmap, int lowestLevel,
                            const OffsetPlacer& placer, const float (&centre)[2], const float* visible,
                            std::vector<std::vector<MarkerSprite>>& placed);
    // One source's markers from its bitmap series, name plates on request.
    void DrawSourceMarkers(const IMapMarkerSource& source, CMarkerGrid& grid, int firstBitmap, bool names,
                           const MapDrawContext& ctx);
    // The indexes of source's markers that this paint reads: those of the
    // grid's cells under the visible box, or every one.
    const std::vector<int>& MarkersToRead(const IMapMarkerSource& source, CMarkerGrid& grid);
    // The marker bitmaps as one texture, made in the current context on first
    // use (MapMarkerBatch.cpp).
    const GLSpriteAtlas& MarkerAtlas();
    // The marker passes' batch: begun before them, a marker bitmap added
    // centred on a pixel offset of the overlay frame, drawn (flushed) before
    // anything else is drawn over the markers, and at their end.
    void BeginMarkers();
    // For each marker bitmap, whether one under a later one at the same
    // corner changes no pixel where the batch is flushed.
    void RepeatsHidden(bool (&hidden)[kMarkerBitmaps]);
    void AddMarker(int bitmap, float px, float py);
    // AddMarker for each of markers, in their order.
    void AddMarkers(const std::vector<MarkerSprite>& markers);
    void FlushMarkers();
    void EndMarkers();
    void DrawDisc(float x, float y, float radius, float z) const;
    void DrawLegendRamp(int level, int w);
    bool PresentsWithBackBuffer() const;
    // What the paint draws is seen only once it is presented: a back buffer,
    // or no window at all.
    bool DrawsUnseen() const;
    void CreateFonts();

    CGLContext m_context;
    CGLContext* m_contextPtr = &m_context;
    CTextureStore m_textures;
    uint8_t m_markersLoaded = 0;
    int32_t m_markerSlots[10] = {};
    uint8_t* m_markers[kMarkerBitmaps] = {};
    GLSpriteAtlas m_markerAtlas;
    bool m_markerAtlasTried = false;
    std::unique_ptr<CGLSpriteBatch> m_markerBatch;
    float m_markerHalfViewport[2] = {};
    int m_markerDraws = 0;
    mapview::CMapView m_view;
    int32_t m_formatId = 0;
    mapview::ViewportRect m_viewportRect;
    const CAreaStatistics* m_statistics = nullptr;
    const CColourScale* m_colourScale = nullptr;
    const ReperageResultSet* m_searchResult = nullptr;
    int32_t m_searchColour = 0;
    const CAddressBook* m_addressBook = nullptr;
    const CContactBase* m_contactBase = nullptr;
    const IMapMarkerSource* m_contactMarkers = nullptr;
    bool m_contactBaseNamed = false;
    const IMapMarkerSource* m_bookMarkers = nullptr;
    const IMapMarkerSource* m_clientMarkers = nullptr;
    bool m_clientValueDiscs = false;
    // Each marker source's markers by cell, kept from paint to paint.
    CMarkerGrid m_contactGrid, m_bookGrid, m_clientGrid;
    CMarkerGrid m_searchGrid; // a result's markers, when its source keeps no grid
    const IMapSearchResultSource* m_searchMarkers = nullptr;
    uint32_t m_searchMarkerColour = 0;
    const CSalesFolder* m_salesFolder = nullptr;
    uint8_t m_radiusShown = 0;
    float m_radius[3] = {0, 0, 0};
    const float* m_route = nullptr;
    int32_t m_routeCount = 0;
    const RoutePoint* m_routeSteps = nullptr;
    int32_t m_routeStepCount = 0;
    int32_t m_leg[3] = {-1, -1, -1};
    const CPointerList* m_clients = nullptr;
    int32_t m_selection[4] = {0, 0, 0, 0};
    uint8_t m_restoreOnly = 0;
    float m_target[2] = {0, 0};
    int32_t m_targetKind = -1; // no target until one is set
    uint8_t m_swapBuffers = 1;
    bool m_stencilSurfaces = false;
    bool m_roadRuns = true;
    std::unique_ptr<CTriangulationWorkers> m_triangulation;
    uint8_t m_pixelLimit = 0;
    int32_t m_maxPixels = 1920000;
    CGLBitmapFont m_fonts[kFontCount];
    std::string m_creditLine;
    std::vector<DrawnLabel> m_drawnLabels;
    CPointerList m_layers;    // CMapLayer, owned
    CPointerList m_formats;   // CMapFormat, owned
    CPointerList m_countries; // CMapCountry, owned

    bool m_contextUsed = false; // made current at least once
    bool m_painting = false;
    // Changed by every change of what a frame draws but the view's.
    uint64_t m_frameStamp = 0;
    std::unique_ptr<FramePaint> m_frame; // the window's frame under way
    bool m_backHoldsShown = false;      // copied to the front as it stands
    // The last full frame, for restore-only paints where the window system
    // does not keep the back buffer across a swap.
    std::vector<uint8_t> m_frameCopy;
    int m_frameViewport[4] = {0, 0, 0, 0};
};
