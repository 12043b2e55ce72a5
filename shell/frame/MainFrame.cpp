/*
 * Builds the main window: a toolbar with a scale list and a format choice, a four-pane status bar,
 * the menus, the accelerator keys and a dockable "Outils" side pane placed by a wxAuiManager; the
 * map window joins later as the centre pane. The frame and pane placements are read from two
 * per-user registry strings, "AfficheCar" and "AfficheApp", at construction and written back on
 * close, while m_normalRect follows every move or resize of the restored window. Every command id
 * in the command range passes through OnUpdateCommand and OnCommand, which ask GetCommandState
 * with a FrameState snapshot built by CommandContext. wx's own ids are left to wx.
 */
#include "shell/frame/MainFrame.h"

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "shell/app/AppUiServices.h"
#include "shell/controls/core/ScaleList.h"
#include "shell/frame/AboutDialog.h"
#include "shell/frame/DrawSettingsDialog.h"
#include "shell/frame/FrameText.h"
#include "shell/frame/MapOptionsPage.h"
#include "shell/frame/SidePanel.h"
#include "shell/frame/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/framecore/SidePanelPages.h"
#include "shell/view/TibravelView.h"

namespace {

// Serves as both the AUI name, by which every GetPane call here finds the side pane, and its
// caption.
constexpr const char* kPaneName = "Outils";
// Default side pane size, used as its best and floating size and as the fallback when a floating
// size is not positive.
constexpr int kPaneWidth = 330;
constexpr int kPaneHeight = 445;

// The user's interface settings of the product (Software\Dravelin\<key>\Settings).
CRegistrySettings UserSettings(const EditionSettings& edition)
{
    // Each call builds a fresh settings object on a key under HKEY_CURRENT_USER, made from
    // kMakerKey and the edition's product key.
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, (std::string("Software\\") + kMakerKey + "\\" + edition.productKey).c_str());
    return reg;
}

// One row of a BuildMenu list. When id is 0 the row becomes a separator and text and kind are
// ignored.
struct MenuItem {
    int id; // 0: separator
    const char* text; // Windows-1252
    wxItemKind kind = wxITEM_NORMAL;
};

// Returns a new menu that the caller must hand to a menu bar or delete. Texts are converted from
// Windows-1252 while the list is walked, so the pointers only need to live for the call.
wxMenu* BuildMenu(std::initializer_list<MenuItem> items)
{
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(WxIdOf(item.id), FromCp1252(item.text), wxEmptyString, item.kind);
    }
    return menu;
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const EditionSettings& edition, CAppUiServices& services,
                       CMapSettings& engineSettings)
    : m_edition(edition), m_services(services), m_engineSettings(engineSettings)
{
    // Must come before Create, because Create takes the position and size from m_normalRect.
    RestoreFramePlacement();
    Create(manager, nullptr, wxID_ANY, FromCp1252(edition.productName), m_normalRect.GetPosition(),
           m_normalRect.GetSize(), wxDEFAULT_FRAME_STYLE);
    // The manager must know its frame before CreateToolsPane adds the side pane to it.
    m_aui.SetManagedWindow(this);

    CreateToolBarAndCombos();
    CreateStatusBarPanes();
    CreateMenus();
    CreateAccelerators();
    // The clients' geocoding cache comes with the sales folders.
    CreateToolsPane();
    // Created once and kept hidden until the draw settings command shows it; OnClose destroys it.
    m_drawSettings = new CDrawSettingsDialog(this, m_services, edition.productKey);
    m_normalFormat = 0;
    // Takes the engine's current format when it is positive, otherwise format 3; for example a
    // current format of 0 gives 3.
    m_statisticsFormat = m_engineSettings.m_currentFormat > 0 ? m_engineSettings.m_currentFormat : 3;

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // Window ids stop at 32767: the two lists of the toolbar take free ids.
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, kFirstCommandWxId, kLastCommandWxId);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, kFirstCommandWxId, kLastCommandWxId);
    // Idle time polls the lock keys for the status bar panes.
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleKeys, this);
    Bind(wxEVT_AUI_PANE_CLOSE, &CMainFrame::OnPaneClose, this);
    // Move and size both refresh m_normalRect, which is saved as the restored window rectangle.
    Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
}

