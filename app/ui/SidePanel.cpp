#include "app/ui/SidePanel.h"

#include <wx/app.h>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "messaging/ui/MessagingDialogs.h"
#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MapOptionsPage.h"
#include "panels/ui/StatisticsPanel.h"
#include "routing/ui/RoutePanel.h"
#include "app/ui/TibravelApp.h"

namespace {

const wxColour kPanelColour(255, 230, 180);
// The pages' messages go to the application's sink of the moment.
CAppSinkRelay s_messages;
// The messaging dialogs the contacts and Repérage pages open.
CMessagingDialogs s_messagingDialogs;
// The strip above the pages holds the buttons.
constexpr int kButtonStrip = 46;
constexpr int kButtonWidth = 52;
constexpr int kButtonHeight = 42;

// The buttons are drawn in their glossy look with a short label, the
// program having no pictures of its own for them.
const char* const kButtonLabels[kSidePanelPageCount] = {"Adresses", "Stats", "Rep\xE9rage",
                                                        "Itin\xE9raire", "Options", "Contacts"};

// Normal face, hover face and hover text of each page's button; the text is
// black and the disabled look grey for all.
struct ButtonLook {
    tvc::Rgb face, hoverFace, hoverText;
};
constexpr ButtonLook kButtonLooks[kSidePanelPageCount] = {
    {{180, 150, 100}, {200, 160, 110}, {50, 10, 10}},
    {{180, 50, 170}, {200, 60, 190}, {50, 10, 40}},
    {{120, 150, 220}, {130, 160, 255}, {20, 20, 50}},
    {{50, 160, 0}, {30, 170, 0}, {0, 50, 0}},
    {{240, 130, 0}, {255, 150, 0}, {100, 0, 0}},
    {{70, 180, 200}, {70, 180, 200}, {50, 10, 10}},
};
// Left edge of each page's button in the row: addresses, contacts, Repérage,
// statistics, route, map options; six buttons fit the pane's 330 pixels.
constexpr int kButtonX[kSidePanelPageCount] = {3, 165, 111, 219, 273, 57};

CRegistrySettings PanelSettings(const EditionSettings& edition)
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, (std::string("SOFTWARE\\") + kMakerKey + "\\" + edition.productKey).c_str());
    return reg;
}

} // namespace

CSidePanel::CSidePanel(wxWindow* parent, const EditionSettings& edition, CMapSettings& engineSettings)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(330, 445)),
      m_edition(edition),
      m_state(edition.isDirectoryEdition)
{
    SetBackgroundColour(kPanelColour);
    for (int i = 0; i < kSidePanelPageCount; ++i) {
        int x = kButtonX[i];
        if (edition.isDirectoryEdition && i == kMapOptionsPage)
            x = kButtonX[kRoutePage]; // the map-options button takes the route button's place
        const int id = kSidePanelPages[i].buttonId;
        auto* button = new CSkinStatic(this, id, FromCp1252(kButtonLabels[i]), wxPoint(x, 2),
                                       wxSize(kButtonWidth, kButtonHeight));
        button->SetPushButtonStyle(id);
        const ButtonLook& look = kButtonLooks[i];
        button->SetNormalLook(look.face, tvc::kBlack);
        button->SetHoverLook(look.hoverFace, look.hoverText);
        button->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
        button->SetToolTip(FromCp1252(kSidePanelPages[i].tooltip));
        m_buttons[i] = button;
        // A push button sends its id as a command to the panel.
        Bind(wxEVT_MENU, &CSidePanel::OnButton, this, id);
    }
    if (edition.isDirectoryEdition)
        m_buttons[kRoutePage]->Hide();

    for (int i = 0; i < kSidePanelPageCount; ++i) {
        if (i == kMapOptionsPage) {
            m_mapOptions = new CMapOptionsPage(this, edition, engineSettings);
            m_pages[i] = m_mapOptions;
        } else if (i == kStatisticsPage) {
            m_statistics = new CStatisticsPanel(this, edition.productKey);
            m_pages[i] = m_statistics;
        } else if (i == kReperagePanelPage) {
            m_reperage = new CReperagePanel(this, PanelSettings(edition), &s_messages,
                                            [] { return TheApp().AddressBook(); });
            m_reperage->SetGeocoder(&TheApp().Geocoder());
            m_reperage->Results()->SetMessagingDialogs(&s_messagingDialogs);
            m_pages[i] = m_reperage;
        } else if (i == kAddressSearchPage) {
            m_addressSearch = new CAddressSearchPanel(this, TheApp().Geocoder(), PanelSettings(edition));
            m_pages[i] = m_addressSearch;
        } else if (i == kRoutePage && !edition.isDirectoryEdition) {
            m_route = new CRoutePanel(this, TheApp().Geocoder(), PanelSettings(edition), TheApp().Services().busy,
                                      [](const std::string& text) { TheApp().ShowMessage(text); });
            m_pages[i] = m_route;
        } else if (i == kContactsPanelPage) {
            m_contacts = new CContactsPanel(this, &TheApp().MessageSink());
            m_contacts->SetMessagingDialogs(&s_messagingDialogs);
            m_pages[i] = m_contacts;
        } else {
            // The page of a subsystem that is not part of this program.
            auto* page = new wxPanel(this, wxID_ANY);
            page->SetBackgroundColour(kPanelColour);
            m_pages[i] = page;
        }
        m_pages[i]->Hide();
    }

    const int saved = ParseAppPage(PanelSettings(edition).GetString("Settings", "AppPage", "5"));
    const CSidePanelState::Change start = m_state.Start(saved);
    m_pages[start.show]->Show();
    SetButtonLooks();
    PlacePages();
    Bind(wxEVT_SIZE, &CSidePanel::OnSize, this);
}

CSidePanel::~CSidePanel()
{
    PanelSettings(m_edition).SetString("Settings", "AppPage", FormatAppPage(m_state.Current()).c_str());
}

void CSidePanel::SelectPage(int page)
{
    const CSidePanelState::Change c = m_state.SelectPage(page);
    if (c.show >= 0)
        m_pages[c.show]->Show();
    if (c.hide >= 0)
        m_pages[c.hide]->Hide();
    SetButtonLooks();
}

void CSidePanel::SetButtonLooks()
{
    for (int i = 0; i < kSidePanelPageCount; ++i)
        if (m_buttons[i]->State().Selected() != m_state.ButtonSelected(i))
            m_buttons[i]->SetSelected(m_state.ButtonSelected(i));
}


void CSidePanel::PlacePages()
{
    const wxSize size = GetClientSize();
    for (wxWindow* page : m_pages)
        if (page)
            page->SetSize(2, kButtonStrip, size.x - 4, size.y - 50);
}

void CSidePanel::OnSize(wxSizeEvent& e)
{
    PlacePages();
    Refresh();
    e.Skip();
}

void CSidePanel::OnButton(wxCommandEvent& e)
{
    const int page = PageOfButton(e.GetId());
    if (page < 0)
        return;
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
        frame->OpenPage(page);
    else
        SelectPage(page);
}
