#pragma once
// The map view: the single view of the document. It owns the map engine,
// which draws into the view's window through OpenGL, turns the mouse, the
// keyboard commands, the scroll bars and the toolbar lists into changes of
// the engine's view, and asks the engine for a full render whenever the
// picture must change. The rest of the program hands it what the map must
// show through its setters.
#include <functional>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/docview.h>
#include <wx/modalhook.h>
#include <wx/scrolbar.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "mapengine/engine/MapEngine.h"
#include "platform/wx/input/ReleaseInWindow.h"
#include "shell/framecore/MapFormatSource.h"
#include "shell/viewcore/RouteStep.h"
#include "shell/view/MapTooltipDialog.h"
#include "shell/view/ViewPrinting.h"
#include "shell/viewcore/hover/AddressBookMarkers.h"
#include "shell/viewcore/hover/ContactBaseMarkers.h"
#include "shell/viewcore/hover/ReperageMarkers.h"
#include "shell/viewcore/hover/SalesClientMarkers.h"
#include "shell/viewcore/hover/HoverNames.h"
#include "shell/viewcore/hover/HoverPass.h"

class CAreaStatistics;
class CColourScale;
class CGeocoder;
class CWorkProgress;
class ILocatingUi;
class COwnerDrawMenu;
class COwnerDrawPopup;
struct SalesClientRecord;
struct StatisticsAroundPointState;
class CWxGLSurface;
class IViewHost;
class CTibravelView;
class wxGLCanvas;

// The view's window: the GL canvas of the engine's context with a
// horizontal and a vertical scroll bar (0..100, resting at 50) beside it.
// The bars are controls of their own: GTK's overlay scroll bars would hide
// under the GL window.
class CMapWindow : public wxWindow {
public:
    CMapWindow(wxWindow* parent, CTibravelView* view);

    // The canvas fills the window less the bars.
    void SetCanvas(wxWindow* canvas);
    wxScrollBar* ScrollBar(int orientation) const { return orientation == wxHORIZONTAL ? m_bars[0] : m_bars[1]; }

    // The view has closed: the bars no longer reach it.
    void ForgetView() { m_view = nullptr; }

    // Paints of the map (full or restore-only) since the window was made.
    int PaintCount() const { return m_paints; }
    void CountPaint() { ++m_paints; }

private:
    void PlaceChildren();
    void OnSize(wxSizeEvent& e);
    void OnScroll(wxScrollEvent& e);

    CTibravelView* m_view;
    wxScrollBar* m_bars[2] = {nullptr, nullptr};
    wxWindow* m_canvas = nullptr;
    int m_paints = 0;
};

class CTibravelView : public wxView, public IMapFormatSource {
public:
    CTibravelView();
    ~CTibravelView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    // Wires the address database to the engine if that is still to be done:
    // it is left until after the first frame, or until something needs it.
    void EnsureAddressDatabase();

