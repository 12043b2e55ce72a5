#pragma once
// The "Localités" sub-page of the address search: a country of the address
// database, an administrative level, the units of that level listed by
// name with the units above them; typing the start of a name selects it,
// picking a row centres the map on it.
#include <string>

#include "mapengine/foundation/RegistrySettings.h"
#include "panels/addresssearch/PlaceSearch.h"
#include "shell/controls/AnchoredPanel.h"

#include <wx/listctrl.h>

class CGeocoder;
class CSkinStatic;
class CTibravelView;
class wxChoice;
class wxListCtrl;
class wxTextCtrl;

class CPlaceSearchPage : public CAnchoredPanel {
public:
    enum : int {
        kNameEditId = 1004,
        kPlaceListId = 1012,
        kBaseLabelId = 1080,
        kLevelLabelId = 1081,
        kNameLabelId = 1082,
        kLevelComboId = 1089,
        kBaseComboId = 1091
    };

    // settings: the user's settings key (RecBase, RecNiv).
    CPlaceSearchPage(wxWindow* parent, CGeocoder& geocoder, const CRegistrySettings& settings);
    ~CPlaceSearchPage() override;

    // The view to centre; its map's countries become the base entries.
    void SetView(CTibravelView* view);
    // The countries of the address database changed: the base list is
    // rebuilt and the stored base taken again.
    void RefreshBases();

    void SelectLevel(int levelIndex);
    void SelectBase(int baseIndex);
    // Enter in the page: centre on the selected row.
    void OnOK();
    void CentreOnPlace(int row);

    const CPlaceSearch& Places() const { return m_places; }
    int SelectedRow() const { return m_selected; }
    wxTextCtrl* NameEdit() const { return m_name; }
    wxListCtrl* List() const { return m_list; }
    wxChoice* BaseCombo() const { return m_base; }
    wxChoice* LevelCombo() const { return m_level; }

private:
    void CreateControls();
    void SetupColumns();
    void FillList();
    void OnNameChange();
    void OnItemSelected(int row);
    void SelectRow(int row);
    void OnPaint(wxPaintEvent& e);
    void ShowNote(const std::string& note);

    CPlaceSearch m_places;
    CRegistrySettings m_settings;
    CTibravelView* m_view = nullptr;
    CSkinStatic* m_labels[3] = {};
    wxChoice* m_base = nullptr;
    wxChoice* m_level = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxListCtrl* m_list = nullptr;
    bool m_filtering = false; // the name filter moves the selection
    int m_selected = -1;
    int m_baseIndex = 0;
};
