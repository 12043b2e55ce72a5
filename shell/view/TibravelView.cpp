#include "shell/view/TibravelView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/render/GLPixelRatio.h"
#include "mapengine/settings/MapSettings.h"
#include "platform/wx/gl/WxGLSurface.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "shell/app/AppUiServices.h"
#include "shell/controls/ControlSupport.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/ViewHost.h"
#include "shell/viewcore/MapContextMenu.h"
#include "shell/viewcore/MapCredits.h"
#include "shell/viewcore/ViewCommands.h"
#include "shell/viewcore/FirstFrameProbe.h"
#include "shell/viewcore/MapFrameProbe.h"
#include "shell/viewcore/gl/ViewSetup.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "sources/geocoder/AddressDatabase.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTibravelView, wxView);

namespace {

constexpr int kHoverTimerId = 1;
constexpr int kHoverMilliseconds = 250;
constexpr int kPartTimerId = 2;
constexpr int kWaitingPartMilliseconds = 50;
constexpr float kHomeScaleWithoutCountry = 3125.125f;
constexpr int kScrollRange = 100;
constexpr int kScrollRest = 50;

const float kZoomStep = static_cast<float>(std::sqrt(2.0));

ScrollCode ScrollCodeOf(wxEventType type)
{
    if (type == wxEVT_SCROLL_LINEUP)
        return ScrollCode::LineBack;
    if (type == wxEVT_SCROLL_LINEDOWN)
        return ScrollCode::LineForward;
    if (type == wxEVT_SCROLL_PAGEUP)
        return ScrollCode::PageBack;
    if (type == wxEVT_SCROLL_PAGEDOWN)
        return ScrollCode::PageForward;
    if (type == wxEVT_SCROLL_THUMBTRACK)
        return ScrollCode::ThumbTrack;
    if (type == wxEVT_SCROLL_THUMBRELEASE)
        return ScrollCode::ThumbRelease;
    return ScrollCode::Other;
}

} // namespace

