/*
 * Implements the street-address sub-page: five fields, two push-button statics for the exact and
 * approximate searches, and a result list whose cells come from a CStreetSearch. Typing copies the
 * controls into the search object's fields. A search or a clicked result copies those fields back
 * with m_filling set, so the copy never counts as typing. RunSearch sets m_busy to disable the
 * controls while the search runs, and answers its questions through a message box or the
 * m_questions object. Once SetRoutePanel gives it a callback, the page drops results on every
 * edit, selects a lone result, reports selection changes and paints a green frame.
 */
#include "panels/ui/addresssearch/StreetSearchPage.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "panels/ui/addresssearch/FramedPanelPaint.h"
#include "panels/ui/addresssearch/PageLook.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/view/TibravelView.h"

namespace {

using namespace addresspage;

// Same order as m_edits and as the field pointers in FieldsToControls and ControlsToFields:
// number, street, post code, town, country.
const int kEditIds[5] = {CStreetSearchPage::kNumberEditId, CStreetSearchPage::kStreetEditId,
                         CStreetSearchPage::kPostCodeEditId, CStreetSearchPage::kTownEditId,
                         CStreetSearchPage::kCountryEditId};

struct Column {
    const char* title;
    int width;
};
// One title and pixel width per result column, sized by CStreetSearch::kColumnCount.
const Column kColumns[CStreetSearch::kColumnCount] = {
    {"Pr\xE9" "fixe", 75},       {"Nom", 120},     {"Suffixe", 50}, {"Agglom\xE9ration", 100},
    {"Commune", 100}, {"D\xE9partement", 100}, {"R\xE9gion", 100}, {"Pays", 100}};

// The program's message box answers the questions.
struct MessageBoxQuestions : IStreetSearchQuestions {
    explicit MessageBoxQuestions(wxWindow* parent) : parent(parent) {}
    bool AskYesNo(const std::string& question) override
    {
        // Only a Yes answer gives true. The box takes the application's display name as its title,
        // or no title when there is no application object.
        return wxMessageBox(tvc::ToWx(question), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                            wxYES_NO | wxICON_QUESTION, parent) == wxYES;
    }
    wxWindow* parent;
};

} // namespace

CStreetSearchPage::CStreetSearchPage(wxWindow* parent, CGeocoder& geocoder)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 290)),
      m_geocoder(geocoder),
      m_search(std::make_unique<CStreetSearch>(geocoder, nullptr))
{
    CreateControls();
    FieldsToControls();
    UpdateControls();
    Bind(wxEVT_PAINT, &CStreetSearchPage::OnPaint, this);
}

CStreetSearchPage::~CStreetSearchPage() = default;

