#include "panels/ui/StatisticsPanel.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/StatsAroundPointDialog.h"
#include "app/ui/MainFrame.h"
#include "sources/geocache/ClientGeocodeCache.h"

#include <optional>

#include <wx/bmpbndl.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "messaging/ui/ComposeDialog.h"
#include "messaging/ui/SendTrackingDialog.h"
#include "messaging/ui/SubscriptionDialog.h"
#include "shell/app/AppUiServices.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/KeyboardFocus.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "shell/controls/ScaleToolBar.h"
#include "shell/controls/SplashWindow.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/DrawSettingsDialog.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/FrameText.h"
#include "app/ui/FrameWindowSystem.h"
#include "app/ui/MapOptionsPage.h"
#include "app/ui/ProgramPictures.h"
#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "routing/ui/RoutePanel.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/framecore/FrameMenu.h"
#include "app/framecore/SidePanelPages.h"
#include "shell/view/TibravelView.h"
#include "sources/locating/GeocoderLocator.h"

namespace {

constexpr const char* kPaneName = "Outils";
constexpr int kPaneWidth = CMainFrame::kPaneDefaultWidth;
constexpr int kPaneHeight = CMainFrame::kPaneDefaultHeight;
// The row of page buttons stays whole.
constexpr int kPaneMinWidth = 292;
// At most this share of the window's width or height goes to the pane's dock.
constexpr double kDockWidthShare = 0.75;
constexpr int kNormalRectSettleMs = 250;
// The window that shows the side panel's lists with rows enough (8 at the
// least) on every page, where a first start's three quarters of the screen
// do not.
constexpr long kUsefulWidth = 1000;
constexpr long kUsefulHeight = 740;

// The user's interface settings of the product (Software\Dravelin\<key>\Settings).
CRegistrySettings UserSettings(const EditionSettings& edition)
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, (std::string("Software\\") + kMakerKey + "\\" + edition.productKey).c_str());
    return reg;
}

// Images of one kind cut from a toolbar strip of the program's pictures.
class ToolImages {
public:
    ToolImages(unsigned bitmapId, wxSize size) : ToolImages(tvc::ResourceBitmap(bitmapId), size) {}
    ToolImages(const wxBitmap& strip, wxSize size) : m_strip(strip), m_size(size)
    {
        // The strip's grey is the toolbar's background: GTK paints its own
        // under the images, so the grey becomes transparent.
        if (m_strip.IsOk())
            m_strip.SetMask(new wxMask(m_strip, tvc::ToWxColour(pictures::kStripBackground)));
    }
    wxBitmap Image(int index) const
    {
        const wxRect r(index * m_size.x, 0, m_size.x, m_size.y);
        if (!m_strip.IsOk() || r.GetRight() >= m_strip.GetWidth() || r.GetBottom() >= m_strip.GetHeight()) {
            wxImage none(m_size, true); // without a picture: a blank, transparent button
            none.SetMaskColour(0, 0, 0);
            return wxBitmap(none);
        }
        return m_strip.GetSubBitmap(r);
    }

private:
    wxBitmap m_strip;
    wxSize m_size;
};

// The tooltips of the main toolbar's buttons.
const char* ToolTip(int command)
{
    switch (command) {
    case cmd::kLoadContactBase: return "Charger une base de contacts";
    case cmd::kSendSms: return "Envoyer un sms";
    case cmd::kSendFax: return "Envoyer un fax";
    case cmd::kSendLetter: return "Envoyer un courrier";
    case cmd::kPrint: return "Imprimer";
    case cmd::kCopy: return "Copier l'image carte";
    case cmd::kHandTool: return "Outil Main";
    case cmd::kZoomTool: return "Outil Zoom";
    case cmd::kZoomIn: return "Agrandir";
    case cmd::kZoomOut: return "R\xE9" "duire";
    case cmd::kFullView: return "Vue g\xE9n\xE9rale";
    case cmd::kAbout: return "A propos";
    default: return "";
    }
}