    // Setters for the rest of the program. None takes ownership.
    void SetFormat(int id);
    void CenterOn(float x, float y);
    // The scale at which 100 pixels measure value metres on the ground.
    void ZoomToWidth(float value);
    void SetTargetMarker(float x, float y, int kind);
    void SetStatisticsLayer(const CAreaStatistics* statistic, const CColourScale* appearance);
    // The set's checked entries, its disc and its centre on the map, and its
    // entries in the hover bubble (ViewSalesFolder.cpp).
    void ShowReperageResult(const ReperageResultSet* set, bool zoom, int colour);
    // The markers of a set a search found sorted into the map's grid, on the
    // search's thread, for the set's showing once it is published.
    void SortReperageMarkers(const ReperageResultSet& found) { m_reperageMarkers.SortFound(found); }
    const ReperageResultSet* ShownReperageResult() const { return m_reperage; }
    void SetOutlookContacts(const CAddressBook* book, bool redraw);
    void SetContactBase(const CContactBase* base, bool redraw);
    // SetContactBase with the map redrawn, the base's companies first sorted
    // into the map's cells on another thread while ui keeps the window
    // answering: a million of them take a tenth of a second to sort.
    void HandContactBase(const CContactBase* base, ILocatingUi& ui);
    void SetClientSelection(const CPointerList* clients, const CSalesFolder* folder, bool redraw);
    // The open sales folder (null when closed): its clients on the map and in
    // the bubble until a page registers a selection of them.
    void SetSalesFolder(const CSalesFolder* folder, bool redraw);
    void SetRoute(int routeIndex, int count, const float* points);
    void ClearRoute();
    void SetRouteSteps(const RoutePoint* steps, int count);
    void ClearRouteSteps();
    // Re-reads the drawing settings and renders the map again.
    void InitRenderer();
    void SetToolCursor(int tool);
    // Clears the restore-only flag, paints and sets the flag again; while
    // renders are held, once when the last hold ends. The paint is drawn in
    // parts with the window's loop between them (the window's input and the
    // desktop's pings handled first); a request while a frame is under way
    // lets it end, then draws the map as it stands by then.
    void RequestFullRender();
    // The same drawn whole now, for a caller that reads the frame at once.
    void RenderAtOnce();
    // How long a part of a full frame draws before the window's loop runs.
    void SetPaintPart(std::chrono::milliseconds part) { m_paintPart = part; }
    // A full frame is under way, or another waits for it.
    bool IsFrameUnderWay() const { return m_engine.IsPaintUnderWay() || m_renderAgain; }
    // A source handed on changes the markers, the statistic and the
    // selection one after another, each asking for the map: held, they
    // draw it once. Holds nest.
    void HoldRenders() { ++m_rendersHeld; }
    void ReleaseRenders();
    // The hold ends once the events queued meanwhile are handled (the
    // desktop's pings among them): a command that has long work of its own
    // besides the map leaves the map's render to a turn of its own.
    void ReleaseRendersLater();
    // Full renders drawn on request since the view was made.
    int FullRenderCount() const { return m_fullRenders; }

    // The scale shown to the user: the ground length of 100 pixels, in metres,
    // the same as the scale bar's.
    float MapWidthMetres() const;

    // The commands of the view; false for a command it does not handle.
    bool RunCommand(int commandId);
    // A scale list entry chosen: index 0 (the width shown) does nothing.
    void OnScaleChosen(int index, const std::string& text);
    // A scroll bar event; position is where a thumb drag has moved to.
    void OnScrollBar(int orientation, wxEventType type, int position);

    // IMapFormatSource: the engine's formats.
    int GetFormatCount() const override;
    CMapFormat* FindFormat(int id) const override { return m_engine.FindFormat(id); }
    int GetFormatId() const override { return m_engine.GetFormatId(); }

    CMapEngine& Engine() { return m_engine; }
    CMapWindow* Window() const { return m_window; }
    wxGLCanvas* GLCanvas() const;
    bool IsBandActive() const { return m_bandActive; }
    // The engine's viewport at the last paint, in window coordinates (top-down).
    const int* MapRect() const { return m_mapRect; }

    // Hover bubble (ViewHover.cpp).
    void UpdateHover(int x, int y);
    void HideBubble();
    void OnHoverTimer();
    void OnPointerLeavesMap(wxMouseEvent& e);
    CMapTooltipDialog* Bubble() const { return m_bubble; }
    // The last hover pass: its lines, the kinds found and the objects hit.
    const HoverResult& LastHover() const { return m_hover; }