CMapWindow::CMapWindow(wxWindow* parent, CTibravelView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_view(view)
{
    m_bars[0] = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_bars[1] = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    for (wxScrollBar* bar : m_bars) {
        bar->SetScrollbar(kScrollRest, 1, kScrollRange + 1, 10);
        bar->Bind(wxEVT_SCROLL_LINEUP, &CMapWindow::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEDOWN, &CMapWindow::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEUP, &CMapWindow::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEDOWN, &CMapWindow::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBTRACK, &CMapWindow::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &CMapWindow::OnScroll, this);
    }
    Bind(wxEVT_SIZE, &CMapWindow::OnSize, this);
}

void CMapWindow::SetCanvas(wxWindow* canvas)
{
    m_canvas = canvas;
    PlaceChildren();
}

void CMapWindow::PlaceChildren()
{
    const wxSize client = GetClientSize();
    const int across = m_bars[1]->GetBestSize().x;
    const int down = m_bars[0]->GetBestSize().y;
    const int w = std::max(client.x - across, 0), h = std::max(client.y - down, 0);
    m_bars[0]->SetSize(0, h, w, down);
    m_bars[1]->SetSize(w, 0, across, h);
    if (m_canvas)
        m_canvas->SetSize(0, 0, w, h);
}

void CMapWindow::OnSize(wxSizeEvent&)
{
    // Not skipped: the canvas leaves room for the bars.
    PlaceChildren();
}

void CMapWindow::OnScroll(wxScrollEvent& e)
{
    if (m_view)
        m_view->OnScrollBar(e.GetOrientation(), e.GetEventType(), e.GetPosition());
}

CTibravelView::CTibravelView() : m_hoverTimer(this, kHoverTimerId), m_partTimer(this, kPartTimerId) {}

CTibravelView::~CTibravelView()
{
    m_hoverTimer.Stop();
    m_partTimer.Stop();
    // The geocoder lets go of the engine's countries and layers before they go.
    if (m_geocoder)
        m_geocoder->ClearAll();
    // The context goes before the surface it was made on.
    m_engine.ReleaseContext();
}

IViewHost* CTibravelView::Host() const
{
    return dynamic_cast<IViewHost*>(wxTheApp->GetTopWindow());
}

wxGLCanvas* CTibravelView::GLCanvas() const
{
    return m_surface ? m_surface->GetCanvas() : nullptr;
}

int CTibravelView::GetFormatCount() const
{
    return FormatCountInSettings();
}

int CTibravelView::FormatCountInSettings() const
{
    IViewHost* host = Host();
    return host ? host->EngineSettings().GetFormatCount() : 0;
}

void CTibravelView::LoadMap()
{
    IViewHost* host = Host();
    const CAppUiServices& services = host->UiServices();
    m_engine.SetDrawingOptions(services.trianglesOnly, services.autoDoubleBuffer, services.videoMemoryLimit,
                               services.maxPixelCount);
    const std::vector<UnloadedFormat> unloaded = LoadViewEngine(m_engine, host->EngineSettings());
    // A damaged sheet is said once the window is up; the others stay offered.
    if (!unloaded.empty()) {
        const bool anyLoaded = unloaded.size() < static_cast<std::size_t>(host->EngineSettings().GetFormatCount());
        const std::string message = UnloadedFormatsMessage(unloaded, anyLoaded);
        CallAfter([message] {
            if (IViewHost* later = dynamic_cast<IViewHost*>(wxTheApp->GetTopWindow()))
                later->ShowMessage(message);
        });
    }
    // The credit that the map folder's data requires, on every map drawn.
    m_engine.SetCreditLine(MapCreditLineForFolder(host->EngineSettings().GetMapFolder()));
    // The address database's tables are not needed for the first frame: they
    // load once the program is up, or sooner on the first call for them.
    m_addressDatabasePending = true;
    CallAfter([this] { EnsureAddressDatabase(); });
}

void CTibravelView::EnsureAddressDatabase()
{
    if (!m_addressDatabasePending)
        return;
    // Cleared first: the wiring asks the host for the geocoder, which asks here.
    m_addressDatabasePending = false;
    RegisterAddressDatabase();
}

void CTibravelView::RegisterAddressDatabase()
{
    // The address database reads the engine's countries, and shares its road
    // layers and street words; its own tables (towns, names, post codes,
    // areas) are its own.
    IViewHost* host = Host();
    CGeocoder* geocoder = host ? host->Geocoder() : nullptr;
    if (!geocoder)
        return;
    geocoder->ClearAll();
    std::vector<CMapCountry*> countries;
    const CPointerList& list = m_engine.GetCountries();
    PointerListNode* cursor = nullptr;
    for (void* p = list.GetFirst(cursor); cursor; p = list.GetNext(cursor))
        countries.push_back(static_cast<CMapCountry*>(p));
    WireAddressDatabase(*geocoder, countries, [this](int id) { return m_engine.FindLayer(id); });
    m_geocoder = geocoder;
    m_hoverNames.reset();
    // Whenever the tables come (after the first frame, or sooner for a base
    // given at start), the pages that list the countries take them.
    host->AddressDatabaseChanged();
}

bool CTibravelView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    IViewHost* host = Host();
    if (!host)
        return false;
    LoadMap();

    SetFrame(host->MapParent());
    m_window = new CMapWindow(host->MapParent(), this);
    host->AttachMapWindow(m_window);
    m_surface = std::make_unique<CWxGLSurface>(m_window);
    const CAppUiServices& services = host->UiServices();
    if (m_engine.CreateContext(m_surface.get(), services.colourBits, services.depthBits, services.stencilBits,
                               services.trianglesOnly)) {
        wxGLCanvas* canvas = m_surface->GetCanvas();
        m_window->SetCanvas(canvas);
        canvas->Bind(wxEVT_PAINT, &CTibravelView::OnCanvasPaint, this);
        canvas->Bind(wxEVT_LEFT_DOWN, &CTibravelView::OnLeftDown, this);
        // A press soon after the last one at the same place comes as a
        // double click instead of a press: it begins a drag all the same.
        canvas->Bind(wxEVT_LEFT_DCLICK, &CTibravelView::OnLeftDown, this);
        canvas->Bind(wxEVT_LEFT_UP, &CTibravelView::OnLeftUp, this);
        canvas->Bind(wxEVT_MOTION, &CTibravelView::OnMotion, this);
        canvas->Bind(wxEVT_MOUSEWHEEL, &CTibravelView::OnWheel, this);
        canvas->Bind(wxEVT_RIGHT_DOWN, &CTibravelView::OnRightDown, this);
        // A right press soon after the last one at the same place (the menu
        // closed with Esc and asked for again) opens the menu all the same.
        canvas->Bind(wxEVT_RIGHT_DCLICK, &CTibravelView::OnRightDoubleClick, this);
        canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTibravelView::OnCaptureLost, this);
        canvas->Bind(wxEVT_CONTEXT_MENU, &CTibravelView::OnContextMenu, this);
        canvas->Bind(wxEVT_SET_FOCUS, &CTibravelView::OnCanvasFocus, this);
    }
    // The context menu's choices come to the view's window.
    m_window->Bind(wxEVT_MENU, &CTibravelView::OnWindowMenu, this);
    // The view's commands come first from the frame through the document manager.
    Bind(wxEVT_MENU, &CTibravelView::OnMenuCommand, this, kFirstCommandWxId, kLastCommandWxId);
    Bind(wxEVT_UPDATE_UI, &CTibravelView::OnUpdateCommand, this, kFirstCommandWxId, kLastCommandWxId);
    Bind(wxEVT_COMBOBOX, &CTibravelView::OnScaleCombo, this, WxIdOf(cmd::kScaleCombo));
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnHoverTimer(); }, kHoverTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ContinuePaint(); }, kPartTimerId);
    BindPrintCommands();
    Activate(true);
    return true;
}

