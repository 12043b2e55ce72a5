/*
 * A dialog for choosing one town among several candidates. Its list is virtual: each cell is asked
 * of the geocoder through TownChoiceCellText only when drawn. The list keeps references to the
 * dialog's own candidate vector and country pointer, so SetCandidates must come before the dialog
 * is shown, because OnInitDialog takes the row count from them. OK is enabled only while a valid
 * row is selected, and Enter or a double click closes with OK only in that case.
 */
#include "app/ui/TownChoiceDialog.h"

#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"
#include "sources/locating/TownChoiceCells.h"

namespace {

// Width given to every column when it is appended.
constexpr int kColumnWidth = 100;

// A report list whose rows are asked for when drawn.
class CTownList : public wxListCtrl {
public:
    // Holds references, not copies, so every redraw reads whatever SetCandidates stored last in
    // the dialog.
    CTownList(wxWindow* parent, const wxRect& r, CGeocoder& geocoder, const std::vector<int32_t>& candidates,
              CMapCountry*& country)
        : wxListCtrl(parent, CTownChoiceDialog::kListId, r.GetPosition(), r.GetSize(),
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES),
          m_geocoder(geocoder), m_candidates(candidates), m_country(country)
    {
    }

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        // A row past the candidates gives an empty cell: with 3 candidates, item 3 shows nothing.
        if (item < 0 || static_cast<size_t>(item) >= m_candidates.size())
            return wxString();
        return FromCp1252(TownChoiceCellText(m_geocoder, m_country, m_candidates[static_cast<size_t>(item)],
                                             static_cast<int>(column)));
    }

private:
    CGeocoder& m_geocoder;
    const std::vector<int32_t>& m_candidates;
    CMapCountry*& m_country;
};

} // namespace

CTownChoiceDialog::CTownChoiceDialog(wxWindow* parent, CGeocoder& geocoder)
    : CSizableDialog(parent, 179, FromCp1252("Choix de la localit\xE9"), wxSize(300, 170)), m_geocoder(geocoder)
{
    new wxStaticText(this, wxID_ANY,
                     FromCp1252("Diff\xE9rentes localit\xE9s sont concern\xE9" "es par ce nom ou ce code postal.\n"
                                "Veuillez en s\xE9lectionner une dans la liste ci-dessous.\n\n"
                                "La recherche s'\xE9tendra \xE0 la localit\xE9 choisie."),
                     DialogUnits(7, 7, 286, 40).GetPosition(), DialogUnits(7, 7, 286, 40).GetSize());
    // The dialog's members are passed by reference; the list reads them at draw time.
    m_list = new CTownList(this, DialogUnits(7, 50, 286, 92), m_geocoder, m_candidates, m_country);
    const wxRect okRect = DialogUnits(90, 148, 50, 14), cancelRect = DialogUnits(160, 148, 50, 14);
    m_ok = new CSkinStatic(this, wxID_OK, "OK", okRect.GetPosition(), okRect.GetSize());
    m_ok->SetPushButtonStyle(wxID_OK);
    m_ok->SetMainActionLook();
    auto* cancel = new CSkinStatic(this, wxID_CANCEL, "Annuler", cancelRect.GetPosition(), cancelRect.GetSize());
    cancel->SetPushButtonStyle(wxID_CANCEL);
    cancel->SetSecondaryActionLook(tvc::Rgb(120, 0, 0));

    // The OK and Cancel ids are handled as menu commands here.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CTownChoiceDialog::OnSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { SelectRow(-1); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (m_selection >= 0)
            EndModal(wxID_OK);
    });
    // Esc always cancels; Enter accepts only with a row selected.
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, [this] {
        if (m_selection >= 0)
            EndModal(wxID_OK);
    });
}

void CTownChoiceDialog::SetCandidates(const std::vector<int32_t>& candidates, CMapCountry* country)
{
    m_candidates = candidates;
    m_country = country;
}

bool CTownChoiceDialog::OnInitDialog()
{
    // Once the anchor layout is ready, later calls return at once, so columns are not appended
    // twice.
    if (AnchorLayout().Ready())
        return true;
    CSizableDialog::OnInitDialog();
    AddAnchor(kListId, 1, 1);
    AddAnchor(wxID_OK, 3, 2);
    AddAnchor(wxID_CANCEL, 3, 2);
    for (int column = 0; column < kTownChoiceColumnCount; ++column)
        m_list->AppendColumn(FromCp1252(kTownChoiceColumns[column]), wxLIST_FORMAT_LEFT, kColumnWidth);
    // Only the count is set; the rows' text is fetched when each row is drawn.
    m_list->SetItemCount(static_cast<long>(m_candidates.size()));
    m_list->SetFocus();
    // No row is selected yet, so OK starts disabled.
    m_ok->Enable(false);
    return true;
}

void CTownChoiceDialog::OnSelected(wxListEvent& e)
{
    SelectRow(static_cast<int>(e.GetIndex()));
}

void CTownChoiceDialog::SelectRow(int row)
{
    // Out-of-range rows and the -1 from a deselection both leave no selection: row 5 with 2
    // candidates gives -1 and disables OK.
    m_selection = row >= 0 && static_cast<size_t>(row) < m_candidates.size() ? row : -1;
    m_ok->Enable(m_selection >= 0);
}