    // Context menu. Until their pages exist, the Repérage, contact and route
    // pages take the menu's points through these hooks.
    using ReperageHook = std::function<void(float x, float y)>;
    using ContactHook = std::function<void()>;
    using RouteStepHook = std::function<void(const RoadSegment& segment, const RouteStepPlacement& step)>;
    void SetReperageHook(ReperageHook hook) { m_reperageHook = std::move(hook); }
    // "Repérage autour de ce client": the client under the right-clicked point.
    using ReperageClientHook = std::function<void(const SalesClientRecord* client)>;
    void SetReperageClientHook(ReperageClientHook hook) { m_reperageClientHook = std::move(hook); }
    void SetContactHook(ContactHook hook) { m_contactHook = std::move(hook); }
    void SetRouteStepHook(RouteStepHook hook) { m_routeStepHook = std::move(hook); }
    // The statistics around a point (command 32844, the hovered value) and
    // the statistics export (command 32840, with the shown map's level).
    using StatisticsPointHook = std::function<void(float x, float y)>;
    using StatisticsValueHook = std::function<void(double value)>;
    using StatisticsExportHook = std::function<void(int level)>;
    void SetStatisticsHooks(StatisticsPointHook around, StatisticsValueHook hover, StatisticsExportHook exporter)
    {
        m_statsAroundHook = std::move(around);
        m_statsHoverHook = std::move(hover);
        m_statsExportHook = std::move(exporter);
    }
    // Mail to the client under the right-clicked point (32830) or to the
    // clients around it (32832).
    using ClientMailHook = std::function<void(const SalesClientRecord* client, bool around)>;
    void SetClientMailHook(ClientMailHook hook) { m_clientMailHook = std::move(hook); }
    // The statistic type of the statistics page (0 clients, 1 sales): the
    // bubble's client lines and the hovered value follow it.
    void SetStatTypeQuery(std::function<int()> query) { m_statTypeQuery = std::move(query); }
    // Shows the menu at a point of the window (a right-button press there
    // comes first).
    void ShowContextMenu(const wxPoint& client);
    void ShowKeyboardContextMenu();
    // The context menu's items enabled for the hovered point; null without a map.
    COwnerDrawMenu* PrepareContextMenu();
    COwnerDrawPopup* ContextPopup() const { return m_popup; }
    const COwnerDrawMenu* ContextMenu() const { return m_contextMenu.get(); }

