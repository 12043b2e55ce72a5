/*
 * Implements the place-search sub-page: a base choice filled from the search object's entries, a
 * level choice, a name field and a list that asks m_places for each cell's text. A change of base,
 * level or name goes into m_places and then refills or reselects the list. Selecting or activating
 * a row asks m_places how to centre on it, puts its note in the main frame's status line and moves
 * the view. m_selected holds the chosen row and goes back to -1 whenever the rows change. The base
 * index and level are read from the settings on construction and stored on destruction.
 */
#include "panels/ui/addresssearch/PlaceSearchPage.h"

#include <algorithm>
#include <cstdlib>

#include <wx/choice.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "shell/controls/FramedPanelPaint.h"
#include "shell/controls/PageLook.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/view/TibravelView.h"

namespace {

using namespace addresspage;

const char* const kLevelNames[CPlaceSearch::kLevelCount] = {"R\xE9gion", "D\xE9partement", "Commune",
                                                            "Agglom\xE9ration"};

int StoredIndex(CRegistrySettings& settings, const char* name)
{
    // atoi makes a missing or non-numeric value 0.
    return std::atoi(settings.GetString("Settings", name, "0").c_str());
}

} // namespace

CPlaceSearchPage::CPlaceSearchPage(wxWindow* parent, CGeocoder& geocoder, const CRegistrySettings& settings)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 290)), m_places(geocoder), m_settings(settings)
{
    CreateControls();
    // The base index is only kept here. RefreshBases checks it against the entries once they are
    // known.
    m_baseIndex = StoredIndex(m_settings, "RecBase");
    // Any stored level is kept: one outside the tables shows nothing.
    m_places.SetLevel(StoredIndex(m_settings, "RecNiv"));
    // The choice is set only for a level the search accepts. An out-of-range stored level leaves
    // the choice empty, but the destructor still writes it back.
    if (m_places.LevelInRange())
        m_level->SetSelection(m_places.Level());
    // RefreshBases sets the country before the level's columns exist, so its FillList shows no
    // rows. The FillList after SetupColumns then gives the real count.
    RefreshBases();
    SetupColumns();
    FillList();
    Bind(wxEVT_PAINT, &CPlaceSearchPage::OnPaint, this);
}

CPlaceSearchPage::~CPlaceSearchPage()
{
    m_settings.SetString("Settings", "RecBase", std::to_string(m_baseIndex).c_str());
    m_settings.SetString("Settings", "RecNiv", std::to_string(m_places.Level()).c_str());
}

