/*
 * Builds the Repérage side panel: a title, two tab statics and the two sub-pages, with exactly one
 * page visible at a time. SelectPage hides the current page before showing the new one. The
 * criteria page reaches the results page only through the ReperageCriteriaEvents callbacks set up
 * in the constructor. The results page's new-search hook brings the criteria back. The panel's own
 * CRegistrySettings member, copied from the one passed in, holds the shown page: it is read at
 * construction and written in the destructor. Idle time drops a result set whose records went
 * stale, and Esc redraws the map.
 */
#include "panels/ui/reperage/ReperagePanel.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "panels/reperagecore/ReperagePageSettings.h"
#include "shell/controls/FramedPanelPaint.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/view/TibravelView.h"

namespace {

namespace rs = reperage_settings;
// Outer, frame and face colours for PaintFramedPanel. kFace is also the panel's background and the
// title's face, so the controls blend into the painted face.
const tvc::Rgb kOuter(255, 230, 180), kFrame(120, 130, 220), kFace(190, 210, 250);
// Sub-pages sit 12 pixels in from the sides, 47 from the top, 40 from the bottom.
constexpr int kPageX = 12, kPageY = 47, kPageMarginX = 24, kPageMarginY = 87;

} // namespace

// The results page is built before the criteria page and before the callbacks are filled in. That
// way, any callback the criteria page runs already finds m_results set.
CReperagePanel::CReperagePanel(wxWindow* parent, const CRegistrySettings& settings, CMessageSink* messages,
                               AddressBookSource addressBook)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(326, 395)), m_settings(settings)
{
    SetBackgroundColour(tvc::ToWxColour(kFace));
    const int w = GetClientSize().x;
    // The title is placed 70 pixels left of the client area's right edge as it is at construction.
    // The anchor added below keeps it in place on resize.
    m_title = new CSkinStatic(this, kTitleId, tvc::ToWx("Rep\xE9rage"), wxPoint(w - 70, 6), wxSize(63, 18));
    m_title->SetFilledStyle();
    m_title->SetBold(true);
    m_title->SetNormalLook(kFace, kFrame);
    m_title->SetDisabledLook(kFace, kFrame);

    const char* const labels[2] = {"Crit\xE8res", "R\xE9sultats"};
    const int ids[2] = {kCriteriaTabId, kResultsTabId};
    const int x[2] = {13, 97}, width[2] = {84, 78};
    // The tabs sit side by side at y 24. The criteria tab starts at x 13 and is 84 wide, so it
    // ends at 97, where the results tab begins. Each tab gets its own id as its tab style value.
    for (int i = 0; i < 2; ++i) {
        m_tabs[i] = new CSkinStatic(this, ids[i], tvc::ToWx(labels[i]), wxPoint(x[i], 24), wxSize(width[i], 22));
        m_tabs[i]->SetTabButtonStyle(static_cast<unsigned>(ids[i]));
        m_tabs[i]->SetNormalLook(tvc::Rgb(120, 130, 220), tvc::kBlack);
        m_tabs[i]->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
        m_tabs[i]->SetHoverLook(tvc::Rgb(30, 170, 0), tvc::Rgb(0, 0, 50));
    }
    // A tab leaves its click to the static's own notification.
    Bind(tvEVT_STN_CLICKED, [this](wxCommandEvent&) { SelectPage(kCriteriaPage); }, kCriteriaTabId);
    Bind(tvEVT_STN_CLICKED, [this](wxCommandEvent&) { SelectPage(kResultsPage); }, kResultsTabId);

    m_results = new CReperageResultsPage(this, m_settings, messages);
    m_results->SetAddressBookSource(addressBook);
    ReperageCriteriaEvents events;
    // A null set empties the results page without switching tabs. showResults below also brings
    // the results tab forward.
    events.clearResults = [this] { m_results->ShowResults(nullptr, false); };
    events.showResults = [this](ReperageResultSet* set, bool zoom) {
        m_results->ShowResults(set, zoom);
        SelectPage(kResultsPage);
    };
    // Tells the criteria page whether the results page currently holds a set.
    events.resultsShown = [this] { return m_results->Shown() != nullptr; };
    // Marker sorting needs the view. Before SetView, a finished search sorts nothing.
    events.found = [this](const ReperageResultSet& found) {
        if (m_view)
            m_view->SortReperageMarkers(found);
    };
    // The source was copied into the results page above, so it can be moved here. Moving it before
    // that copy would leave the results page with an empty function.
    events.addressBook = std::move(addressBook);
    m_criteria = new CReperageCriteriaPage(this, m_settings, messages, std::move(events));
    // "Nouveau repérage" clears on the results page and then lands here, on the criteria.
    m_results->SetNewSearchHook([this] { SelectPage(kCriteriaPage); });
    m_pages[kCriteriaPage] = m_criteria;
    m_pages[kResultsPage] = m_results;
    // Every page starts hidden, so only the stored page is ever made visible below.
    for (wxWindow* page : m_pages)
        page->Hide();

    InitAnchors();
    AddAnchor(kTitleId, 2, 0);
    // The stored page is the decimal m_current written by the destructor.
    m_current = ParsePanelPage(m_settings.GetString("Settings", rs::kPanelPage, rs::kPanelPageDefault));
    m_pages[m_current]->Show();
    // Called with the page already current, SelectPage hides and reshows the same page. What it
    // adds is marking the matching tab as selected.
    SelectPage(m_current);
    // The pages were created at default positions. They get their frame-relative place only here
    // and on each size event.
    PlaceSubPages();
    Bind(wxEVT_PAINT, &CReperagePanel::OnPaint, this);
    // A source reloaded elsewhere (the address book when the program is
    // active again) leaves the set pointing at freed records: it goes.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        DropStaleResults();
        // Skip lets other idle handlers run as well.
        e.Skip();
    });
    // Esc is consumed here. Every other key goes on to the focused control.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            OnCancel();
        else
            e.Skip();
    });
}