    // Printing and export (ViewPrinting.cpp)
    void OnFilePrintSetup();   // 57606
    void OnFilePrint();        // 57607
    void OnFilePrintPreview(); // 57609
    void OnCopyMapImage();     // 57634
    void OnExportMapImage();   // 32835
    // 32837: the map as a JPEG attached to a new mail of the user's mail
    // client (ViewMailImage.cpp).
    void OnSendMapImage();
    // Writes the attachment's file and returns its path (empty when nothing
    // was written).
    std::string WriteMapImageAttachment();
    // The name chosen in the save dialog under its filter (0 jpeg, 1 bitmap):
    // completed with the filter's extension when it has none; false when
    // nothing was written.
    bool ExportChosenFile(const std::string& chosen, int filterIndex);
    // The export once the file is chosen; false when nothing was written.
    bool ExportMapImageTo(const std::string& path);
    // The print steps, from the printout.
    void OnBeginPrinting(wxDC& dc, ViewPrintInfo& info);
    void OnPrepareDC(wxDC& dc, ViewPrintInfo& info);
    void ComputePrintPages(wxDC& dc, ViewPrintInfo& info);
    void PrintPage(wxDC& dc, ViewPrintInfo& info);
    void OnEndPrinting(ViewPrintInfo& info);
    void OnEndPrintPreview();
    bool CaptureMapImage();
    void FreeMapImage();
    const CMapPicture& MapImage() const { return m_print.picture; }
    // A page that prints through the view sets itself before it prints and
    // clears itself (null) in its end hooks.
    // The printer and page choices the print dialog starts from, kept from
    // one print to the next.
    wxPrintDialogData& PrintChoices() { return m_print.printData; }
    void SetRoadBookPrinting(IViewPrintClient* client) { m_print.roadBook = client; }
    void SetResultListPrinting(IViewPrintClient* client) { m_print.resultList = client; }
    IViewPrintClient* ResultListPrinting() const { return m_print.resultList; }
    void SetPrintedStatistic(IPrintedStatistic* statistic, bool salesFolderOpen);
    // Tests answer the questions; null gives the message boxes back.
    void SetMessageSink(CMessageSink* sink) { m_print.messages = sink ? sink : &m_print.wxMessages; }
    bool IsPreviewOpen() const { return m_print.previewOpen; }
    // "Annuler" stopped the printed page's picture: the job ends.
    bool IsPrintStopped() const { return m_print.printStopped; }
    // Whether the toolkit's file printer writes a PDF file of the map itself,
    // on the window's thread, rather than the view away from it.
    void SetToolkitWritesPdfFiles(bool toolkit) { m_print.toolkitPdfFiles = toolkit; }
    // How the print's and the copy's long work is run: the runner set, else
    // off the window's thread under the main window's work window (at once
    // where the host has none).
    void SetWorkRunner(StoppableWorkRunner runner) { m_print.workRunner = std::move(runner); }
    StoppableWorkRunner WorkRunner();

private:
    void BindPrintCommands();
    // Work of a command that takes long (a picture made to a printer's page
    // or encoded for the clipboard): off the window's thread with its window
    // and "Annuler" where the host offers it; false when "Annuler" stopped it.
    bool RunWork(const char* caption, const std::function<void(CWorkProgress& progress)>& work);
    bool StartPrintCommand();
    void AbandonPrintJob();
    void EndPdfFilePrint(wxPrintDialogData choices);
    PictureBounds MapPictureBounds() const;
    bool ReadyBackBuffer();
    BackBufferReader PictureReader();
    void ClearRestoreOnly();
    void RepaintMap();
    int StatisticsIndex() const;
    void DrawMapPage(wxDC& dc, const ViewPrintInfo& info);
    void DrawSheetPage(wxDC& dc, const ViewPrintInfo& info);
    ViewPrintState m_print;

private:
    IViewHost* Host() const;
    void LoadMap();
    void RegisterAddressDatabase();
    void SaveView();
    void PaintNow();
    // A full frame's next part (continuation: a posted part, not a new
    // request); true once a frame is shown.
    bool DrawFullFrame(bool continuation);
    void PostPaintPart();
    void ContinuePaint();
    // What follows a paint that showed a frame.
    void FrameShown();
    // Whether a frame is under way, noted for the probe once a paint or a
    // part returns.
    struct FrameStateNoted {
        explicit FrameStateNoted(const CTibravelView& view) : view(view) {}
        ~FrameStateNoted();
        FrameStateNoted(const FrameStateNoted&) = delete;
        FrameStateNoted& operator=(const FrameStateNoted&) = delete;
        const CTibravelView& view;
    };
    void FillAroundMap();
    void EraseBackground();
    void ShowScaleDisplay();
    void ZoomBy(bool in);
    void HomeView();
    void Pan(int dx, int dy);
    int FormatCountInSettings() const;