CMainFrame::~CMainFrame()
{
    // Detaches the AUI manager from the frame before the frame and its panes are destroyed.
    m_aui.UnInit();
}

// An empty saved string gives a default placement sized from the display. Only a saved string can
// set m_maximisedAtStart; otherwise it keeps its initial value.
void CMainFrame::RestoreFramePlacement()
{
    const std::string text = UserSettings(m_edition).GetString("Settings", "AfficheCar", "");
    FramePlacement p;
    if (!text.empty()) {
        p = ParseFramePlacement(text);
        m_maximisedAtStart = p.Maximized();
    } else {
        const wxSize screen = wxGetDisplaySize();
        p = DefaultFramePlacement(screen.x, screen.y);
    }
    m_normalRect = wxRect(p.x, p.y, p.width, p.height);
}

// Maximising before Show makes the window appear maximised at once, while m_normalRect keeps the
// restored rectangle.
void CMainFrame::ShowAtStart()
{
    if (m_maximisedAtStart)
        Maximize(true);
    Show(true);
}

void CMainFrame::CreateToolBarAndCombos()
{
    m_toolbar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL);
    const wxSize size(32, 32);
    m_toolbar->SetToolBitmapSize(size);
    // Adds a plain tool with no label: a stock bitmap at 32 by 32 and a tooltip converted from
    // Windows-1252.
    auto tool = [&](int id, const wxArtID& art, const char* tip) {
        m_toolbar->AddTool(WxIdOf(id), wxEmptyString, wxArtProvider::GetBitmap(art, wxART_TOOLBAR, size),
                           FromCp1252(tip));
    };
    tool(cmd::kLoadContactBase, wxART_FILE_OPEN, "Charger une base de contacts");
    m_toolbar->AddSeparator();
    tool(cmd::kSendSms, wxART_NEW, "Envoyer un sms");
    tool(cmd::kSendFax, wxART_REPORT_VIEW, "Envoyer un fax");
    tool(cmd::kSendLetter, wxART_HELP_PAGE, "Envoyer un courrier");
    m_toolbar->AddSeparator();
    tool(cmd::kPrint, wxART_PRINT, "Imprimer");
    tool(cmd::kCopy, wxART_COPY, "Copier l'image carte");
    m_toolbar->AddSeparator();
    // The hand and zoom tools are check tools, so their update handler can show which tool is
    // current.
    m_toolbar->AddTool(WxIdOf(cmd::kHandTool), wxEmptyString, wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, size),
                       FromCp1252("Outil Main"), wxITEM_CHECK);
    m_toolbar->AddTool(WxIdOf(cmd::kZoomTool), wxEmptyString, wxArtProvider::GetBitmap(wxART_FIND, wxART_TOOLBAR, size),
                       FromCp1252("Outil Zoom"), wxITEM_CHECK);
    m_toolbar->AddSeparator();
    // Entry 0 of this list is overwritten by ShowMapWidth with the current map width.
    wxArrayString scales;
    for (const std::string& s : tvc::ScaleListEntries())
        scales.Add(FromCp1252(s));
    // Read-only, so the user can only pick a listed entry.
    m_scaleCombo = new wxComboBox(m_toolbar, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1),
                                  scales, wxCB_READONLY);
    m_toolbar->AddControl(m_scaleCombo);
    tool(cmd::kZoomIn, wxART_PLUS, "Agrandir");
    tool(cmd::kZoomOut, wxART_MINUS, "R\xE9" "duire");
    tool(cmd::kFullView, wxART_GO_HOME, "Vue g\xE9n\xE9rale");
    m_toolbar->AddSeparator();
    // Starts empty. CMapOptionsPage::BindView appends one title per format id, so a position in
    // this choice is a format id.
    m_formatCombo = new wxChoice(m_toolbar, wxID_ANY, wxDefaultPosition, wxSize(180, -1));
    m_toolbar->AddControl(m_formatCombo);
    m_toolbar->AddSeparator();
    tool(cmd::kAbout, wxART_INFORMATION, "A propos");
    // Lays out the toolbar once every tool and control has been added.
    m_toolbar->Realize();
    m_formatCombo->Bind(wxEVT_CHOICE, &CMainFrame::OnFormatCombo, this);
    // The scale list's choice travels on to the view under its command id.
    m_scaleCombo->Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) {
        // The id is rewritten before Skip lets the event continue on its way.
        e.SetId(cmd::kScaleCombo);
        e.Skip();
    });
}