// The restored rectangle of a window that is neither maximised nor
// iconified, as the window system has it now: its outer top-left corner and
// the size of GTK's own window, which is what the window is created with.
// wx's copy of the corner is not used: it is taken from the configure events
// against a decorations cache shared by the windows of one kind, and once an
// undecorated window (the splash) has marked that cache known, a configure
// read before the frame's own decorations are known gives the client's
// corner, one border and one caption lower; saved, each start put the window
// that much lower.
// Null while wx has not yet handled what the window system did to the window
// (the state or the size differ): a window manager moves and sizes a window
// it maximises before wx hears that it is maximised, and a rectangle read
// then is half the maximised one.
std::optional<wxRect> SettledNormalRect(const wxFrame& frame, const LiveFrameState& live)
{
    int width = 0, height = 0;
    frame.GTKDoGetSize(&width, &height);
    if (!live.known || live.maximized != frame.IsMaximized() || live.iconified != frame.IsIconized() ||
        live.size != wxSize(width, height) || live.maximized || live.iconified)
        return std::nullopt;
    return wxRect(live.corner, live.size);
}

// Once wx knows the frame's decorations it takes a size as the outer one;
// until then as GTK's own window's.
void SetUndecoratedSize(wxFrame& frame, const wxSize& size)
{
    const auto& d = frame.m_decorSize;
    if (d.left || d.right || d.top || d.bottom)
        frame.SetSize(size.x + d.left + d.right, size.y + d.top + d.bottom);
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const EditionSettings& edition, CAppUiServices& services,
                       CMapSettings& engineSettings)
    : m_edition(edition), m_services(services), m_engineSettings(engineSettings)
{
    RestoreFramePlacement();
    Create(manager, nullptr, wxID_ANY, FromCp1252(edition.productName), m_normalRect.GetPosition(),
           m_normalRect.GetSize(), wxDEFAULT_FRAME_STYLE);
    SetUndecoratedSize(*this, m_normalRect.GetSize());
    m_aui.SetManagedWindow(this);
    // The pane keeps the width it was given rather than a third of the window.
    m_aui.SetDockSizeConstraint(kDockWidthShare, kDockWidthShare);

    CreateToolBarAndCombos();
    CreateStatusBarPanes();
    CreateAccelerators();
    LoadClientCache();
    CreateToolsPane();
    m_drawSettings = new CDrawSettingsDialog(this, m_services, edition.productKey);
    m_statsAroundPoint = new CStatsAroundPointDialog(this);
    if (CStatisticsPanel* stats = m_sidePanel->Statistics()) {
        stats->SetStatsAroundPoint(m_statsAroundPoint);
        stats->SetGeocoder(Geocoder());
    }
    m_normalFormat = 0;
    m_statisticsFormat = m_engineSettings.m_currentFormat > 0 ? m_engineSettings.m_currentFormat : 3;

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // Commands travel under WxIdOf ids (wx ids stop below 32767).
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, kFirstCommandWxId, kLastCommandWxId);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, kFirstCommandWxId, kLastCommandWxId);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleKeys, this);
    Bind(wxEVT_AUI_PANE_CLOSE, &CMainFrame::OnPaneClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
    m_normalRectSettle.SetOwner(this);
    Bind(wxEVT_TIMER, &CMainFrame::OnNormalRectSettled, this, m_normalRectSettle.GetId());

    // Once the splash is gone the map is drawn again in full.
    CSplashWindow::s_onHidden = [this] {
        if (m_activeView)
            m_activeView->SetFormat(m_activeView->GetFormatId());
    };
    CSplashWindow::Show(this);
}

CMainFrame::~CMainFrame()
{
    CSplashWindow::s_onHidden = nullptr;
    m_aui.UnInit();
    SaveClientCache();
}

void CMainFrame::RestoreFramePlacement()
{
    const std::string text = UserSettings(m_edition).GetString("Settings", "AfficheCar", "");
    const wxSize screen = wxGetDisplaySize();
    const wxRect area = wxDisplay(0u).GetClientArea();
    const ScreenArea work{area.x, area.y, area.width, area.height};
    FramePlacement p = KeepInWorkArea(StartFramePlacement(text, screen.x, screen.y), work);
    if (text.empty())
        p = GrowToUsefulSize(p, work, kUsefulWidth, kUsefulHeight);
    m_maximisedAtStart = !text.empty() && p.Maximized();
    m_normalRect = wxRect(p.x, p.y, p.width, p.height);
}