// The canvas and the view's window outlive the view: the frame destroys them
// after the document has closed, and GTK still moves the focus and sends
// events meanwhile. Every handler they call on the view is therefore bound as
// a method of the view, which wx unbinds when the view is deleted; none is a
// lambda holding the view.
void CTibravelView::OnCanvasFocus(wxFocusEvent& e)
{
    Activate(true);
    e.Skip();
}

void CTibravelView::OnWindowMenu(wxCommandEvent& e)
{
    if (!RunCommand(e.GetId()))
        e.Skip();
}

bool CTibravelView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    if (m_window)
        m_window->ForgetView();
    m_hoverTimer.Stop();
    m_partTimer.Stop();
    m_engine.AbandonPaint();
    FreeMapImage();
    SaveView();
    m_engine.ReleaseContext();
    if (IViewHost* host = Host())
        host->SetActiveView(nullptr);
    Activate(false);
    return true;
}

void CTibravelView::SaveView()
{
    if (IViewHost* host = Host())
        SaveViewToSettings(m_engine, host->EngineSettings());
}

void CTibravelView::OnActivateView(bool activate, wxView*, wxView*)
{
    if (!activate)
        return;
    IViewHost* host = Host();
    if (!host)
        return;
    host->SetActiveView(this);
    SetToolCursor(host->CurrentTool());
    if (!m_hoverTimerStarted) {
        m_hoverTimer.Start(kHoverMilliseconds);
        m_hoverTimerStarted = true;
    }
}

// Painting

void CTibravelView::OnCanvasPaint(wxPaintEvent&)
{
    wxPaintDC dc(GLCanvas());
    OnDraw(&dc);
}

void CTibravelView::OnDraw(wxDC*)
{
    FrameStateNoted noted(*this);
    wxGLCanvas* canvas = GLCanvas();
    if (!canvas || !canvas->IsShownOnScreen())
        return;
    const wxSize size = canvas->GetClientSize();
    if (size != m_clientSize) {
        HideBubble();
        m_engine.SetRestoreOnly(false);
        m_engine.SetViewport(0, 0, size.x - 1, size.y - 1);
        m_clientSize = size;
    }
    if (FormatCountInSettings() == 0)
        EraseBackground();
    if (m_engine.IsRestoreOnly() || m_paintAtOnce) {
        m_engine.Paint(m_surface.get());
        if (m_paintAtOnce)
            m_renderAgain = false;
    } else if (!DrawFullFrame(false)) {
        return;
    }
    FrameShown();
}

// A part of the window's full frame. A request while a frame is under way
// lets that frame end (begun again, with everything as it stands, where more
// than the view changed): a drag asking for a frame at every motion would
// otherwise begin one that never ends.
bool CTibravelView::DrawFullFrame(bool continuation)
{
    if (m_engine.IsPaintUnderWay() && !continuation) {
        if (m_engine.IsFrameUnderWayCurrent())
            m_renderAgain = true;
        PostPaintPart();
        return false;
    }
    if (!m_engine.IsFrameUnderWayCurrent())
        m_renderAgain = false; // the frame begun now takes the view as it stands
    if (m_engine.PaintSteps(m_surface.get(), m_paintPart) == CMapEngine::PaintProgress::UnderWay) {
        PostPaintPart();
        return false;
    }
    if (m_renderAgain)
        PostPaintPart();
    return true;
}

