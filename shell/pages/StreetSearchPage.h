#pragma once
// The "Adresses" sub-page of the address search: number, street, post
// code, town and country; exact and approximate search; the streets found
// with their units; a row centres the map on the street or house number.
#include <functional>
#include <memory>

#include "panels/addresssearch/StreetSearch.h"
#include "shell/controls/AnchoredPanel.h"

#include <wx/listctrl.h>

class CGeocoder;
class CSkinStatic;
class CTibravelView;
class IGeocodeUi;
class wxTextCtrl;

class CStreetSearchPage : public CAnchoredPanel {
public:
    enum : int {
        kNumberEditId = 1016,
        kTownEditId = 1008,
        kPostCodeEditId = 1096,
        kStreetEditId = 1097,
        kCountryEditId = 1095,
        kResultListId = 1012,
        kExactButtonId = 1098,
        kApproximateButtonId = 1099
    };

    CStreetSearchPage(wxWindow* parent, CGeocoder& geocoder);
    ~CStreetSearchPage() override;

    void SetView(CTibravelView* view) { m_view = view; }
    // In the route panel: its button refresh, called when the fields, the
    // results or the selection change. There an edited field empties the
    // list, and a single result is selected at once.
    void SetRoutePanel(std::function<void()> updateButtons);
    // The selected result as a route point: the number of the number field,
    // and its side and fraction on the segment (0.5 and side 1 without a
    // number). False when no row is selected.
    bool GetSelectedRoutePoint(int& houseNumber, RoadSegment& segment, float& fraction, uint8_t& side) const;
    void ClearSelection();
    bool HasSelection() const;
    // The geocoder's messages, town choice and key pumping.
    void SetGeocodeUi(IGeocodeUi* ui);
    // The yes/no questions of a search; null: the program's message box.
    void SetQuestions(IStreetSearchQuestions* questions) { m_questions = questions; }

    void SetAddress(const std::string& country, const std::string& town, const std::string& postCode,
                    int houseNumber, const std::string& street);
    void UpdateControls();
    // One click of the exact (0) or approximate (1) search button.
    int RunSearch(int mode);
    void ShowResult(int row);
    void OnResultClick(int row);

    const CStreetSearch& Search() const { return *m_search; }
    wxListCtrl* ResultList() const { return m_list; }
    wxTextCtrl* Edit(int id) const;
    CSkinStatic* Button(int id) const { return id == kExactButtonId ? m_exact : m_approximate; }
    bool ResultsCurrent() const { return m_resultsCurrent; }

private:
    void CreateControls();
    void FieldsToControls();
    void ControlsToFields();
    void OnAddressChange();
    void NotifyRoutePanel();
    void OnPaint(wxPaintEvent& e);

    CGeocoder& m_geocoder;
    std::unique_ptr<CStreetSearch> m_search;
    IStreetSearchQuestions* m_questions = nullptr;
    CTibravelView* m_view = nullptr;
    wxTextCtrl* m_edits[5] = {}; // number, street, post code, town, country
    CSkinStatic* m_exact = nullptr;
    CSkinStatic* m_approximate = nullptr;
    wxListCtrl* m_list = nullptr;
    bool m_busy = false;
    bool m_resultsCurrent = false;
    bool m_filling = false; // the fields are written from the search
    std::function<void()> m_routePanelUpdate; // set in the route panel only
};