void CMainFrame::ShowAtStart()
{
    if (m_maximisedAtStart)
        Maximize(true);
    Show(true);
    // Without a focused window GTK spends the first key press on choosing
    // one: the map takes the keys (arrows pan) from the start.
    if (m_activeView && m_activeView->GLCanvas())
        m_activeView->GLCanvas()->SetFocus();
    // The splash made at the frame's creation stays above the frame.
    if (wxFrame* splash = CSplashWindow::Window()) {
        splash->CentreOnParent();
        splash->Raise();
    }
}

wxToolBar* CMainFrame::OnCreateToolBar(long style, wxWindowID id, const wxString&)
{
    return new CScaleToolBar(this, id, style);
}

void CMainFrame::CreateToolBarAndCombos()
{
    m_toolbar = static_cast<CScaleToolBar*>(CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL));
    const wxSize size(32, 32);
    m_toolbar->SetToolBitmapSize(size);
    const ToolImages normal(pictures::kToolbarNormal, size);
    const ToolImages disabled(pictures::kToolbarDisabled, size);
    // On a screen scaled by a whole factor the images come at its size too.
    const int scale = static_cast<int>(GetContentScaleFactor() + 0.5);
    const ToolImages normalScaled(scale > 1 ? pictures::MainToolbarStrip(scale, false) : wxBitmap(), size * scale);
    const ToolImages disabledScaled(scale > 1 ? pictures::MainToolbarStrip(scale, true) : wxBitmap(), size * scale);
    const auto bundle = [&](const ToolImages& one, const ToolImages& scaled, int image) {
        return scale > 1 ? wxBitmapBundle::FromBitmaps(one.Image(image), scaled.Image(image))
                         : wxBitmapBundle(one.Image(image));
    };
    for (const ToolbarButton& b : MainToolbarButtons()) {
        if (b.commandId == 0) {
            m_toolbar->AddSeparator();
            continue;
        }
        const int command = static_cast<int>(b.commandId);
        const wxItemKind kind =
            command == cmd::kHandTool || command == cmd::kZoomTool ? wxITEM_CHECK : wxITEM_NORMAL;
        // The tip also shows in the status bar while the pointer is on the button.
        const wxString tip = FromCp1252(ToolTip(command));
        m_toolbar->AddTool(WxIdOf(command), wxEmptyString, bundle(normal, normalScaled, b.image),
                           bundle(disabled, disabledScaled, b.image), kind, tip, tip);
    }
    m_toolbar->Realize();
    m_toolbar->CreateCombos(WxIdOf(cmd::kScaleCombo), WxIdOf(cmd::kFormatCombo));
    Bind(wxEVT_COMBOBOX, &CMainFrame::OnFormatCombo, this, WxIdOf(cmd::kFormatCombo));
}

CFlatComboBox* CMainFrame::FormatCombo() const
{
    return m_toolbar ? m_toolbar->FormatList() : nullptr;
}

CFlatComboBox* CMainFrame::ScaleCombo() const
{
    return m_toolbar ? m_toolbar->ScaleList() : nullptr;
}

void CMainFrame::CreateStatusBarPanes()
{
    CreateStatusBar(4);
    const int widths[4] = {-1, 44, 44, 44};
    GetStatusBar()->SetStatusWidths(4, widths);
}

bool CMainFrame::InstallMenu()
{
    m_menu.DestroyMenu();
    m_menu.SetBitmapBackground(pictures::kStripBackground);
    wxClientDC dc(this);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const auto width = [&dc](const std::string& text) { return dc.GetTextExtent(FromCp1252(text)).x; };
    if (!m_menu.LoadMenu(FrameMenuTemplate(m_edition), width))
        return false;
    auto strip = [](unsigned id) { return tvc::ToPixmap(tvc::ResourceBitmap(id)); };
    m_menu.LoadToolbars(MainToolbarButtons(), strip(pictures::kMenuNormal), strip(pictures::kMenuDisabled));
    m_menu.LoadToolbars(MenuImageToolbarButtons(), strip(pictures::kMenuExtraNormal),
                        strip(pictures::kMenuExtraDisabled));
    GtkMenuOptions options;
    options.wxIdOf = [](unsigned command) { return WxIdOf(static_cast<int>(command)); };
    options.checkable = IsCheckedMenuCommand;
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(BuildMenuBar(m_menu, options));
    delete old;
    if (wxMenuItem* copy = GetMenuBar()->FindItem(WxIdOf(cmd::kCopy)))
        copy->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_INSERT));
    return true;
}