// The next part comes from a timer, a source of the toolkit's loop that
// waits its turn behind the window system's events: the input and the pings
// that came during a part are handled before the next. (Events posted to wx
// itself would not do: wx handles those posted while it handles its queue in
// the same pass, and the parts would follow one another without a break.)
void CTibravelView::PostPaintPart()
{
    if (!m_partTimer.IsRunning())
        m_partTimer.StartOnce(1);
}

void CTibravelView::ContinuePaint()
{
    FrameStateNoted noted(*this);
    if (!m_engine.IsPaintUnderWay() && !m_renderAgain)
        return;
    wxGLCanvas* canvas = GLCanvas();
    if (!canvas || !canvas->IsShownOnScreen() || m_rendersHeld > 0) {
        // While renders are held, what changes is drawn once when the hold ends.
        m_engine.AbandonPaint();
        if (m_rendersHeld > 0)
            m_renderPending = true;
        m_renderAgain = false;
        return;
    }
    wxWindow* top = wxGetTopLevelParent(m_window);
    if (top && !top->IsEnabled()) {
        // Within a wait (a command's work on a thread of its own, a modal
        // window) what the frame reads may be changing: the frame begins
        // again once the window is enabled.
        m_engine.AbandonPaint();
        m_renderAgain = true;
        m_partTimer.StartOnce(kWaitingPartMilliseconds);
        return;
    }
    if (DrawFullFrame(true))
        FrameShown();
}

CTibravelView::FrameStateNoted::~FrameStateNoted()
{
    mapframeprobe::FramesUnderWay(view.IsFrameUnderWay());
}

void CTibravelView::FrameShown()
{
    m_window->CountPaint();
    if (m_engine.GetCountries().GetCount() > 0)
        firstframe::FramePresented();
    int x0, y0, x1, y1;
    m_engine.GetViewportRect(x0, y0, x1, y1);
    m_mapRect[0] = x0;
    m_mapRect[1] = m_clientSize.y - y1 - 1;
    m_mapRect[2] = x1;
    m_mapRect[3] = m_clientSize.y - y0 - 1;
    const CAppUiServices& services = Host()->UiServices();
    // The bands are drawn on the front buffer with a state of their own: not
    // while a frame is under way.
    if (services.videoMemoryLimit && !services.autoDoubleBuffer && !m_engine.IsPaintUnderWay())
        FillAroundMap();
}