void CStreetSearchPage::CreateControls()
{
    const char* const labels[3] = {"N\xB0 / Nom rue", "CP / Ville", "Pays"};
    const int labelIds[3] = {1084, 1081, 1080};
    for (int i = 0; i < 3; ++i) {
        // SetRoutePanel looks these same ids up again to recolour the labels.
        auto* label = new CSkinStatic(this, labelIds[i], tvc::ToWx(labels[i]), wxPoint(8, 8 + 25 * i), wxSize(74, 20));
        label->SetFilledStyle();
        label->SetNormalLook(kLabelFace, kLabelText);
        label->SetDisabledLook(kLabelFace, kLabelDisabled);
    }
    // Number and street, post code and town, country. The post code shows
    // its five digits whole (GTK pads its entries).
    const wxRect places[5] = {{86, 6, 40, 22}, {130, 6, 158, 22}, {86, 31, 64, 22}, {154, 31, 134, 22},
                              {86, 56, 202, 22}};
    for (int i = 0; i < 5; ++i) {
        m_edits[i] = new wxTextCtrl(this, kEditIds[i], wxEmptyString, places[i].GetPosition(), places[i].GetSize(),
                                    wxTE_PROCESS_ENTER);
        m_edits[i]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnAddressChange(); });
        // Enter in any field runs the exact search, never the approximate one.
        m_edits[i]->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
            // Enter does nothing while the search object keeps the exact search disabled.
            if (m_exact->IsEnabled())
                RunSearch(kExactSearch);
        });
    }
    m_exact = new CSkinStatic(this, kExactButtonId, tvc::ToWx("Exacte"), wxPoint(150, 82), wxSize(66, 24));
    m_approximate = new CSkinStatic(this, kApproximateButtonId, tvc::ToWx("Approch\xE9" "e"), wxPoint(222, 82),
                                    wxSize(66, 24));
    for (CSkinStatic* button : {m_exact, m_approximate}) {
        // Each button gets its own id for its push style. Its clicks are handled below as menu
        // events carrying that id.
        button->SetPushButtonStyle(static_cast<unsigned>(button->GetId()));
        button->SetNormalLook(tvc::Rgb(50, 160, 0), tvc::kBlack);
        button->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
        button->SetHoverLook(tvc::Rgb(30, 170, 0), tvc::Rgb(0, 50, 0));
    }
    m_exact->SetToolTip(tvc::ToWx("Recherche exacte"));
    m_approximate->SetToolTip(tvc::ToWx("Recherche approch\xE9" "e"));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunSearch(kExactSearch); }, kExactButtonId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunSearch(kApproximateSearch); }, kApproximateButtonId);

    m_list = new CTextList(this, kResultListId, wxPoint(8, 110), wxSize(280, 170),
                           [this](int row, int column) { return m_search->CellText(row, column); });
    for (int k = 0; k < CStreetSearch::kColumnCount; ++k)
        m_list->InsertColumn(k, tvc::ToWx(kColumns[k].title), wxLIST_FORMAT_LEFT, kColumns[k].width);
    // A selection shows the result and tells the route panel. A deselection only tells the route
    // panel.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        OnResultClick(static_cast<int>(e.GetIndex()));
        NotifyRoutePanel();
    });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { NotifyRoutePanel(); });

    InitAnchors();
    // The number and post code keep their width, and the fields to their right stretch.
    for (int id : {kStreetEditId, kTownEditId, kCountryEditId})
        AddAnchor(id, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(kExactButtonId, ANCHOR_MOVE, ANCHOR_FIXED);
    AddAnchor(kApproximateButtonId, ANCHOR_MOVE, ANCHOR_FIXED);
    AddAnchor(kResultListId, ANCHOR_STRETCH, ANCHOR_STRETCH);
}

wxTextCtrl* CStreetSearchPage::Edit(int id) const
{
    // An id that is not one of the five fields gives null.
    for (int i = 0; i < 5; ++i)
        if (kEditIds[i] == id)
            return m_edits[i];
    return nullptr;
}

void CStreetSearchPage::SetGeocodeUi(IGeocodeUi* ui)
{
    m_search->SetUi(ui);
}

void CStreetSearchPage::FieldsToControls()
{
    m_filling = true;
    const StreetAddressFields& f = m_search->Fields();
    const std::string* texts[5] = {&f.number, &f.street, &f.postCode, &f.town, &f.country};
    // Only fields whose text differs are rewritten, so an unchanged field keeps its caret and
    // selection.
    for (int i = 0; i < 5; ++i)
        if (tvc::FromWx(m_edits[i]->GetValue()) != *texts[i])
            m_edits[i]->ChangeValue(tvc::ToWx(*texts[i]));
    m_filling = false;
}

void CStreetSearchPage::ControlsToFields()
{
    StreetAddressFields& f = m_search->Fields();
    std::string* texts[5] = {&f.number, &f.street, &f.postCode, &f.town, &f.country};
    for (int i = 0; i < 5; ++i)
        *texts[i] = tvc::FromWx(m_edits[i]->GetValue());
}

void CStreetSearchPage::SetAddress(const std::string& country, const std::string& town, const std::string& postCode,
                                   int houseNumber, const std::string& street)
{
    m_search->SetAddress(country, town, postCode, houseNumber, street);
    FieldsToControls();
    UpdateControls();
}

void CStreetSearchPage::UpdateControls()
{
    m_exact->Enable(m_search->ExactEnabled());
    // The exact button depends only on the search object. The approximate button also depends on
    // m_busy, which disables the fields and the list as well.
    m_approximate->Enable(m_search->ApproximateEnabled(m_busy));
    for (wxTextCtrl* edit : m_edits)
        edit->Enable(!m_busy);
    m_list->Enable(!m_busy);
}

void CStreetSearchPage::OnAddressChange()
{
    // This ignores the copy made by FieldsToControls, so that copy never marks results stale or
    // clears them.
    if (m_filling)
        return;
    ControlsToFields();
    UpdateControls();
    // In the address search panel the list keeps its rows; in the route
    // panel a changed address makes them stale.
    m_resultsCurrent = false;
    if (m_routePanelUpdate) {
        // The list is emptied before the route panel is told, so the panel sees no selection.
        m_search->ClearResults();
        m_list->SetItemCount(0);
        m_list->Refresh();
        NotifyRoutePanel();
    }
}