namespace {

// The map's keys: the arrows and the keypad move and zoom the map.
struct MapKey {
    int code;
    int command;
};
constexpr MapKey kMapKeys[] = {
    {WXK_NUMPAD_ADD, cmd::kZoomIn},
    {WXK_NUMPAD_SUBTRACT, cmd::kZoomOut},
    {WXK_NUMPAD5, cmd::kFullView},
    {WXK_RIGHT, cmd::kPanRight},
    {WXK_NUMPAD6, cmd::kPanRight},
    {WXK_LEFT, cmd::kPanLeft},
    {WXK_NUMPAD4, cmd::kPanLeft},
    {WXK_DOWN, cmd::kPanDown},
    {WXK_NUMPAD2, cmd::kPanDown},
    {WXK_UP, cmd::kPanUp},
    {WXK_NUMPAD8, cmd::kPanUp},
    // Num Lock off, the keypad's 2, 4, 6 and 8 are its arrows.
    {WXK_NUMPAD_RIGHT, cmd::kPanRight},
    {WXK_NUMPAD_LEFT, cmd::kPanLeft},
    {WXK_NUMPAD_DOWN, cmd::kPanDown},
    {WXK_NUMPAD_UP, cmd::kPanUp},
    {WXK_NUMPAD1, cmd::kPanDownLeft},
    {WXK_NUMPAD3, cmd::kPanDownRight},
    {WXK_NUMPAD7, cmd::kPanUpLeft},
    {WXK_NUMPAD9, cmd::kPanUpRight},
};

int MapKeyCommand(int code)
{
    for (const MapKey& key : kMapKeys)
        if (key.code == code)
            return key.command;
    return 0;
}

} // namespace

void CMainFrame::CreateAccelerators()
{
    // The map picture's copy (Ctrl+C, Ctrl+Insert) is no accelerator of the
    // window: wx looks those up before the focused control, and a text
    // field's Ctrl+C copied the map. It is the menu item's, which GTK tries
    // only once the focused control has left the key: a text field copies
    // its text, the map and the lists the picture.
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'P', WxIdOf(cmd::kPrint)},
        {wxACCEL_CTRL, 'S', WxIdOf(cmd::kSave)},
        {wxACCEL_ALT, 'G', WxIdOf(cmd::kDrawSettings)},
        {wxACCEL_NORMAL, WXK_F1, WxIdOf(cmd::kHelp)},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
    // The map's keys are not accelerators: the toolkit looks those up before
    // the focused control sees the key, so the arrows of a text field or of
    // the contacts tree moved the map. They reach the frame after the
    // focused control, and move the map while it has the focus.
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnMapKey, this);
}

void CMainFrame::OnMapKey(wxKeyEvent& e)
{
    if (e.GetKeyCode() == WXK_F6 && (e.GetModifiers() == wxMOD_NONE || e.GetModifiers() == wxMOD_SHIFT)) {
        NextPane();
        return;
    }
    const int command = e.HasAnyModifiers() ? 0 : MapKeyCommand(e.GetKeyCode());
    if (command == 0 || !MapHasTheKeys()) {
        e.Skip();
        return;
    }
    wxCommandEvent run(wxEVT_MENU, WxIdOf(command));
    run.SetEventObject(this);
    GetEventHandler()->ProcessEvent(run);
}

// The map has the keys when it has the focus, or when nothing of the
// window has it (the frame itself).
bool CMainFrame::MapHasTheKeys() const
{
    const wxWindow* focus = FindFocus();
    if (!focus || focus == this)
        return true;
    const wxWindow* map = m_activeView ? m_activeView->Window() : nullptr;
    for (const wxWindow* w = focus; w && map; w = w->GetParent())
        if (w == map)
            return true;
    return false;
}