CReperagePanel::~CReperagePanel()
{
    // Saved as a number, for ParsePanelPage to read back at the next construction.
    m_settings.SetString("Settings", rs::kPanelPage, std::to_string(m_current).c_str());
    // The pages save into the panel's settings: they go before the settings do.
    DestroyChildren();
}

void CReperagePanel::SelectPage(int page)
{
    if (page != kResultsPage)
        page = kCriteriaPage;
    // Hiding the current page first means that selecting the page already shown leaves it visible.
    m_pages[m_current]->Hide();
    m_pages[page]->Show();
    m_current = page;
    m_tabs[0]->SetSelected(page == kCriteriaPage);
    m_tabs[1]->SetSelected(page == kResultsPage);
}

// Both pages keep the folder: the criteria page to search it, the results page to show its extra
// columns.
void CReperagePanel::SetSalesFolder(CSalesFolder* folder)
{
    m_criteria->SetSalesFolder(folder);
    m_results->SetSalesFolder(folder);
}

void CReperagePanel::SetContactBase(CContactBase* base)
{
    m_criteria->SetContactBase(base);
    m_results->SetContactBase(base);
}

// The panel keeps the view too, for the found callback's marker sort.
void CReperagePanel::SetView(CTibravelView* view)
{
    m_view = view;
    m_results->SetView(view);
    m_criteria->SetView(view);
}

// Only the criteria page uses the geocoder.
void CReperagePanel::SetGeocoder(CGeocoder* geocoder) { m_criteria->SetGeocoder(geocoder); }

void CReperagePanel::SetWorkRunner(StoppableWorkRunner runner)
{
    m_criteria->Model().SetWorkRunner(std::move(runner));
}

bool CReperagePanel::DropStaleResults()
{
    // A search under way fills the set on its own thread.
    if (m_criteria->Model().IsSearching())
        return false;
    // The set lives in the criteria page's model. When nothing was dropped, the results page is
    // left untouched.
    if (!m_criteria->Model().Search().DropStaleResults())
        return false;
    // Only a page that shows a set needs emptying. This avoids a needless redraw of the map.
    if (m_results->Shown())
        m_results->ShowResults(nullptr, false);
    return true;
}

void CReperagePanel::OnCancel()
{
    // The page stays shown: hidden, the side panel's own button could not
    // bring it back (asking for the page already current changes nothing).
    if (m_view)
        m_view->SetFormat(m_view->GetFormatId());
}

// With a 326 by 395 client area, each page is placed at (12, 47) and sized 302 by 308. That leaves
// 40 pixels below it. std::max keeps a very small panel from giving negative sizes.
void CReperagePanel::PlaceSubPages()
{
    const wxSize size = GetClientSize();
    for (wxWindow* page : m_pages)
        if (page)
            page->SetSize(kPageX, kPageY, std::max(0, size.x - kPageMarginX), std::max(0, size.y - kPageMarginY));
}

void CReperagePanel::OnSize(wxSizeEvent& e)
{
    // The whole panel is repainted, because the painted frame follows the client size.
    Refresh();
    PlaceSubPages();
    // The base class moves the anchored title after the pages are placed.
    CAnchoredPanel::OnSize(e);
}

void CReperagePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The panel's frame is painted in the same three colours the controls use.
    PaintFramedPanel(dc, GetClientSize(), tvc::ToWxColour(kOuter), tvc::ToWxColour(kFrame), tvc::ToWxColour(kFace));
}