void CMainFrame::CreateStatusBarPanes()
{
    // Pane 0 takes the free width. Panes 1 to 3 hold the lock key texts that OnIdleKeys writes.
    CreateStatusBar(4);
    const int widths[4] = {-1, 44, 44, 44};
    GetStatusBar()->SetStatusWidths(4, widths);
}

void CMainFrame::CreateMenus()
{
    // The product name in quotes. The "\tF1" in the help text only shows the key beside the item;
    // the F1 key itself comes from the accelerator table.
    const std::string name = std::string("\"") + m_edition.productName + "\"";
    const std::string help = "Aide de " + name + " \tF1";
    const std::string about = "&A propos de " + name;

    auto* file = BuildMenu({{cmd::kLoadContactBase, "Charger une base de contacts..."}});
    // The CSV export exists only in the directory edition.
    if (m_edition.isDirectoryEdition)
        file->Append(WxIdOf(cmd::kExportBaseCsv), FromCp1252("&Convertir la base en (.csv) pour Excel..."),
                     FromCp1252("Conversion la base en fichier CSV pour MS Excell"));
    file->Append(WxIdOf(cmd::kCloseContactBase), FromCp1252("Fermer la base de contacts"));
    file->AppendSeparator();
    file->Append(WxIdOf(cmd::kPrint), FromCp1252("&Imprimer...\tCtrl+P"));
    file->Append(WxIdOf(cmd::kPrintPreview), FromCp1252("Aper\xE7u a&vant impression"));
    file->Append(WxIdOf(cmd::kPrintSetup), FromCp1252("C&onfiguration de l'impression..."));
    file->AppendSeparator();
    file->Append(WxIdOf(cmd::kExportImage), FromCp1252("&Exporter l'image carte dans un fichier... "));
    file->Append(WxIdOf(cmd::kMailImage), FromCp1252("Envoyer l'image carte en &pi\xE8" "ce jointe..."));
    file->AppendSeparator();
    file->Append(WxIdOf(cmd::kExit), FromCp1252("&Quitter"));

    wxMenu* edit = BuildMenu({{cmd::kCopy, "&Copier l'image carte\tCtrl+C"},
                              {0, ""},
                              {cmd::kExportImage, "&Exporter l'image carte dans un fichier... "},
                              {cmd::kMailImage, "Envoyer l'image carte en &pi\xE8" "ce jointe..."}});

    auto* tools = BuildMenu({{cmd::kAddressSearch, "&Recherche d'adresse...", wxITEM_CHECK},
                             {cmd::kContacts, "Affichage des &contacts", wxITEM_CHECK},
                             {cmd::kReperage, "R&ep\xE9rage...", wxITEM_CHECK}});
    // Route planning is listed only outside the directory edition. OnCommand still answers the
    // command in the directory edition with a message.
    if (!m_edition.isDirectoryEdition)
        tools->Append(WxIdOf(cmd::kRoutePlanning), FromCp1252("Calcul d'&itin\xE9raires..."), wxEmptyString, wxITEM_CHECK);
    tools->AppendSeparator();
    tools->Append(WxIdOf(cmd::kSendSms), FromCp1252("Envoyer un sms..."));
    tools->Append(WxIdOf(cmd::kSendFax), FromCp1252("Envoyer un fax..."));
    tools->Append(WxIdOf(cmd::kSendLetter), FromCp1252("Envoyer un courrier..."));

    wxMenu* map = BuildMenu({{cmd::kHandTool, "Outil &Main", wxITEM_CHECK},
                             {cmd::kZoomTool, "Outil &Zoom", wxITEM_CHECK},
                             {0, ""},
                             {cmd::kZoomIn, "&Agrandir"},
                             {cmd::kZoomOut, "&R\xE9" "duire"},
                             {cmd::kFullView, "&Vue g\xE9n\xE9rale"},
                             {cmd::kMapOptions, "&Options Carte...", wxITEM_CHECK}});
    wxMenu* view = BuildMenu({{cmd::kViewToolbar, "&Barre d'outils", wxITEM_CHECK},
                              {cmd::kViewStatusBar, "Barre d'\xE9&tat", wxITEM_CHECK}});
    // help and about outlive this call, so their c_str pointers stay valid while BuildMenu reads
    // them.
    wxMenu* helpMenu = BuildMenu({{cmd::kHelp, help.c_str()},
                                  {0, ""},
                                  {cmd::kSubscription, "Inscription au service sms, fax et courriers..."},
                                  {cmd::kSendTracking, "Suivi des fax et des courriers..."},
                                  {0, ""},
                                  {cmd::kAbout, about.c_str()}});

    // The menu bar takes ownership of the six menus appended to it.
    auto* bar = new wxMenuBar;
    bar->Append(file, "&Fichier");
    bar->Append(edit, "&Edition");
    bar->Append(tools, "&Outils");
    bar->Append(map, "&Carte");
    bar->Append(view, "&Affichage");
    bar->Append(helpMenu, "&?");
    SetMenuBar(bar);
}