void CMainFrame::CreateToolsPane()
{
    m_sidePanel = new CSidePanel(this, m_edition, m_engineSettings);
    m_aui.AddPane(m_sidePanel, wxAuiPaneInfo()
                                   .Name(kPaneName)
                                   .Caption(kPaneName)
                                   .Left()
                                   .BestSize(kPaneWidth, kPaneHeight)
                                   .MinSize(kPaneMinWidth, 120)
                                   .FloatingSize(kPaneWidth, kPaneHeight)
                                   .Gripper(true)
                                   .CloseButton(true)
                                   .TopDockable(false)
                                   .BottomDockable(false));
    const std::string saved = UserSettings(m_edition).GetString("Settings", "AfficheApp", "");
    if (!saved.empty())
        RestorePanePlacement(saved);
    m_aui.Update();
}

void CMainFrame::RestorePanePlacement(const std::string& text)
{
    const PanePlacement p = ParsePanePlacement(text);
    // The pane never docks at the top or the bottom: those sizes are kept as read.
    m_paneHorzSize = wxSize(p.horzWidth, p.horzHeight);
    wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    // The saved width is the panel's; the dock adds the pane's gripper beside it.
    if (p.vertWidth > 0 && p.vertHeight > 0)
        pane.BestSize(p.vertWidth + PaneSideChrome(), p.vertHeight);
    if (p.floatWidth > 0 && p.floatHeight > 0)
        pane.FloatingSize(p.floatWidth, p.floatHeight);
    switch (p.dock) {
    case kDockFloating: {
        const wxSize screen = wxGetDisplaySize();
        const ScreenPoint at = FloatingPanePosition(p.x, p.y, screen.x, screen.y);
        pane.Float().FloatingPosition(at.x, at.y);
        break;
    }
    case kDockLeft:
    case kDockTop: // the pane docks on the left or the right only
        pane.Dock().Left();
        break;
    case kDockRight:
    case kDockBottom:
        pane.Dock().Right();
        break;
    default:
        break;
    }
    pane.Show(p.visible != 0);
}

// What a docked pane adds beside its window: the gripper on its left.
int CMainFrame::PaneSideChrome()
{
    const wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    if (!pane.HasGripper() || pane.HasGripperTop())
        return 0;
    return m_aui.GetArtProvider()->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
}

PanePlacement CMainFrame::CurrentPanePlacement()
{
    wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    PanePlacement p;
    p.visible = pane.IsShown() && m_sidePanel->IsShownOnScreen() ? 1 : 0;
    const wxPoint origin = m_sidePanel->GetScreenPosition();
    p.x = origin.x;
    p.y = origin.y;
    // A floating pane is put back where its frame was, less Windows' frame
    // offsets: those offsets are saved on top of the frame's place.
    if (pane.IsFloating() && pane.frame) {
        const ScreenPoint saved = FloatingPaneSavedPosition(pane.frame->GetPosition().x, pane.frame->GetPosition().y);
        p.x = saved.x;
        p.y = saved.y;
    }
    if (pane.IsFloating())
        p.dock = kDockFloating;
    else if (pane.dock_direction == wxAUI_DOCK_RIGHT)
        p.dock = kDockRight;
    else
        p.dock = kDockLeft;
    const wxSize size = m_sidePanel->GetSize();
    p.horzWidth = m_paneHorzSize.x;
    p.horzHeight = m_paneHorzSize.y;
    p.vertWidth = pane.IsFloating() ? pane.best_size.x - PaneSideChrome() : size.x;
    p.vertHeight = pane.IsFloating() ? pane.best_size.y : size.y;
    p.floatWidth = pane.floating_size.x > 0 ? pane.floating_size.x : kPaneWidth;
    p.floatHeight = pane.floating_size.y > 0 ? pane.floating_size.y : kPaneHeight;
    return p;
}

FramePlacement CMainFrame::CurrentFramePlacement() const
{
    FramePlacement p;
    const LiveFrameState live = QueryLiveFrameState(*this);
    const wxRect r = SettledNormalRect(*this, live).value_or(m_normalRect);
    p.x = r.x;
    p.y = r.y;
    p.width = r.width;
    p.height = r.height;
    const bool maximized = live.known ? live.maximized : IsMaximized();
    p.style = kStyleOverlappedWindow | (IsShown() ? kStyleVisible : 0) | (maximized ? kStyleMaximize : 0);
    return p;
}