    void OnLeftDown(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnWheel(wxMouseEvent& e);
    void OnRightDown(wxMouseEvent& e);
    void OnRightDoubleClick(wxMouseEvent& e);
    void OnCaptureLost(wxMouseCaptureLostEvent& e);
    void OnCanvasPaint(wxPaintEvent& e);
    void OnCanvasFocus(wxFocusEvent& e);
    void OnWindowMenu(wxCommandEvent& e);
    void OnPressHidesBubble(wxMouseEvent& e);
    void OnMenuCommand(wxCommandEvent& e);
    void OnUpdateCommand(wxUpdateUIEvent& e);
    void OnScaleCombo(wxCommandEvent& e);
    void EndBand(int x, int y);
    void OnContextMenu(wxContextMenuEvent& e);
    void ReperageHere();
    void ContactProperties();
    void AddRouteStep();
    void StatisticsAroundPoint();
    StatisticsAroundPointState StatisticsAroundPointNow() const;
    void ExportStatistics();
    const SalesClientRecord* HoveredClient() const;
    void MailHoveredClient(bool around);
    void ReperageAroundClient();

    CMapEngine m_engine;
    std::unique_ptr<CWxGLSurface> m_surface;
    CMapWindow* m_window = nullptr;

    const CAreaStatistics* m_statistic = nullptr;
    const ReperageResultSet* m_reperage = nullptr;
    const CAddressBook* m_addressBook = nullptr;
    const CContactBase* m_contactBase = nullptr;
    CContactBaseMarkers m_contactMarkers; // the base's companies on the map and in the bubble
    CAddressBookMarkers m_bookMarkers;    // the address book's contacts, likewise
    CSalesClientMarkers m_clientMarkers;   // the folder's clients, likewise
    CReperageMarkers m_reperageMarkers;    // the shown Repérage result, likewise
    const CSalesFolder* m_salesFolder = nullptr;
    CGeocoder* m_geocoder = nullptr;      // wired to the engine's layers, let go with them
    bool m_addressDatabasePending = false; // the wiring waits for the first event loop pass
    int m_rendersHeld = 0;
    bool m_renderPending = false; // asked for while held
    int m_fullRenders = 0;
    bool m_renderAgain = false; // asked for while a frame of an older view was under way
    bool m_paintAtOnce = false;
    std::chrono::milliseconds m_paintPart{35};

    int m_bandStart[2] = {0, 0};
    int m_bandEnd[2] = {0, 0};
    bool m_bandActive = false;
    bool m_dragging = false;
    PointerStamp m_press; // the hand-tool drag's press, for its release
    wxSize m_clientSize{-1, -1};
    int m_mapRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
    int m_lastMouse[2] = {0, 0};
    int m_rightClick[2] = {0, 0};
    int m_cursorTool = -1;
    bool m_hoverTimerStarted = false;
    wxTimer m_hoverTimer;
    wxTimer m_partTimer; // the next part of a full frame
    // What the hover pass found under the cursor at the last mouse move (the
    // context menu reads them): an address-book contact or a contact-base
    // point, and a client of a search result or a sales folder.
    bool m_hoverFoundContact = false;
    bool m_hoverFoundClient = false;
    std::unique_ptr<COwnerDrawMenu> m_contextMenu;
    COwnerDrawPopup* m_popup = nullptr;
    ReperageHook m_reperageHook;
    ReperageClientHook m_reperageClientHook;
    ContactHook m_contactHook;
    RouteStepHook m_routeStepHook;
    StatisticsPointHook m_statsAroundHook;
    StatisticsValueHook m_statsHoverHook;
    StatisticsExportHook m_statsExportHook;
    std::function<int()> m_statTypeQuery;
    ClientMailHook m_clientMailHook;
    int m_scrollShown[2] = {50, 50}; // the bars' positions as the view set them

    // Hover bubble: the popup is a child of the canvas, made at the first
    // hover; the names of roads and towns come from the geocoder (from the
    // map database where the host has none).
    wxWeakRef<CMapTooltipDialog> m_bubble; // null once its window is gone
    // Hides the bubble whenever a modal dialog opens: the popup stays above
    // every managed window, a dialog included.
    std::unique_ptr<wxModalDialogHook> m_bubbleDialogHook;
    std::unique_ptr<IHoverNames> m_hoverNames;
    HoverResult m_hover;

    wxDECLARE_DYNAMIC_CLASS(CTibravelView);
};

// The renders of maps held for one scope (HoldRenders): each map asked for
// meanwhile is drawn once, when the scope ends, or (kRenderLater) once the
// events queued by then are handled (ReleaseRendersLater).
class CMapRendersHeld {
public:
    enum Release { kRenderNow, kRenderLater };
    explicit CMapRendersHeld(std::vector<CTibravelView*> maps, Release release = kRenderNow)
        : m_maps(std::move(maps)), m_release(release)
    {
        for (CTibravelView* map : m_maps)
            map->HoldRenders();
    }
    ~CMapRendersHeld()
    {
        for (CTibravelView* map : m_maps)
            if (m_release == kRenderLater)
                map->ReleaseRendersLater();
            else
                map->ReleaseRenders();
    }
    CMapRendersHeld(const CMapRendersHeld&) = delete;
    CMapRendersHeld& operator=(const CMapRendersHeld&) = delete;

    const std::vector<CTibravelView*>& Maps() const { return m_maps; }

private:
    std::vector<CTibravelView*> m_maps;
    Release m_release;
};
