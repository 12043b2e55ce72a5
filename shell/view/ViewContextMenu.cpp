// The map's context menu and its three commands.
#include "shell/view/TibravelView.h"

#include <memory>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/glcanvas.h>
#include <wx/settings.h>

#include "mapengine/style/MapFormat.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "shell/framecore/FrameMenu.h"
#include "shell/view/ViewHost.h"
#include "shell/viewcore/MapContextMenu.h"

namespace {

constexpr int kRoadLayers[] = {201, 202, 203, 204, 205};
constexpr float kRoadPixels = 10;
constexpr int kRoutePage = 3;
constexpr int kReperagePage = 2;
constexpr int kContactsPage = 5;
// Bitmaps of toolbar 184.
constexpr unsigned kMenuNormal = 223;
constexpr unsigned kMenuHot = 224;
constexpr unsigned kMenuDisabled = 225;

// A GTK menu's items keep the states they were made with.
struct MenuStates {
    wxMenu* menu;
    void OnUpdate(wxUpdateUIEvent& e)
    {
        if (const wxMenuItem* item = menu->FindItem(e.GetId()))
            e.Enable(item->IsEnabled());
        else
            e.Skip();
    }
};

} // namespace

void CTibravelView::ShowContextMenu(const wxPoint& client)
{
    wxGLCanvas* canvas = GLCanvas();
    COwnerDrawMenu* items = PrepareContextMenu();
    if (!canvas || !items)
        return;
    if (!m_popup)
        m_popup = new COwnerDrawPopup(canvas, *items, m_window);
    m_popup->PopupAt(canvas->ClientToScreen(client));
}

// The menu key or Shift+F10 on the map: the menu of the map's centre, as a
// GTK menu, which the keyboard walks; "Repérage sur ce point" then takes
// the centre.
void CTibravelView::ShowKeyboardContextMenu()
{
    wxGLCanvas* canvas = GLCanvas();
    if (!canvas)
        return;
    const wxSize size = canvas->GetClientSize();
    const wxPoint centre(size.x / 2, size.y / 2);
    m_rightClick[0] = m_lastMouse[0] = centre.x;
    m_rightClick[1] = m_lastMouse[1] = centre.y;
    UpdateHover(centre.x, centre.y);
    HideBubble();
    COwnerDrawMenu* items = PrepareContextMenu();
    if (!items)
        return;
    GtkMenuOptions options;
    options.wxIdOf = [](unsigned command) { return WxMenuId(command); };
    std::unique_ptr<wxMenu> menu(BuildMenu(*items, options));
    // The choices go where the owner-drawn menu sends them.
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        wxCommandEvent command(wxEVT_MENU, static_cast<int>(CommandFromWxMenuId(e.GetId())));
        command.SetEventObject(m_window);
        m_window->GetEventHandler()->ProcessEvent(command);
    });
    // The items were enabled above: the update events go from the map to
    // the frame's command rules, which know nothing of them, and are
    // answered here first.
    MenuStates states{menu.get()};
    canvas->Bind(wxEVT_UPDATE_UI, &MenuStates::OnUpdate, &states);
    canvas->PopupMenu(menu.get(), centre);
    canvas->Unbind(wxEVT_UPDATE_UI, &MenuStates::OnUpdate, &states);
}

COwnerDrawMenu* CTibravelView::PrepareContextMenu()
{
    wxGLCanvas* canvas = GLCanvas();
    IViewHost* host = Host();
    if (!canvas || !host)
        return nullptr;
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<COwnerDrawMenu>();
        wxClientDC dc(canvas);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        m_contextMenu->LoadMenu(ViewContextMenuTemplate(),
                                [&dc](const std::string& s) { return dc.GetTextExtent(tvc::ToWx(s)).x; });
        // The images the application registered for toolbar 184 (none: no images).
        m_contextMenu->LoadToolbars(ViewContextToolbarButtons(), tvc::ToPixmap(tvc::ResourceBitmap(kMenuNormal)),
                                    tvc::ToPixmap(tvc::ResourceBitmap(kMenuDisabled)),
                                    tvc::ToPixmap(tvc::ResourceBitmap(kMenuHot)));
    }
    COwnerDrawMenu* items = m_contextMenu->GetSubMenu(0);
    if (!items)
        return nullptr;
    const MapContextMenuState state =
        MapContextMenuRules(m_hoverFoundContact, m_engine.GetFormatId(), host->IsDirectoryEdition());
    items->EnableMenuItem(mapmenu::kContactProperties, state.contactProperties);
    items->EnableMenuItem(mapmenu::kReperageHere, state.reperage);
    items->EnableMenuItem(mapmenu::kAddRouteStep, state.routeStep);
    const StatisticsAroundPointState around = StatisticsAroundPointNow();
    items->EnableMenuItem(mapmenu::kStatisticsAroundPoint, around.enabled);
    const bool clientHovered = HoveredClient() != nullptr;
    items->EnableMenuItem(mapmenu::kMessageToClient, clientHovered);
    items->EnableMenuItem(mapmenu::kMessageToNearbyClients, clientHovered);
    items->EnableMenuItem(mapmenu::kReperageAroundClient, clientHovered);
    if (!m_popup)
        m_popup = new COwnerDrawPopup(canvas, *items, m_window);
    m_popup->SetGreyedTip(mapmenu::kAddRouteStep, state.routeStepTip);
    m_popup->SetGreyedTip(mapmenu::kStatisticsAroundPoint, around.tip);
    return items;
}