void CMainFrame::SavePlacements()
{
    CRegistrySettings reg = UserSettings(m_edition);
    reg.SetString("Settings", "AfficheApp", FormatPanePlacement(CurrentPanePlacement()).c_str());
    reg.SetString("Settings", "AfficheCar", FormatFramePlacement(CurrentFramePlacement()).c_str());
}

// The window manager moves and sizes a window it maximises before it says
// so: a rectangle is taken as the restored one only once it has stayed for a
// moment without the window being maximised.
void CMainFrame::OnMoveOrSize(wxEvent& e)
{
    m_normalRectSettle.StartOnce(kNormalRectSettleMs);
    e.Skip();
}

void CMainFrame::OnNormalRectSettled(wxTimerEvent&)
{
    if (!IsShown())
        return;
    const LiveFrameState live = QueryLiveFrameState(*this);
    if (const std::optional<wxRect> r = SettledNormalRect(*this, live))
        m_normalRect = *r;
    else if (live.known && !live.maximized && !live.iconified)
        m_normalRectSettle.StartOnce(kNormalRectSettleMs); // wx has not caught up yet
}

void CMainFrame::OnClose(wxCloseEvent& e)
{
    TheApp().BeginExitSettings();
    SavePlacements();
    if (m_drawSettings) {
        m_drawSettings->Destroy();
        m_drawSettings = nullptr;
    }
    if (m_sidePanel && m_sidePanel->Statistics())
        m_sidePanel->Statistics()->SetStatsAroundPoint(nullptr);
    if (m_statsAroundPoint) {
        m_statsAroundPoint->Destroy();
        m_statsAroundPoint = nullptr;
    }
    // The document closes now, while every window is whole: the view copies
    // its position into the engine settings, the document writes the base's
    // cache. Everything else the program writes at the end follows at once,
    // before GTK starts taking the windows down.
    if (wxDocManager* documents = GetDocumentManager(); documents && !documents->CloseDocuments(!e.CanVeto())) {
        TheApp().EndExitSettings();
        e.Veto();
        return;
    }
    SaveClientCache();
    TheApp().SaveBeforeExit();
    e.Skip(); // the frame is destroyed
}

void CMainFrame::AttachMapWindow(wxWindow* window)
{
    m_aui.AddPane(window, wxAuiPaneInfo().Name("Carte").CenterPane());
    m_aui.Update();
}

void CMainFrame::SetActiveView(CTibravelView* view)
{
    m_activeView = view;
    if (m_sidePanel)
        if (CMapOptionsPage* page = m_sidePanel->MapOptions())
            page->BindView(view, view ? view->GetFormatId() : -1, view);
    if (CStatisticsPanel* stats = m_sidePanel ? m_sidePanel->Statistics() : nullptr) {
        stats->SetView(view);
        if (view && m_statsAroundPoint)
            view->SetStatisticsHooks(
                [this](float x, float y) {
                    if (!m_statsAroundPoint)
                        return;
                    m_statsAroundPoint->SetCentre(x, y);
                    m_statsAroundPoint->Show(); // GTK tool windows show without taking the focus
                },
                [this](double value) {
                    if (m_statsAroundPoint)
                        m_statsAroundPoint->ShowHoverValue(value);
                },
                [stats](int level) { stats->ExportStatistics(level); });
        if (view) {
            view->SetStatTypeQuery([stats] { return stats->GetStatType(); });
            view->SetClientMailHook([stats](const SalesClientRecord* client, bool around) {
                around ? stats->ClientsPage()->EmailClientsAround(client) : stats->ClientsPage()->EmailClient(client);
            });
        }
    }
    HandViewToReperage(view);
    if (m_sidePanel && m_sidePanel->AddressSearch()) {
        m_sidePanel->AddressSearch()->SetView(view);
        m_sidePanel->AddressSearch()->SetGeocodeUi(&GeocodeUi());
    }
    if (CRoutePanel* route = m_sidePanel ? m_sidePanel->Route() : nullptr) {
        route->SetView(view);
        route->SetGeocodeUi(&GeocodeUi());
        if (view)
            view->SetRouteStepHook([route](const RoadSegment& segment, const RouteStepPlacement& step) {
                route->AddRoutePoint(&segment, step.houseNumber, step.fraction, step.sideFlag, step.firstOffset,
                                     step.secondOffset);
            });
    }
    WireContactsPage(view);
    ShowMapWidth(view ? view->MapWidthMetres() : 100000.0f);
}

