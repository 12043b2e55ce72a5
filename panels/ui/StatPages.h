#pragma once
// The three sub-pages of the statistics panel: "Clients" (148), "Ventes"
// (147) and "Options" (149), over the panel's model.
#include <functional>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "panels/ui/StatListCtrl.h"
#include "shell/controls/AnchoredPanel.h"

#include "mapengine/foundation/RegistrySettings.h"

class CStatisticsPanelModel;
class CStatListCtrl;
class CColorSwatch;
class CSkinStatic;
class CGeocoder;
class CSalesFolder;
struct SalesClientRecord;
class wxChoice;
class CDateField;
class wxTextCtrl;
class wxDateEvent;
class wxListEvent;

// The user's "Settings" key of the product.
CRegistrySettings StatSettings(const std::string& productKey);

// A client chosen in a statistics list: the message about its position when
// its geocoding failed, then the map centred on it with the target marker.
void ShowClientPositionStatus(CStatisticsPanelModel& model, const SalesClientRecord* client);
// The precision icon of a listed client (-1 without a folder or client).
int ListedClientImage(const CStatisticsPanelModel& model, const SalesClientRecord* client);
// The folder's extra column names.
std::vector<std::string> ExtraColumnNames(const CSalesFolder* folder);
// A page's list: its cells, the precision icons of each row's client, and
// the column menu moving the fixed columns of `order` (kept by the page).
void SetupStatList(CStatListCtrl& list, const CStatisticsPanelModel& model,
                   const std::vector<CStatListCtrl::Column>& fixed, std::vector<int>& order,
                   CStatListCtrl::CellText text, std::function<const SalesClientRecord*(long row)> clientOf);

class CClientStatsPage : public wxPanel {
public:
    enum { kCategory = 1064, kName = 1001, kMailClient = 1121, kMailNeighbours = 1122, kList = 1012 };
    CClientStatsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey);
    ~CClientStatsPage() override;

    // The folder changed: categories refilled, statistic rebuilt.
    void FillCategories();
    void Rebuild();
    int SelectedRow() const { return m_selected; }
    CStatListCtrl* List() const { return m_list; }
    const std::vector<int>& ColumnOrder() const { return m_order; }
    // Mail to a client (button 1121, the map's 32830) or to the listed
    // clients around it (button 1122, the map's 32832); null does nothing.
    void EmailClient(const SalesClientRecord* client);
    void EmailClientsAround(const SalesClientRecord* client);
    // The row's client shown: its name in the name field, its position on the map.
    void ShowRow(long row);

private:
    void OnCategory(wxCommandEvent& e);
    void OnName(wxCommandEvent& e);
    void OnNameEnter(wxCommandEvent& e);
    void SelectByName(const std::string& typed);
    void OnSelected(wxListEvent& e);
    const SalesClientRecord* ClientAt(long row) const;
    void OnMailClient(wxCommandEvent& e);
    void OnMailNeighbours(wxCommandEvent& e);
    void UpdateButtons();
    std::string Cell(long row, long column) const;

    CStatisticsPanelModel& m_model;
    std::string m_productKey;
    wxChoice* m_category = nullptr;
    wxTextCtrl* m_name = nullptr;
    CStatListCtrl* m_list = nullptr;
    wxWindow* m_mailClient = nullptr;
    wxWindow* m_mailNeighbours = nullptr;
    std::vector<int> m_order;
    int m_selected = -1;
    bool m_searching = false;
};

class CSalesStatsPage : public wxPanel {
public:
    enum { kStart = 1049, kEnd = 1050, kObject = 1055, kSalesman = 1058, kList = 1012 };
    CSalesStatsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey);
    ~CSalesStatsPage() override;

    void FillSalesmen();
    void Rebuild();
    CStatListCtrl* List() const { return m_list; }
    const std::vector<int>& ColumnOrder() const { return m_order; }

private:
    void OnSelected(wxListEvent& e);
    const SalesClientRecord* ClientOfRow(long row) const;
    void OnStart(wxDateEvent& e);
    void OnEnd(wxDateEvent& e);
    void DateChanged(CDateField* changed, CDateField* other, bool isStart);
    void OnObject(wxCommandEvent& e);
    void OnSalesman(wxCommandEvent& e);
    void UpdateControls();
    std::string Cell(long row, long column) const;

    CStatisticsPanelModel& m_model;
    std::string m_productKey;
    CDateField* m_start = nullptr;
    CDateField* m_end = nullptr;
    wxChoice* m_object = nullptr;
    wxChoice* m_salesman = nullptr;
    CStatListCtrl* m_list = nullptr;
    std::vector<int> m_order;
    std::string m_salesmanText;
    long m_lastRow = -1;
    bool m_changingDates = false;
};

class CStatOptionsPage : public CAnchoredPanel {
public:
    enum {
        kProfile = 1061, kMaximum = 1070, kAutoMaximum = 1074, kMinimum = 1065, kAutoMinimum = 1069,
        kMaxColour = 1073, kMinColour = 1068, kZeroColour = 1090, kNegNearColour = 1093, kNegExtremeColour = 1094,
        kStepped = 1077, kClassStep = 1076
    };
    CStatOptionsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey);
    ~CStatOptionsPage() override;

    void SelectProfile(int profile);
    void UpdateControls();
    int Profile() const { return m_profile; }
    // The state a check title (1074, 1069, 1077) shows.
    bool IsChecked(int id) const;

private:
    void OnLimit(wxCommandEvent& e);
    void OnCheckTitle(wxCommandEvent& e);
    void OnColour(int id);
    void Apply();
    void OnPaint(wxPaintEvent& e);
    CSkinStatic* Skin(int id, const char* text, const wxRect& at);

    CStatisticsPanelModel& m_model;
    std::string m_productKey;
    int m_profile = 0;
    // The check titles' states, mirrors of the profile shown.
    bool m_steppedOn = false;
    bool m_autoMinimumOn = false;
    bool m_autoMaximumOn = true;
    wxChoice* m_profileChoice = nullptr;
    wxTextCtrl* m_maximum = nullptr;
    wxTextCtrl* m_minimum = nullptr;
    CSkinStatic* m_autoMaximum = nullptr;
    CSkinStatic* m_autoMinimum = nullptr;
    CSkinStatic* m_stepped = nullptr;
    wxChoice* m_classStep = nullptr;
    CColorSwatch* m_swatches[5] = {};
    std::vector<CSkinStatic*> m_labelsAndFrames;
};