void CTibravelView::OnContextMenu(wxContextMenuEvent& e)
{
    // A menu asked for from the keyboard comes without a position.
    if (e.GetPosition() == wxDefaultPosition)
        ShowKeyboardContextMenu();
    else
        ShowContextMenu(GLCanvas()->ScreenToClient(e.GetPosition()));
}

void CTibravelView::ReperageHere()
{
    if (m_hoverFoundClient)
        HideBubble();
    const int h = GLCanvas()->GetClientSize().y;
    float x, y;
    m_engine.ScreenToMap(static_cast<float>(m_lastMouse[0]), static_cast<float>(h - m_lastMouse[1] - 1), x, y);
    if (m_reperageHook)
        m_reperageHook(x, y);
    if (IViewHost* host = Host())
        host->ShowSidePage(kReperagePage);
}

void CTibravelView::ContactProperties()
{
    if (!m_hoverFoundContact)
        return;
    HideBubble();
    if (IViewHost* host = Host())
        host->ShowSidePage(kContactsPage);
    if (m_contactHook)
        m_contactHook();
}

void CTibravelView::AddRouteStep()
{
    IViewHost* host = Host();
    // Statistics formats and the directory edition (no route planning) add no step.
    if (!host || m_engine.GetFormatId() > 1 || host->IsDirectoryEdition())
        return;
    host->ShowSidePage(kRoutePage);
    const int h = GLCanvas()->GetClientSize().y;
    float x, y;
    m_engine.ScreenToMap(static_cast<float>(m_rightClick[0]), static_cast<float>(h - m_rightClick[1] - 1), x, y);
    float distance = m_engine.GetScale() * kRoadPixels;
    const RoadSegment* segment = nullptr;
    CMapCountry* country = nullptr;
    for (int layerId : kRoadLayers)
        m_engine.FindLinesNear(x, y, layerId, distance, segment, country);
    RouteStepPlacement step;
    if (!segment || !PlaceRouteStep(*segment, x, y, step)) {
        host->ShowMessage("Pas de route affich\xE9" "e \xE0 cet endroit.");
        return;
    }
    // The map's segments carry no country (the layer gives it apart); the
    // step's copy needs it for its names, localities and house numbers.
    RoadSegment located;
    located.CopyWithCountry(*segment);
    located.SetCountry(country);
    if (m_routeStepHook)
        m_routeStepHook(located, step);
}

StatisticsAroundPointState CTibravelView::StatisticsAroundPointNow() const
{
    const CMapFormat* format = m_engine.FindFormat(m_engine.GetFormatId());
    return StatisticsAroundPointRule(format && format->statIds[0] != 0, m_statistic != nullptr);
}

void CTibravelView::StatisticsAroundPoint()
{
    if (!StatisticsAroundPointNow().enabled)
        return;
    const int h = GLCanvas()->GetClientSize().y;
    float x, y;
    m_engine.ScreenToMap(static_cast<float>(m_rightClick[0]), static_cast<float>(h - m_rightClick[1] - 1), x, y);
    if (m_statsAroundHook)
        m_statsAroundHook(x, y);
}

// The folder client found at the last mouse move, else the Repérage client.
const SalesClientRecord* CTibravelView::HoveredClient() const
{
    const void* client = m_hover.folderClient ? m_hover.folderClient : m_hover.reperageClient;
    return static_cast<const SalesClientRecord*>(client);
}

void CTibravelView::ReperageAroundClient()
{
    const SalesClientRecord* client = HoveredClient();
    HideBubble();
    if (!client)
        return;
    if (m_reperageClientHook)
        m_reperageClientHook(client);
    if (IViewHost* host = Host())
        host->ShowSidePage(kReperagePage);
}

void CTibravelView::MailHoveredClient(bool around)
{
    const SalesClientRecord* client = HoveredClient();
    HideBubble();
    if (client && m_clientMailHook)
        m_clientMailHook(client, around);
}

void CTibravelView::ExportStatistics()
{
    const int level = StatisticsIndex();
    if (level < 0) {
        if (IViewHost* host = Host())
            host->ShowMessage("Veuillez s\xE9lectionner une des cartes statistiques.");
        return;
    }
    if (m_statsExportHook)
        m_statsExportHook(level);
}