void CPlaceSearchPage::CreateControls()
{
    const char* const labels[3] = {"Base", "Niveau", "Nom"};
    const int labelIds[3] = {kBaseLabelId, kLevelLabelId, kNameLabelId};
    for (int i = 0; i < 3; ++i) {
        // Labels stack 25 pixels apart at y 8, 33 and 58, beside the choices and field at 6, 31
        // and 56.
        m_labels[i] = new CSkinStatic(this, labelIds[i], tvc::ToWx(labels[i]), wxPoint(8, 8 + 25 * i), wxSize(50, 20));
        m_labels[i]->SetFilledStyle();
        m_labels[i]->SetNormalLook(kLabelFace, kLabelText);
        m_labels[i]->SetDisabledLook(kLabelFace, kLabelDisabled);
    }
    m_base = new wxChoice(this, kBaseComboId, wxPoint(62, 6), wxSize(226, -1));
    m_level = new wxChoice(this, kLevelComboId, wxPoint(62, 31), wxSize(226, -1));
    for (const char* name : kLevelNames)
        m_level->Append(tvc::ToWx(name));
    m_name = new wxTextCtrl(this, kNameEditId, wxEmptyString, wxPoint(62, 56), wxSize(226, -1),
                            wxTE_PROCESS_ENTER);
    m_list = new CTextList(this, kPlaceListId, wxPoint(8, 82), wxSize(280, 200),
                           [this](int row, int column) { return m_places.CellText(row, column); });

    // The choices' indices go straight to SelectBase and SelectLevel, which check them.
    m_base->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectBase(m_base->GetSelection()); });
    m_level->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectLevel(m_level->GetSelection()); });
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameChange(); });
    m_name->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnOK(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnItemSelected(static_cast<int>(e.GetIndex())); });
    // Activation centres directly. A plain selection goes through OnItemSelected, which also fills
    // in the name.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { CentreOnPlace(static_cast<int>(e.GetIndex())); });

    InitAnchors();
    AddAnchor(kBaseComboId, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(kLevelComboId, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(kNameEditId, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(kPlaceListId, ANCHOR_STRETCH, ANCHOR_STRETCH);
}

void CPlaceSearchPage::SetView(CTibravelView* view)
{
    m_view = view;
    RefreshBases();
}

void CPlaceSearchPage::RefreshBases()
{
    m_base->Clear();
    const std::vector<std::string> entries = m_places.BaseEntries();
    for (const std::string& entry : entries)
        m_base->Append(tvc::ToWx(entry));
    // The stored index is reselected only if it still fits the new entries. Otherwise no base is
    // selected and the country becomes null, as with a stored 3 and two entries.
    const bool stored = m_baseIndex >= 0 && m_baseIndex < static_cast<int>(entries.size());
    if (stored)
        m_base->SetSelection(m_baseIndex);
    m_places.SetCountry(stored ? m_places.FindDatabase(entries[static_cast<size_t>(m_baseIndex)]) : nullptr);
    m_selected = -1;
    FillList();
}

void CPlaceSearchPage::SelectLevel(int levelIndex)
{
    m_places.SetLevel(levelIndex);
    // The choice follows only when the level is in range and differs. A call coming from the
    // choice's own event therefore does not set it again.
    if (m_places.LevelInRange() && m_level->GetSelection() != levelIndex)
        m_level->SetSelection(levelIndex);
    SetupColumns();
    FillList();
}

void CPlaceSearchPage::SelectBase(int baseIndex)
{
    // An index outside the choice, such as -1 for no selection, changes nothing.
    if (baseIndex < 0 || baseIndex >= static_cast<int>(m_base->GetCount()))
        return;
    m_baseIndex = baseIndex;
    if (m_base->GetSelection() != baseIndex)
        m_base->SetSelection(baseIndex);
    m_places.SetCountry(m_places.FindDatabase(tvc::FromWx(m_base->GetString(static_cast<unsigned>(baseIndex)))));
    m_selected = -1;
    // ChangeValue clears the name without a text event, so the name filter does not run on the old
    // rows.
    m_name->ChangeValue(wxEmptyString);
    FillList();
}

void CPlaceSearchPage::SetupColumns()
{
    m_list->DeleteAllColumns();
    int k = 0;
    for (const PlaceColumn& column : m_places.Columns())
        m_list->InsertColumn(k++, tvc::ToWx(column.title), wxLIST_FORMAT_LEFT, column.width);
    // New columns mean new rows, so the selection and the typed name are dropped.
    m_selected = -1;
    m_name->ChangeValue(wxEmptyString);
}

void CPlaceSearchPage::FillList()
{
    // With no columns the list shows no rows, whatever RowCount returns.
    m_list->SetItemCount(m_list->GetColumnCount() > 0 ? m_places.RowCount() : 0);
    m_list->Refresh();
}

void CPlaceSearchPage::SelectRow(int row)
{
    const int count = static_cast<int>(m_list->GetItemCount());
    // The previous row is deselected only if it still lies within the list.
    if (m_selected >= 0 && m_selected < count)
        m_list->SetItemState(m_selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_selected = row;
    // The row above the one found comes to the top.
    const int top = row > 0 ? row - 1 : 0;
    // Scrolling first to the last row of a page that starts at top, then to top itself, leaves top
    // as the first visible row. With row 10 and 12 rows per page, rows 9 to 20 show. The bottom
    // index is clamped to the last row, and the page size to at least 1.
    m_list->EnsureVisible(std::min(count - 1, top + std::max(1, m_list->GetCountPerPage()) - 1));
    m_list->EnsureVisible(top);
}

void CPlaceSearchPage::OnNameChange()
{
    // An empty list has nothing to filter.
    if (m_filtering || m_list->GetItemCount() == 0)
        return;
    // While set, OnItemSelected ignores the selection events that SelectRow raises, so typing
    // selects a row without rewriting the name or centring the map.
    m_filtering = true;
    // A row outside the list is ignored and the selection stays as it was.
    const int row = m_places.FilterByName(tvc::FromWx(m_name->GetValue()));
    if (row >= 0 && row < static_cast<int>(m_list->GetItemCount()))
        SelectRow(row);
    m_filtering = false;
}

void CPlaceSearchPage::OnItemSelected(int row)
{
    if (m_filtering || row < 0)
        return;
    // The row is remembered before the country check, so Enter still finds it when no country is
    // set.
    m_selected = row;
    if (!m_places.Country())
        return;
    // The name is shown without running the filter: the filter would select
    // the first of homonyms and scroll the list, so that the second click
    // of a double click would land on another row.
    const wxString name = tvc::ToWx(m_places.RowName(row));
    if (m_name->GetValue() != name)
        m_name->ChangeValue(name);
    CentreOnPlace(row);
}

void CPlaceSearchPage::OnOK()
{
    // With no selected row Enter does nothing.
    if (m_selected >= 0)
        CentreOnPlace(m_selected);
}

void CPlaceSearchPage::CentreOnPlace(int row)
{
    if (row < 0 || row >= static_cast<int>(m_list->GetItemCount()))
        return;
    // The note is shown even when the centring does not move the map. The view moves only when
    // CentringOf says so.
    const PlaceCentring centring = m_places.CentringOf(row);
    ShowNote(centring.note);
    if (!centring.moves)
        return;
    wxBusyCursor wait;
    if (!m_view)
        return;
    m_view->SetTargetMarker(centring.x, centring.y, 0);
    m_view->CenterOn(centring.x, centring.y);
}

// Said in the main window's status line, which a click on the next place
// clears: a note on every click in the list must not stop the user.
void CPlaceSearchPage::ShowNote(const std::string& note)
{
    // The note goes to field 0 only when the application's top window is a frame with a status
    // bar. Otherwise it is dropped.
    auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame);
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(tvc::ToWx(note), 0);
}

void CPlaceSearchPage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Uses the shared page colours, so this page matches the address panel's frame.
    PaintFramedPanel(dc, GetClientSize(), kBackground, kBorder, kInterior);
}