void CMainFrame::CreateAccelerators()
{
    // Adds keys with no menu item, such as Ctrl+S, Alt+G and the arrow and numeric keypad keys
    // that pan the map. Ctrl+Insert copies like Ctrl+C.
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'C', WxIdOf(cmd::kCopy)},
        {wxACCEL_CTRL, WXK_INSERT, WxIdOf(cmd::kCopy)},
        {wxACCEL_CTRL, 'P', WxIdOf(cmd::kPrint)},
        {wxACCEL_CTRL, 'S', WxIdOf(cmd::kSave)},
        {wxACCEL_ALT, 'G', WxIdOf(cmd::kDrawSettings)},
        {wxACCEL_NORMAL, WXK_F1, WxIdOf(cmd::kHelp)},
        {wxACCEL_NORMAL, WXK_NUMPAD_ADD, WxIdOf(cmd::kZoomIn)},
        {wxACCEL_NORMAL, WXK_NUMPAD_SUBTRACT, WxIdOf(cmd::kZoomOut)},
        {wxACCEL_NORMAL, WXK_NUMPAD5, WxIdOf(cmd::kFullView)},
        {wxACCEL_NORMAL, WXK_RIGHT, WxIdOf(cmd::kPanRight)},
        {wxACCEL_NORMAL, WXK_NUMPAD6, WxIdOf(cmd::kPanRight)},
        {wxACCEL_NORMAL, WXK_LEFT, WxIdOf(cmd::kPanLeft)},
        {wxACCEL_NORMAL, WXK_NUMPAD4, WxIdOf(cmd::kPanLeft)},
        {wxACCEL_NORMAL, WXK_DOWN, WxIdOf(cmd::kPanDown)},
        {wxACCEL_NORMAL, WXK_NUMPAD2, WxIdOf(cmd::kPanDown)},
        {wxACCEL_NORMAL, WXK_UP, WxIdOf(cmd::kPanUp)},
        {wxACCEL_NORMAL, WXK_NUMPAD8, WxIdOf(cmd::kPanUp)},
        {wxACCEL_NORMAL, WXK_NUMPAD1, WxIdOf(cmd::kPanDownLeft)},
        {wxACCEL_NORMAL, WXK_NUMPAD3, WxIdOf(cmd::kPanDownRight)},
        {wxACCEL_NORMAL, WXK_NUMPAD7, WxIdOf(cmd::kPanUpLeft)},
        {wxACCEL_NORMAL, WXK_NUMPAD9, WxIdOf(cmd::kPanUpRight)},
    };
    // The count is taken from the array itself, so adding an entry needs no other change.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
}