void CMainFrame::AddressDatabaseChanged()
{
    if (CAddressSearchPanel* search = m_sidePanel ? m_sidePanel->AddressSearch() : nullptr)
        search->RefreshBases();
}

void CMainFrame::ShowMapWidth(float metres)
{
    if (m_toolbar)
        m_toolbar->ShowMapWidth(metres);
}

void CMainFrame::ShowMessage(const std::string& text)
{
    TheApp().ShowMessage(text);
}

bool CMainFrame::IsDirectoryEdition() const
{
    return m_edition.isDirectoryEdition;
}

void CMainFrame::ShowPixelInfo(int x, int y, const wxRect& mapRect)
{
    if (m_drawSettings)
        m_drawSettings->ShowPixelInfo(x, y, mapRect);
}

void CMainFrame::ShowMapOptions(CTibravelView* view)
{
    if (view)
        m_sidePanel->MapOptions()->BindView(view, view->GetFormatId(), view);
    ShowPage(kMapOptionsPage);
}

void CMainFrame::ActivateView()
{
    if (m_activeView)
        m_activeView->Activate(true);
}

void CMainFrame::ReinitViewRenderer()
{
    if (m_activeView)
        m_activeView->InitRenderer();
}

void CMainFrame::ApplyPageFormat(bool statistics)
{
    const int id = RememberedFormat(statistics);
    CMapOptionsPage* page = m_sidePanel ? m_sidePanel->MapOptions() : nullptr;
    if (id != -1 && page && page->IsBound())
        page->SelectFormat(id);
}

void CMainFrame::OpenPage(int page)
{
    ShowPage(page);
    if (page < 0 || page >= kSidePanelPageCount || m_sidePanel->Current() != page)
        return;
    const PageFormat format = kSidePanelPages[page].formatAfterClick;
    if (format != PageFormat::None)
        ApplyPageFormat(format == PageFormat::Statistics);
}

void CMainFrame::FocusPage()
{
    const int page = m_sidePanel->Current();
    if (page >= 0 && page < kSidePanelPageCount)
        tvc::FocusFirstField(m_sidePanel->Page(page));
}

// F6 and Shift+F6 go from the map to the side panel's page and back, the
// two panes of the window.
void CMainFrame::NextPane()
{
    wxGLCanvas* map = m_activeView ? m_activeView->GLCanvas() : nullptr;
    const bool paneShown = m_aui.GetPane(kPaneName).IsShown();
    if (MapHasTheKeys() && paneShown)
        FocusPage();
    else if (map)
        map->SetFocus();
}

void CMainFrame::ShowPage(int page)
{
    wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    if (!pane.IsShown()) {
        pane.Show(true);
        m_aui.Update();
    }
    m_sidePanel->SelectPage(page);
}

FrameState CMainFrame::CommandContext() const
{
    FrameState s;
    s.directoryEdition = m_edition.isDirectoryEdition;
    const wxAuiPaneInfo& pane = const_cast<wxAuiManager&>(m_aui).GetPane(kPaneName);
    s.visiblePage = pane.IsOk() && pane.IsShown() && m_sidePanel ? m_sidePanel->Current() : -1;
    s.toolbarShown = GetToolBar() && GetToolBar()->IsShown();
    s.statusBarShown = GetStatusBar() && GetStatusBar()->IsShown();
    s.currentTool = m_currentTool;
    s.Provide(Subsystem::MapView);
    s.Provide(Subsystem::MessagingAccount);
    s.Provide(Subsystem::Messaging);
    s.Provide(Subsystem::ContactBases);
    s.Provide(Subsystem::SalesFolders);
    s.Provide(Subsystem::DirectoryExtras);
    s.salesFolderOpen = m_salesFolder != nullptr;
    s.contactBaseLoaded = m_contactBase != nullptr;
    return s;
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& e)
{
    if (e.GetId() >= wxID_LOWEST && e.GetId() <= wxID_HIGHEST) {
        e.Skip(); // wx's own commands
        return;
    }
    const CommandState state = GetCommandState(CommandOf(e.GetId()), CommandContext());
    e.Enable(state.enabled);
    if (e.IsCheckable())
        e.Check(state.checked);
}