void CStreetSearchPage::SetRoutePanel(std::function<void()> updateButtons)
{
    // The callback switches on the route-panel behaviour everywhere m_routePanelUpdate is tested:
    // on edit, after a lone result, and in OnPaint.
    m_routePanelUpdate = std::move(updateButtons);
    // The route panel's green labels.
    for (int id : {1084, 1081, 1080})
        if (auto* label = dynamic_cast<CSkinStatic*>(FindWindow(id))) {
            label->SetNormalLook(tvc::Rgb(215, 245, 190), tvc::Rgb(30, 100, 0));
            label->SetDisabledLook(tvc::Rgb(215, 245, 190), tvc::Rgb(170, 215, 150));
        }
    // The frame is repainted in the route panel's colours.
    Refresh();
}

void CStreetSearchPage::NotifyRoutePanel()
{
    if (m_routePanelUpdate)
        m_routePanelUpdate();
}

bool CStreetSearchPage::HasSelection() const
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // A selected row counts only while it indexes the current results.
    return row >= 0 && row < static_cast<long>(m_search->Results().size());
}

bool CStreetSearchPage::GetSelectedRoutePoint(int& houseNumber, RoadSegment& segment, float& fraction,
                                              uint8_t& side) const
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || row >= static_cast<long>(m_search->Results().size()))
        return false;
    segment.CopyWithCountry(m_search->Results()[static_cast<size_t>(row)]);
    // atoi reads the leading digits of the number field: "12b" gives 12, and text without leading
    // digits gives 0.
    houseNumber = std::atoi(tvc::FromWx(m_edits[0]->GetValue()).c_str());
    // The point defaults to the segment's middle on side 1. With a positive number,
    // SideAndFraction may set the fraction and choose side 1 for right or 0 for left.
    fraction = 0.5f;
    side = 1;
    bool rightSide = true;
    if (houseNumber > 0 && segment.SideAndFraction(rightSide, fraction, houseNumber))
        side = rightSide ? 1 : 0;
    return true;
}

void CStreetSearchPage::ClearSelection()
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Only the first selected row found is deselected.
    if (row >= 0)
        m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
}

int CStreetSearchPage::RunSearch(int mode)
{
    // A call made while a search runs returns 0 at once, for example from a click during a
    // question box.
    if (m_busy)
        return 0;
    ControlsToFields();
    // The list shows no rows while the search runs, and m_busy disables the controls until it
    // ends.
    m_list->SetItemCount(0);
    m_list->Refresh();
    m_busy = true;
    UpdateControls();
    int count = 0;
    {
        // The busy cursor and the default question box last only for the search call. m_questions,
        // when set, is used in their place.
        wxBusyCursor wait;
        MessageBoxQuestions box(this);
        count = m_search->RunClick(mode, m_questions ? *m_questions : box);
    }
    m_busy = false;
    // The search may rewrite the fields, so they are copied back before the list and the buttons
    // are updated.
    FieldsToControls();
    m_list->SetItemCount(count);
    m_list->Refresh();
    UpdateControls();
    // Results count as current only when some were found.
    if (count > 0)
        m_resultsCurrent = true;
    // A lone result is shown on the map at once. In the route panel it is also selected, so the
    // panel can take it.
    if (count == 1) {
        if (m_routePanelUpdate)
            m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ShowResult(0);
    }
    NotifyRoutePanel();
    return count;
}

void CStreetSearchPage::ShowResult(int row)
{
    float x = 0, y = 0;
    int marker = 0;
    // Nothing happens when the search gives no point for the row.
    if (!m_search->ResultPoint(row, x, y, marker))
        return;
    wxBusyCursor wait;
    if (!m_view)
        return;
    m_view->SetTargetMarker(x, y, marker);
    m_view->CenterOn(x, y);
}

void CStreetSearchPage::OnResultClick(int row)
{
    if (row < 0)
        return;
    ShowResult(row);
    // The clicked result's full street name replaces the typed one. It is then copied to the
    // controls without counting as an edit.
    m_search->Fields().street = m_search->FullStreetName(row);
    FieldsToControls();
    UpdateControls();
}

void CStreetSearchPage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The route panel gets its green frame. Otherwise the page uses the address panel's colours.
    if (m_routePanelUpdate)
        PaintFramedPanel(dc, GetClientSize(), wxColour(180, 230, 150), wxColour(50, 160, 0), wxColour(215, 245, 190));
    else
        PaintFramedPanel(dc, GetClientSize(), kBackground, kBorder, kInterior);
}
