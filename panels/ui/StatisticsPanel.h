#pragma once
// The "Statistiques" page of the side panel (template 142): the title, the
// tab buttons "Clients", "Ventes" and "Options" over the three sub-pages,
// and the two statistics it owns, of which the active one goes to the map.
#include <functional>
#include <memory>
#include <string>

#include <wx/panel.h>

#include "panels/statistics/StatisticsExport.h"
#include "panels/statistics/StatisticsPanelModel.h"
#include "shell/view/ViewPrinting.h"

class CTibravelView;
class CGeocoder;
class CSkinStatic;
class CClientStatsPage;
class CSalesStatsPage;
class CStatOptionsPage;
class CStatsAroundPointDialog;
class CViewStatisticsMap;

class CStatisticsPanel : public wxPanel {
public:
    enum { kTitle = 1249, kClientsTab = 1235, kSalesTab = 1237, kOptionsTab = 1236 };

    CStatisticsPanel(wxWindow* parent, const std::string& productKey);
    ~CStatisticsPanel() override;

    // The pages' statistics rebuilt for the folder; builder, when given,
    // runs their builds (the pages list nothing meanwhile).
    void SetSalesFolder(CSalesFolder* folder, CStatisticsPanelModel::BuildRunner builder = {});
    void SetView(CTibravelView* view);
    // The names of the areas in exports and on the printed sheet, and the
    // position of a client placed only by its areas.
    void SetGeocoder(CGeocoder* geocoder);
    void SetStatsAroundPoint(CStatsAroundPointDialog* dialog);
    int GetStatType() const { return m_model.GetStatType(); }
    void SelectPage(int page);
    // Command 32840 over the statistic on the map, at a level (0 region,
    // 1 département, 2 commune): the file, the order, then the file written.
    void ExportStatistics(int level);
    // The file, the save dialog's filter entry and the order of an export
    // chosen in place of the save dialog and the order question (tests):
    // false cancels.
    using ExportChooser = std::function<bool(std::string& path, int& filterIndex, bool& descending)>;
    void SetExportChooser(ExportChooser chooser) { m_exportChooser = std::move(chooser); }
    int CurrentPage() const { return m_model.GetPage(); }
    // The pages' messages (message boxes by default).
    void SetMessageSink(CMessageSink* sink) { m_model.SetMessageSink(sink ? sink : &m_wxMessages); }

    CStatisticsPanelModel& Model() { return m_model; }
    CClientStatsPage* ClientsPage() const { return m_clients; }
    CSalesStatsPage* SalesPage() const { return m_sales; }
    CStatOptionsPage* OptionsPage() const { return m_options; }

private:
    bool ChooseExport(std::string& path, int& filterIndex, bool& descending);
    void ShowSubPage();
    std::unique_ptr<IAreaNamer> m_namer;
    void OnSize(wxSizeEvent& e);

    std::string m_productKey;
    CWxViewMessages m_wxMessages;
    CStatisticsPanelModel m_model;
    std::unique_ptr<CViewStatisticsMap> m_map;
    CSkinStatic* m_tabs[3] = {};
    CClientStatsPage* m_clients = nullptr;
    CSalesStatsPage* m_sales = nullptr;
    CStatOptionsPage* m_options = nullptr;
    CStatsAroundPointDialog* m_dialog = nullptr;
    ExportChooser m_exportChooser;
};