// Without any map format the paint draws nothing: the window shows its
// background colour instead of whatever the new GL window held.
void CTibravelView::EraseBackground()
{
    if (!m_engine.GetContext().MakeCurrent(m_surface.get()))
        return;
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    glpixels::Viewport(0, 0, m_clientSize.x, m_clientSize.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background.Red() / 255.0f, background.Green() / 255.0f, background.Blue() / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(1, 1, 1, 1);
    m_surface->SwapBuffers();
}

// Outside the (limited) map rectangle the window shows the button face: the
// bands around the viewport are cleared on the front buffer.
void CTibravelView::FillAroundMap()
{
    if (!m_engine.GetContext().MakeCurrent(m_surface.get()))
        return;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const int w = m_clientSize.x, h = m_clientSize.y;
    int x0, y0, x1, y1;
    m_engine.GetViewportRect(x0, y0, x1, y1);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glpixels::Viewport(0, 0, w, h);
    glDrawBuffer(GL_FRONT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(face.Red() / 256.0f, face.Green() / 256.0f, face.Blue() / 256.0f, 0);
    const int bands[4][4] = {{0, 0, w, y0}, {0, y1 + 1, w, h - y1 - 1}, {0, y0, x0, y1 - y0 + 1},
                             {x1 + 1, y0, w - x1 - 1, y1 - y0 + 1}};
    for (const auto& b : bands)
        if (b[2] > 0 && b[3] > 0) {
            glpixels::Scissor(b[0], b[1], b[2], b[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glFinish();
    glClearColor(1, 1, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    glDrawBuffer(GL_BACK);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// A synchronous paint: GL draws straight into the canvas's window, so the
// paint runs now rather than through a queued paint event.
void CTibravelView::PaintNow()
{
    OnDraw(nullptr);
}

void CTibravelView::RequestFullRender()
{
    if (m_rendersHeld > 0) {
        m_renderPending = true;
        return;
    }
    m_renderPending = false;
    ++m_fullRenders;
    m_engine.SetRestoreOnly(false);
    PaintNow();
    m_engine.SetRestoreOnly(true);
}

void CTibravelView::RenderAtOnce()
{
    m_paintAtOnce = true;
    RequestFullRender();
    m_paintAtOnce = false;
}

void CTibravelView::ReleaseRenders()
{
    if (m_rendersHeld > 0 && --m_rendersHeld == 0 && m_renderPending)
        RequestFullRender();
}

void CTibravelView::ReleaseRendersLater()
{
    // Queued behind what waits: a view destroyed meanwhile drops the call
    // with its other pending events.
    CallAfter(&CTibravelView::ReleaseRenders);
}

void CTibravelView::InitRenderer()
{
    IViewHost* host = Host();
    wxGLCanvas* canvas = GLCanvas();
    if (!host || !canvas)
        return;
    const CAppUiServices& services = host->UiServices();
    m_engine.SetDrawingOptions(services.trianglesOnly, services.autoDoubleBuffer, services.videoMemoryLimit,
                               services.maxPixelCount);
    m_engine.SetRestoreOnly(false);
    if (services.videoMemoryLimit && m_engine.GetContext().MakeCurrent(m_surface.get())) {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        glClearColor(face.Red() / 256.0f, face.Green() / 256.0f, face.Blue() / 256.0f, 0);
        for (GLenum buffer : {GL_FRONT, GL_BACK}) {
            glDrawBuffer(buffer);
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
        }
        glClearColor(1, 1, 1, 1);
        glDrawBuffer(GL_BACK);
    }
    const wxSize size = canvas->GetClientSize();
    m_engine.SetViewport(0, 0, size.x - 1, size.y - 1);
    m_clientSize = size;
    m_paintAtOnce = true;
    PaintNow();
    m_paintAtOnce = false;
    m_engine.SetRestoreOnly(true);
}

// Setters

void CTibravelView::SetFormat(int id)
{
    m_engine.SetFormatId(id);
    HideBubble();
    RequestFullRender();
}

void CTibravelView::CenterOn(float x, float y)
{
    m_engine.SetCenter(x, y);
    {
        wxBusyCursor wait;
        HideBubble();
        RequestFullRender();
    }
    if (IViewHost* host = Host())
        SetToolCursor(host->CurrentTool());
}

void CTibravelView::ZoomToWidth(float value)
{
    if (!(value > 0))
        return;
    // The width is the ground length of 100 pixels, as the scale bar measures it.
    m_engine.SetScale(value / 100);
    m_engine.UpdateView();
    const mapview::CMapView& view = m_engine.GetView();
    CenterOn(view.CenterX(), view.CenterY());
}

void CTibravelView::SetTargetMarker(float x, float y, int kind)
{
    m_engine.SetTargetMarker(x, y, kind);
}

void CTibravelView::SetStatisticsLayer(const CAreaStatistics* statistic, const CColourScale* appearance)
{
    m_statistic = statistic;
    m_engine.SetStatistics(statistic, appearance);
    SetFormat(m_engine.GetFormatId());
}

void CTibravelView::SetOutlookContacts(const CAddressBook* book, bool redraw)
{
    m_addressBook = book;
    m_engine.SetAddressBook(book);
    m_bookMarkers.SetBook(book);
    m_engine.SetAddressBookMarkers(book ? &m_bookMarkers : nullptr);
    if (redraw)
        SetFormat(m_engine.GetFormatId());
}

void CTibravelView::SetContactBase(const CContactBase* base, bool redraw)
{
    m_contactBase = base;
    m_engine.SetContactBase(base);
    m_contactMarkers.SetBase(base);
    m_engine.SetContactBaseMarkers(base ? &m_contactMarkers : nullptr);
    m_engine.SetContactBaseNamedWithClients(Host() && Host()->IsDirectoryEdition());
    m_reperageMarkers.SetContactBaseShown(base != nullptr);
    if (redraw)
        SetFormat(m_engine.GetFormatId());
}

void CTibravelView::HandContactBase(const CContactBase* base, ILocatingUi& ui)
{
    if (base) {
        // No paint reads the markers while they are sorted: they stay off
        // the map until the grid is taken.
        m_engine.SetContactBaseMarkers(nullptr);
        m_contactMarkers.SetBase(base);
        CMarkerGrid grid;
        RunWhilePumping(ui, [&] { grid.Update(m_contactMarkers, m_contactMarkers.GetMarkerCount()); });
        m_engine.TakeContactGrid(std::move(grid));
    }
    SetContactBase(base, true);
}

void CTibravelView::SetRoute(int routeIndex, int count, const float* points)
{
    m_engine.SetRoute(routeIndex, count, points);
}

void CTibravelView::ClearRoute()
{
    m_engine.ClearRoute();
}

void CTibravelView::SetRouteSteps(const RoutePoint* steps, int count)
{
    if (count == 0)
        m_engine.ClearRouteSteps();
    else
        m_engine.SetRouteSteps(steps, count);
}

void CTibravelView::ClearRouteSteps()
{
    m_engine.ClearRouteSteps();
}

void CTibravelView::SetToolCursor(int tool)
{
    wxGLCanvas* canvas = GLCanvas();
    IViewHost* host = Host();
    if (!canvas || !host)
        return;
    if (tool != m_cursorTool) {
        const CAppUiServices& services = host->UiServices();
        canvas->SetCursor(tool == 1 ? services.zoomCursor : services.handCursor);
        m_cursorTool = tool;
    }
}

float CTibravelView::MapWidthMetres() const
{
    return m_engine.ScaleBarMetres();
}

void CTibravelView::ShowScaleDisplay()
{
    if (IViewHost* host = Host())
        host->ShowMapWidth(MapWidthMetres());
}

// Commands

void CTibravelView::ZoomBy(bool in)
{
    {
        wxBusyCursor wait;
        HideBubble();
        if (in)
            m_engine.ZoomIn(kZoomStep);
        else
            m_engine.ZoomOut(kZoomStep);
        RequestFullRender();
    }
    if (IViewHost* host = Host())
        SetToolCursor(host->CurrentTool());
    ShowScaleDisplay();
}

void CTibravelView::HomeView()
{
    {
        wxBusyCursor wait;
        HideBubble();
        if (const CMapCountry* home = m_engine.GetCurrentCountry()) {
            m_engine.SetScale(home->GetHomeScale());
            m_engine.SetCenter(home->GetHomeX(), home->GetHomeY());
        } else {
            m_engine.SetScale(kHomeScaleWithoutCountry);
            m_engine.UpdateView();
        }
        RequestFullRender();
    }
    if (IViewHost* host = Host())
        SetToolCursor(host->CurrentTool());
    ShowScaleDisplay();
}

void CTibravelView::Pan(int dx, int dy)
{
    if (m_bandActive)
        return;
    if (m_engine.PanBy(dx, dy)) {
        HideBubble();
        RequestFullRender();
    }
}

bool CTibravelView::RunCommand(int commandId)
{
    IViewHost* host = Host();
    int dx = 0, dy = 0;
    if (PanOfCommand(commandId, dx, dy)) {
        Pan(dx, dy);
        return true;
    }
    switch (commandId) {
    case cmd::kZoomIn:
        ZoomBy(true);
        return true;
    case cmd::kZoomOut:
        ZoomBy(false);
        return true;
    case cmd::kFullView:
        HomeView();
        return true;
    case cmd::kHandTool:
    case cmd::kZoomTool:
        if (host) {
            host->SetCurrentTool(commandId == cmd::kZoomTool ? 1 : 0);
            SetToolCursor(host->CurrentTool());
        }
        return true;
    case cmd::kMapOptions:
        if (host)
            host->ShowMapOptions(this);
        return true;
    case mapmenu::kReperageHere:
        ReperageHere();
        return true;
    case mapmenu::kContactProperties:
        ContactProperties();
        return true;
    case mapmenu::kAddRouteStep:
        AddRouteStep();
        return true;
    case mapmenu::kStatisticsAroundPoint:
        StatisticsAroundPoint();
        return true;
    case mapmenu::kExportStatistics:
        ExportStatistics();
        return true;
    case mapmenu::kReperageAroundClient:
        ReperageAroundClient();
        return true;
    case mapmenu::kMessageToClient:
    case mapmenu::kMessageToNearbyClients:
        MailHoveredClient(commandId == static_cast<int>(mapmenu::kMessageToNearbyClients));
        return true;
    default:
        return false;
    }
}

void CTibravelView::OnMenuCommand(wxCommandEvent& e)
{
    if (!RunCommand(CommandOf(e.GetId())))
        e.Skip();
}

void CTibravelView::OnUpdateCommand(wxUpdateUIEvent& e)
{
    IViewHost* host = Host();
    switch (CommandOf(e.GetId())) {
    case cmd::kZoomIn:
        e.Enable(!m_engine.IsAtMinScale());
        break;
    case cmd::kZoomOut:
        e.Enable(!m_engine.IsAtMaxScale());
        break;
    case cmd::kFullView:
        e.Enable(true);
        break;
    case cmd::kHandTool:
    case cmd::kZoomTool:
        e.Enable(true);
        if (e.IsCheckable() && host)
            e.Check(host->CurrentTool() == (CommandOf(e.GetId()) == cmd::kZoomTool ? 1 : 0));
        break;
    default: {
        int dx, dy;
        if (PanOfCommand(CommandOf(e.GetId()), dx, dy))
            e.Enable(true);
        else
            e.Skip();
        break;
    }
    }
}

void CTibravelView::OnScaleCombo(wxCommandEvent& e)
{
    OnScaleChosen(e.GetSelection(), tvc::FromWx(e.GetString()));
}

void CTibravelView::OnScaleChosen(int index, const std::string& text)
{
    if (index <= 0)
        return;
    ZoomToWidth(WidthOfScaleText(text));
    Activate(true);
}

void CTibravelView::OnScrollBar(int orientation, wxEventType type, int position)
{
    if (!m_window)
        return;
    const bool horizontal = orientation == wxHORIZONTAL;
    const wxSize client = GLCanvas() ? GLCanvas()->GetClientSize() : m_window->GetClientSize();
    wxScrollBar* bar = m_window->ScrollBar(orientation);
    const ScrollCode code = ScrollCodeOf(type);
    if (code == ScrollCode::Other)
        return;
    // The bar has moved already when wx reports a thumb drag: the position
    // the view last gave it is the old one.
    int shown = m_scrollShown[horizontal ? 0 : 1];
    const int offset = ScrollOffset(code, horizontal ? client.x : client.y, shown, position);
    m_scrollShown[horizontal ? 0 : 1] = shown;
    bar->SetThumbPosition(shown);
    if (horizontal)
        Pan(offset, 0);
    else
        Pan(0, offset);
}

// Mouse

void CTibravelView::OnLeftDown(wxMouseEvent& e)
{
    e.Skip();
    IViewHost* host = Host();
    if (!host)
        return;
    HideBubble();
    wxGLCanvas* canvas = GLCanvas();
    if (host->CurrentTool() == 0) {
        m_engine.SetRestoreOnly(false);
        m_engine.BeginDrag(e.GetX(), e.GetY());
        m_dragging = true;
        m_press = PressStamp(canvas, e);
    } else {
        m_engine.SetRestoreOnly(true);
        m_bandStart[0] = m_bandEnd[0] = e.GetX();
        m_bandStart[1] = m_bandEnd[1] = e.GetY();
        m_bandActive = true;
    }
    if (!canvas->HasCapture())
        canvas->CaptureMouse();
}

void CTibravelView::OnMotion(wxMouseEvent& e)
{
    IViewHost* host = Host();
    if (!host)
        return;
    m_lastMouse[0] = e.GetX();
    m_lastMouse[1] = e.GetY();
    if (host->UiServices().debugGL)
        host->ShowPixelInfo(e.GetX(), e.GetY(),
                            wxRect(wxPoint(m_mapRect[0], m_mapRect[1]), wxPoint(m_mapRect[2], m_mapRect[3])));
    if (m_bandActive) {
        m_bandEnd[0] = e.GetX();
        m_bandEnd[1] = e.GetY();
        const int h = GLCanvas()->GetClientSize().y;
        m_engine.SetSelectionRect(m_bandStart[0], h - m_bandStart[1] - 1, m_bandEnd[0], h - m_bandEnd[1] - 1);
        PaintNow();
        return;
    }
    if (host->CurrentTool() == 0) {
        // The map moves only while the button is down; the release itself
        // brings it to where the pointer left it.
        if (m_dragging && e.LeftIsDown() && m_engine.DragTo(e.GetX(), e.GetY()))
            RequestFullRender();
        ShowScaleDisplay();
    }
    if (!m_dragging)
        UpdateHover(e.GetX(), e.GetY());
}

void CTibravelView::OnLeftUp(wxMouseEvent& e)
{
    wxGLCanvas* canvas = GLCanvas();
    if (m_bandActive) {
        EndBand(e.GetX(), e.GetY());
    } else if (m_dragging) {
        if (canvas->HasCapture())
            canvas->ReleaseMouse();
        // The release's own position is where the hand left the map: the
        // toolkit may have dropped the motions that came while a frame was
        // drawn, or reported a late one where the pointer went after. A
        // release the desktop held (a window manager slow to let the press
        // go) comes where the pointer has gone since, with its true time:
        // the server's motion history tells where the pointer was then.
        const wxPoint up =
            PlaceOfReleaseInWindow(canvas, m_press, static_cast<unsigned long>(e.GetTimestamp())).value_or(e.GetPosition());
        m_engine.DragTo(up.x, up.y);
        m_engine.EndDrag();
        m_dragging = false;
        // The gesture has ended: its last place is drawn at once, not after
        // the frame of a place the hand has left.
        m_engine.AbandonPaint();
        m_engine.SetRestoreOnly(false);
        PaintNow();
        mapframeprobe::Handled("release");
    }
    m_engine.SetRestoreOnly(true);
}

void CTibravelView::EndBand(int x, int y)
{
    m_bandEnd[0] = x;
    m_bandEnd[1] = y;
    m_engine.SetSelectionRect(0, 0, 0, 0);
    const int h = GLCanvas()->GetClientSize().y;
    const int xs[2] = {m_bandStart[0], m_bandEnd[0]};
    const int ys[2] = {h - m_bandStart[1] - 1, h - m_bandEnd[1] - 1};
    float box[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        float mx, my;
        m_engine.ScreenToMap(static_cast<float>(xs[i & 1]), static_cast<float>(ys[i >> 1]), mx, my);
        if (i == 0 || mx < box[0])
            box[0] = mx;
        if (i == 0 || my < box[1])
            box[1] = my;
        if (i == 0 || mx > box[2])
            box[2] = mx;
        if (i == 0 || my > box[3])
            box[3] = my;
    }
    const int d = std::abs(m_bandEnd[0] - m_bandStart[0]);
    int x0, y0, x1, y1;
    m_engine.GetViewportRect(x0, y0, x1, y1);
    if (d != 0 && x1 - x0 != 0) {
        m_engine.SetScale(ScaleForBand(m_engine.GetScale(), d, x1 - x0));
        m_engine.SetCenter((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
        {
            wxBusyCursor wait;
            RequestFullRender();
        }
        ShowScaleDisplay();
    }
    wxGLCanvas* canvas = GLCanvas();
    if (canvas->HasCapture())
        canvas->ReleaseMouse();
    m_bandActive = false;
    if (IViewHost* host = Host()) {
        host->SetCurrentTool(0);
        SetToolCursor(0);
    }
}

void CTibravelView::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse: the drag or the band ends where it is.
    if (m_bandActive)
        EndBand(m_bandEnd[0], m_bandEnd[1]);
    if (m_dragging) {
        m_engine.EndDrag();
        m_dragging = false;
        RequestFullRender();
    }
}

void CTibravelView::OnWheel(wxMouseEvent& e)
{
    if (!m_bandActive) {
        const bool in = static_cast<int16_t>(e.GetWheelRotation()) > 0;
        {
            wxBusyCursor wait;
            // As every map program does, the wheel zooms about the point
            // under the pointer rather than the map's centre.
            const int h = GLCanvas() ? GLCanvas()->GetClientSize().y : 0;
            ZoomAboutPoint(m_engine, in, kZoomStep, static_cast<float>(e.GetX()),
                           static_cast<float>(h - e.GetY() - 1));
            HideBubble();
            RequestFullRender();
        }
        mapframeprobe::Handled("wheel");
        if (IViewHost* host = Host())
            SetToolCursor(host->CurrentTool());
        ShowScaleDisplay();
    }
    e.Skip();
}

void CTibravelView::OnRightDown(wxMouseEvent& e)
{
    m_rightClick[0] = e.GetX();
    m_rightClick[1] = e.GetY();
    e.Skip();
}

void CTibravelView::OnRightDoubleClick(wxMouseEvent& e)
{
    if (wxGLCanvas* canvas = GLCanvas())
        tvc::SendAsPress(canvas, e);
}