void CMainFrame::OnCommand(wxCommandEvent& e)
{
    if (e.GetId() >= wxID_LOWEST && e.GetId() <= wxID_HIGHEST) {
        e.Skip();
        return;
    }
    CTibravelApp& app = TheApp();
    if (!GetCommandState(CommandOf(e.GetId()), CommandContext()).enabled)
        return;
    if (RunDocumentCommand(CommandOf(e.GetId())))
        return;
    // A page chosen from the menu takes the keys: its first field has the focus.
    switch (CommandOf(e.GetId())) {
    case cmd::kAddressSearch:
        OpenPage(kAddressSearchPage);
        FocusPage();
        break;
    case cmd::kReperage:
        OpenPage(kReperagePanelPage);
        FocusPage();
        break;
    case cmd::kRoutePlanning:
        if (m_edition.isDirectoryEdition) {
            ShowPage(m_sidePanel->Current());
            app.ShowMessage("Cette option n'est pas disponible sur cette version de logiciel.");
        } else {
            OpenPage(kRoutePage);
            FocusPage();
        }
        break;
    case cmd::kContacts:
        ShowPage(5);
        FocusPage();
        break;
    case cmd::kMapOptions:
        ShowMapOptions(m_activeView);
        FocusPage();
        break;
    case cmd::kDrawSettings:
        m_drawSettings->Show();
        m_drawSettings->Raise();
        break;
    case cmd::kViewToolbar:
        GetToolBar()->Show(!GetToolBar()->IsShown());
        SendSizeEvent();
        break;
    case cmd::kViewStatusBar:
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        break;
    case cmd::kHelp:
        app.OpenHelp();
        break;
    case cmd::kAbout: {
        CAboutDialog about(this, m_edition);
        about.ShowModal();
        break;
    }
    case cmd::kSubscription: {
        CSubscriptionDialog dialog(this);
        dialog.ShowModal();
        break;
    }
    case cmd::kSendTracking: {
        CSendTrackingDialog dialog(this);
        dialog.ShowModal();
        break;
    }
    case cmd::kSendSms:
    case cmd::kSendFax:
    case cmd::kSendLetter: {
        const int mode = CommandOf(e.GetId()) == cmd::kSendSms   ? kMessageSms
                         : CommandOf(e.GetId()) == cmd::kSendFax ? kMessageFax
                                                                 : kMessageLetter;
        CComposeDialog dialog(mode, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        dialog.ShowModal();
        break;
    }
    case cmd::kPrintSetup: {
        wxPageSetupDialog setup(this);
        setup.ShowModal();
        break;
    }
    case cmd::kExit:
        Close();
        break;
    default:
        break;
    }
}

void CMainFrame::OnFormatCombo(wxCommandEvent&)
{
    if (CMapOptionsPage* page = m_sidePanel->MapOptions())
        page->SyncToolbarFormat();
    ActivateView();
}

void CMainFrame::OnPaneClose(wxAuiManagerEvent& e)
{
    ActivateView();
    e.Skip();
}

void CMainFrame::OnIdleKeys(wxIdleEvent& e)
{
    static const wxKeyCode keys[3] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};
    static const char* const texts[3] = {"MAJ", "NUM", "DEF"};
    if (wxStatusBar* bar = GetStatusBar()) {
        for (int i = 0; i < 3; ++i) {
            const bool on = wxGetKeyState(keys[i]);
            if (on != m_lockKeys[i] || bar->GetStatusText(i + 1).empty() != !on) {
                m_lockKeys[i] = on;
                bar->SetStatusText(on ? texts[i] : "", i + 1);
            }
        }
    }
    e.Skip();
}
