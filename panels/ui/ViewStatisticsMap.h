#pragma once
// The map view's side of the statistics panel: the statistics layer, the
// listed clients' markers, the statistics sheet printed after the map, and
// the statistics around a point that follows the shown statistic.
#include <string>
#include <vector>

#include "mapengine/foundation/PointerList.h"
#include "panels/statistics/StatisticsExport.h"
#include "panels/statistics/StatisticsPanelModel.h"
#include "panels/ui/StatsAroundPointDialog.h"
#include "shell/view/ViewPrintClient.h"

class CTibravelView;

// One level's sheet of a statistic, for the view's printing.
class CPrintedAreaStatistic : public IPrintedStatistic {
public:
    void Set(const CAreaStatistics* stats, IAreaNamer* namer) { m_stats = stats, m_namer = namer; }
    std::string Name() const override;
    std::string SecondTitle() const override;
    std::string Unit() const override;
    int CountDisplayLines(int level) const override;
    void BuildDisplayLines(int level) override;
    std::string DisplayLine(int index) const override;
    void FreeDisplayLines() override { m_lines.FreeDisplayLines(); }

private:
    const CAreaStatistics* m_stats = nullptr;
    IAreaNamer* m_namer = nullptr;
    CStatDisplayLines m_lines;
};

// Names nothing: without a geocoder the sheet lists no area.
class CNoAreaNamer : public IAreaNamer {
public:
    bool AreaName(const CMapCountry*, int32_t, std::string&) override { return false; }
};

class CViewStatisticsMap : public IStatisticsMap, public IStatsAroundPointHost {
public:
    CViewStatisticsMap(CStatisticsPanelModel& model) : m_model(model) {}
    void SetView(CTibravelView* view) { m_view = view; }
    CTibravelView* View() const { return m_view; }
    void SetNamer(IAreaNamer* namer) { m_namer = namer ? namer : &m_noNames; }
    void SetDialog(CStatsAroundPointDialog* dialog) { m_dialog = dialog; }
    IAreaNamer& Namer() { return *m_namer; }
    // The statistic the view last received.
    const CAreaStatistics* Shown() const { return m_shown; }

    void SetStatisticsLayer(const CAreaStatistics* stats, const CColourScale* appearance) override;
    void SetClientSelection(const std::vector<SalesClientRecord*>* clients, CSalesFolder* folder,
                            bool redraw) override;
    void ShowClientPosition(float x, float y, int markerKind) override;
    void RemoveCentredTarget() override;

    void SetRadiusCircle(float x, float y, float radiusMetres) override;
    void HideRadiusCircle() override;
    const std::vector<SalesClientRecord*>* ClientSelection(const CSalesFolder*& folder) override;
    int GetStatType() override { return m_model.GetStatType(); }

private:
    CStatisticsPanelModel& m_model;
    CTibravelView* m_view = nullptr;
    CStatsAroundPointDialog* m_dialog = nullptr;
    CNoAreaNamer m_noNames;
    IAreaNamer* m_namer = &m_noNames;
    CPrintedAreaStatistic m_printed;
    const CAreaStatistics* m_shown = nullptr;
    CPointerList m_selection;
    const std::vector<SalesClientRecord*>* m_clients = nullptr;
    CSalesFolder* m_folder = nullptr;
};