// The side pane docks only left or right, since top and bottom docking are turned off. The saved
// placement is applied before the single Update.
void CMainFrame::CreateToolsPane()
{
    m_sidePanel = new CSidePanel(this, m_edition, m_engineSettings);
    m_aui.AddPane(m_sidePanel, wxAuiPaneInfo()
                                   .Name(kPaneName)
                                   .Caption(kPaneName)
                                   .Left()
                                   .BestSize(kPaneWidth, kPaneHeight)
                                   .MinSize(120, 120)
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

// Sizes are applied only when both dimensions are positive. Top maps to left and bottom to right,
// because the pane cannot dock above or below. Any other dock value leaves the docking as built.
void CMainFrame::RestorePanePlacement(const std::string& text)
{
    const PanePlacement p = ParsePanePlacement(text);
    wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    if (p.vertWidth > 0 && p.vertHeight > 0)
        pane.BestSize(p.vertWidth, p.vertHeight);
    if (p.floatWidth > 0 && p.floatHeight > 0)
        pane.FloatingSize(p.floatWidth, p.floatHeight);
    switch (p.dock) {
    case kDockFloating: {
        const wxSize screen = wxGetDisplaySize();
        // The saved point and the display size go to FloatingPanePosition, which gives the
        // position actually used.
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

// Inverse of RestorePanePlacement. The pane counts as visible only when AUI shows it and the panel
// is really on screen. Any dock other than floating or right is saved as left.
PanePlacement CMainFrame::CurrentPanePlacement()
{
    wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    PanePlacement p;
    p.visible = pane.IsShown() && m_sidePanel->IsShownOnScreen() ? 1 : 0;
    const wxPoint origin = m_sidePanel->GetScreenPosition();
    p.x = origin.x;
    p.y = origin.y;
    if (pane.IsFloating())
        p.dock = kDockFloating;
    else if (pane.dock_direction == wxAUI_DOCK_RIGHT)
        p.dock = kDockRight;
    else
        p.dock = kDockLeft;
    const wxSize size = m_sidePanel->GetSize();
    // While floating, the panel's size is the floating size, so the docked size saved is the
    // pane's best size. Docked at 330 by 600, the saved size is 330 by 600.
    p.vertWidth = pane.IsFloating() ? pane.best_size.x : size.x;
    p.vertHeight = pane.IsFloating() ? pane.best_size.y : size.y;
    // A floating size that is not positive falls back to 330 by 445.
    p.floatWidth = pane.floating_size.x > 0 ? pane.floating_size.x : kPaneWidth;
    p.floatHeight = pane.floating_size.y > 0 ? pane.floating_size.y : kPaneHeight;
    return p;
}

FramePlacement CMainFrame::CurrentFramePlacement() const
{
    FramePlacement p;
    // When maximised or iconised the saved rectangle is m_normalRect, so the next start restores
    // the normal size and not the full screen.
    const wxRect r = IsMaximized() || IsIconized() ? m_normalRect : GetRect();
    p.x = r.x;
    p.y = r.y;
    p.width = r.width;
    p.height = r.height;
    // The visible and maximize bits are added to the overlapped style as the frame stands now.
    // RestoreFramePlacement reads the maximized state back from this style.
    p.style = kStyleOverlappedWindow | (IsShown() ? kStyleVisible : 0) | (IsMaximized() ? kStyleMaximize : 0);
    return p;
}

// Writes the pane placement and the frame placement into the same Settings section they are read
// from.
void CMainFrame::SavePlacements()
{
    CRegistrySettings reg = UserSettings(m_edition);
    reg.SetString("Settings", "AfficheApp", FormatPanePlacement(CurrentPanePlacement()).c_str());
    reg.SetString("Settings", "AfficheCar", FormatFramePlacement(CurrentFramePlacement()).c_str());
}

void CMainFrame::OnMoveOrSize(wxEvent& e)
{
    // Only a shown, normal window updates the rectangle, so a maximise or minimise never
    // overwrites the size to restore.
    if (IsShown() && !IsMaximized() && !IsIconized())
        m_normalRect = GetRect();
    // Skip lets the default move and size handling, such as the layout, still run.
    e.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& e)
{
    // Saves while the pane and frame still exist, because CurrentPanePlacement asks them for their
    // positions.
    SavePlacements();
    if (m_drawSettings) {
        m_drawSettings->Destroy();
        m_drawSettings = nullptr;
    }
    // A non-null dialog is destroyed and cleared here, so the pointer is never left dangling after
    // close.
    e.Skip(); // the document closes and the frame is destroyed
}

void CMainFrame::AttachMapWindow(wxWindow* window)
{
    // The map window becomes the AUI centre pane named "Carte", filling what the side pane leaves.
    m_aui.AddPane(window, wxAuiPaneInfo().Name("Carte").CenterPane());
    m_aui.Update();
}

// A null view unbinds the map options page with format -1 and shows a width of 100000 metres.
void CMainFrame::SetActiveView(CTibravelView* view)
{
    m_activeView = view;
    if (m_sidePanel)
        if (CMapOptionsPage* page = m_sidePanel->MapOptions())
            page->BindView(view, view ? view->GetFormatId() : -1, view);
    ShowMapWidth(view ? view->MapWidthMetres() : 100000.0f);
}

void CMainFrame::ShowMapWidth(float metres)
{
    // Does nothing until the scale list exists and has at least one entry.
    if (!m_scaleCombo || m_scaleCombo->GetCount() == 0)
        return;
    const wxString text = FromCp1252(tvc::FormatMapWidth(metres));
    // An unchanged text returns early, so the selection is not reset on every call.
    if (m_scaleCombo->GetString(0) == text)
        return;
    m_scaleCombo->SetString(0, text);
    m_scaleCombo->SetSelection(0);
}

void CMainFrame::ShowMapOptions(CTibravelView* view)
{
    // Rebinds only for a non-null view. A null view leaves the page bound to whatever it had, and
    // the page is shown all the same.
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

// Nothing happens when the remembered id is -1 or when the page has no engine bound.
void CMainFrame::ApplyPageFormat(bool statistics)
{
    const int id = RememberedFormat(statistics);
    CMapOptionsPage* page = m_sidePanel ? m_sidePanel->MapOptions() : nullptr;
    if (id != -1 && page && page->IsBound())
        page->SelectFormat(id);
}

// Update runs only when the pane was hidden, which avoids a relayout when the page merely changes.
void CMainFrame::ShowPage(int page)
{
    wxAuiPaneInfo& pane = m_aui.GetPane(kPaneName);
    if (!pane.IsShown()) {
        pane.Show(true);
        m_aui.Update();
    }
    m_sidePanel->SelectPage(page);
}

// Snapshot of the frame that GetCommandState uses to decide whether each command is enabled and
// checked.
FrameState CMainFrame::CommandContext() const
{
    FrameState s;
    s.directoryEdition = m_edition.isDirectoryEdition;
    // GetPane is not const, hence the cast. A missing or hidden pane gives visiblePage -1.
    const wxAuiPaneInfo& pane = const_cast<wxAuiManager&>(m_aui).GetPane(kPaneName);
    s.visiblePage = pane.IsOk() && pane.IsShown() && m_sidePanel ? m_sidePanel->Current() : -1;
    s.toolbarShown = GetToolBar() && GetToolBar()->IsShown();
    s.statusBarShown = GetStatusBar() && GetStatusBar()->IsShown();
    s.currentTool = m_currentTool;
    s.Provide(Subsystem::MapView);
    return s;
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& e)
{
    // Ids inside wx's reserved range, such as the print preview's own, are left to their standard
    // handlers.
    if (e.GetId() >= wxID_LOWEST && e.GetId() <= wxID_HIGHEST) {
        e.Skip(); // wx's own commands
        return;
    }
    const CommandState state = GetCommandState(CommandOf(e.GetId()), CommandContext());
    e.Enable(state.enabled);
    // Only checkable items take the checked state.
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
    // The state is asked again here, so that a command reaching the frame by any route runs only
    // when enabled.
    if (!GetCommandState(CommandOf(e.GetId()), CommandContext()).enabled)
        return;
    switch (CommandOf(e.GetId())) {
    case cmd::kAddressSearch:
        ShowPage(0);
        // Each page change reapplies the remembered normal format; false selects the normal one,
        // not the statistics one.
        ApplyPageFormat(false);
        break;
    case cmd::kReperage:
        ShowPage(2);
        ApplyPageFormat(false);
        break;
    case cmd::kRoutePlanning:
        if (m_edition.isDirectoryEdition) {
            // Re-shows the current page instead of switching, then explains why.
            ShowPage(m_sidePanel->Current());
            app.ShowMessage("Cette option n'est pas disponible sur cette version de logiciel.");
        } else {
            ShowPage(kRoutePage);
            ApplyPageFormat(false);
        }
        break;
    case cmd::kContacts:
        ShowPage(5);
        break;
    case cmd::kMapOptions:
        ShowMapOptions(m_activeView);
        break;
    case cmd::kDrawSettings:
        m_drawSettings->Show();
        m_drawSettings->Raise();
        break;
    case cmd::kViewToolbar:
        GetToolBar()->Show(!GetToolBar()->IsShown());
        // The size event lays the frame out again around the shown or hidden bar.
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
        // The modal dialogs live on the stack for the length of ShowModal.
        CAboutDialog about(this, m_edition);
        about.ShowModal();
        break;
    }
    case cmd::kPrintSetup: {
        wxPageSetupDialog setup(this);
        setup.ShowModal();
        break;
    }
    case cmd::kExit:
        // Closing goes through OnClose, so the placements are saved.
        Close();
        break;
    default:
        break;
    }
}

void CMainFrame::OnFormatCombo(wxCommandEvent&)
{
    // The page takes its format from the toolbar choice, and the view is then activated again
    // after the click.
    if (CMapOptionsPage* page = m_sidePanel->MapOptions())
        page->SyncToolbarFormat();
    ActivateView();
}

void CMainFrame::OnPaneClose(wxAuiManagerEvent& e)
{
    // Skip lets AUI carry on and hide the pane after the view is activated.
    ActivateView();
    e.Skip();
}

void CMainFrame::OnIdleKeys(wxIdleEvent& e)
{
    // Caps, num and scroll lock, written to status panes 1 to 3 in that order.
    static const wxKeyCode keys[3] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};
    static const char* const texts[3] = {"MAJ", "NUM", "DEF"};
    if (wxStatusBar* bar = GetStatusBar()) {
        for (int i = 0; i < 3; ++i) {
            const bool on = wxGetKeyState(keys[i]);
            // Rewrites a pane when the key changes, or when the pane's text no longer matches the
            // key, for example empty while the key is on.
            if (on != m_lockKeys[i] || bar->GetStatusText(i + 1).empty() != !on) {
                m_lockKeys[i] = on;
                bar->SetStatusText(on ? texts[i] : "", i + 1);
            }
        }
    }
    e.Skip();
}
