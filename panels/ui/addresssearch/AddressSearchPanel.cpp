/*
 * Builds the address search panel: a title, two tab statics and two search sub-pages, of which one
 * is shown at a time. A tab click arrives as the static's click notification and goes to
 * SelectPage. SelectPage hides the current page, shows the chosen one and marks the tabs. The page
 * index is read from the settings when the panel is built and written back when it is destroyed.
 * Each resize places both sub-pages inside the frame that OnPaint draws.
 */
#include "panels/ui/addresssearch/AddressSearchPanel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/dcclient.h>

#include "shell/controls/FramedPanelPaint.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "shell/pages/StreetSearchPage.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

namespace {

const wxColour kBackground(255, 230, 180);
const wxColour kBorder(180, 150, 100);
const wxColour kInterior(220, 200, 140);
// Sub-pages sit 12 pixels in from the sides, 47 from the top, 40 from the bottom.
constexpr int kPageX = 12, kPageY = 47, kPageMarginX = 24, kPageMarginY = 87;

} // namespace

CAddressSearchPanel::CAddressSearchPanel(wxWindow* parent, CGeocoder& geocoder, const CRegistrySettings& settings)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(326, 395)), m_settings(settings)
{
    const int w = GetClientSize().x;
    // The title is placed from the right edge: a client width of 326 puts it at x 156. The anchor
    // added below moves it on resize.
    m_title = new CSkinStatic(this, kTitleId, tvc::ToWx("Rechercher une adresse"), wxPoint(w - 170, 6),
                              wxSize(160, 18));
    m_title->SetFilledStyle();
    m_title->SetBold(true);
    m_title->SetNormalLook(tvc::FromWxColour(kInterior), tvc::FromWxColour(kBorder));
    m_title->SetDisabledLook(tvc::FromWxColour(kInterior), tvc::FromWxColour(kBorder));

    const char* const labels[2] = {"Localit\xE9s", "Adresses"};
    const int ids[2] = {kPlacesButtonId, kAddressesButtonId};
    const tvc::Rgb hoverFaces[2] = {tvc::Rgb(165, 132, 75), tvc::Rgb(180, 150, 100)};
    for (int i = 0; i < 2; ++i) {
        // Tabs are 80 wide and 82 apart, so the first starts at x 12 and the second at x 94.
        m_tabs[i] = new CSkinStatic(this, ids[i], tvc::ToWx(labels[i]), wxPoint(12 + 82 * i, 24), wxSize(80, 20));
        m_tabs[i]->SetTabButtonStyle(static_cast<unsigned>(ids[i]));
        m_tabs[i]->SetNormalLook(tvc::Rgb(155, 122, 65), tvc::kBlack);
        m_tabs[i]->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
        m_tabs[i]->SetHoverLook(hoverFaces[i], tvc::Rgb(50, 50, 0));
    }
    // A tab leaves its click to the static's own notification.
    Bind(tvEVT_STN_CLICKED, [this](wxCommandEvent&) { SelectPage(kPlacesPage); }, kPlacesButtonId);
    Bind(tvEVT_STN_CLICKED, [this](wxCommandEvent&) { SelectPage(kAddressesPage); }, kAddressesButtonId);

    m_placePage = new CPlaceSearchPage(this, geocoder, m_settings);
    m_pages[0] = m_placePage;
    m_streetPage = new CStreetSearchPage(this, geocoder);
    m_pages[1] = m_streetPage;
    // Both pages start hidden, so the first SelectPage can hide m_current (0 here) and show only
    // the chosen page.
    for (wxWindow* page : m_pages)
        page->Hide();

    InitAnchors();
    AddAnchor(kTitleId, ANCHOR_MOVE, ANCHOR_FIXED);
    // atoi turns a missing or non-numeric stored value into 0. SelectPage turns any value other
    // than 1 into the places page, so a stored 7 shows the places.
    SelectPage(std::atoi(m_settings.GetString("Settings", "RecPage", "0").c_str()));
    PlaceSubPages();
    Bind(wxEVT_PAINT, &CAddressSearchPanel::OnPaint, this);
}

CAddressSearchPanel::~CAddressSearchPanel()
{
    // Written under the same section and key that the constructor reads.
    m_settings.SetString("Settings", "RecPage", std::to_string(m_current).c_str());
}

void CAddressSearchPanel::SetView(CTibravelView* view)
{
    m_placePage->SetView(view);
    m_streetPage->SetView(view);
}

void CAddressSearchPanel::RefreshBases()
{
    m_placePage->RefreshBases();
}

void CAddressSearchPanel::SetGeocodeUi(IGeocodeUi* ui)
{
    m_streetPage->SetGeocodeUi(ui);
}

void CAddressSearchPanel::SelectPage(int page)
{
    // Folding every other index to the places page keeps m_pages and m_tabs indexed within 0..1.
    if (page != kAddressesPage)
        page = kPlacesPage;
    // The old page is hidden before the new one is shown. When page equals m_current, that page is
    // hidden and shown again.
    m_pages[m_current]->Hide();
    m_pages[page]->Show();
    m_current = page;
    m_tabs[0]->SetSelected(page == kPlacesPage);
    m_tabs[1]->SetSelected(page == kAddressesPage);
}

void CAddressSearchPanel::PlaceSubPages()
{
    // Pages take the client size less the margins, clamped at zero. A 326 by 395 client area gives
    // pages 302 by 308 at (12, 47).
    const wxSize size = GetClientSize();
    for (wxWindow* page : m_pages)
        if (page)
            page->SetSize(kPageX, kPageY, std::max(0, size.x - kPageMarginX), std::max(0, size.y - kPageMarginY));
}

void CAddressSearchPanel::OnSize(wxSizeEvent& e)
{
    // The frame is repainted for the new size, and the pages are placed before the base class
    // moves its anchored controls.
    Refresh();
    PlaceSubPages();
    CAnchoredPanel::OnSize(e);
}

void CAddressSearchPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintFramedPanel(dc, GetClientSize(), kBackground, kBorder, kInterior);
}
