#pragma once
// The statistics panel without its window: it owns the clients and the sales
// statistics and their appearances, rebuilds them when the folder or a
// choice changes, and hands the active one to the map.
#include <functional>
#include <vector>

#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "panels/statistics/StatPageSettings.h"
#include "panels/statistics/StatisticsBuild.h"

class CSalesFolder;
class CGeocoder;
class CMessageSink;

// What the map view does with a statistic (the view's SetStatisticsLayer and
// SetClientSelection).
class IStatisticsMap {
public:
    virtual ~IStatisticsMap() = default;
    virtual void SetStatisticsLayer(const CAreaStatistics* stats, const CColourScale* appearance) = 0;
    virtual void SetClientSelection(const std::vector<SalesClientRecord*>* clients, CSalesFolder* folder,
                                    bool redraw) = 0;
    // A selected client's position: the map centres there with the target
    // marker of that kind.
    virtual void ShowClientPosition(float x, float y, int markerKind)
    {
        (void)x, (void)y, (void)markerKind;
    }
    // The name search moved away from the client shown: its target marker,
    // while the map is still centred on it, goes.
    virtual void RemoveCentredTarget() {}
};

class CStatisticsPanelModel {
public:
    CStatisticsPanelModel();

    // The stored values: "StatType", "StatPage" (panel), "StatClass" is the
    // client choice, "StatPeriode", "StatObjet" and the salesman the sales one.
    void Restore(int statType, int subPage);
    void SetMap(IStatisticsMap* map);
    // Rebuilds both statistics for the folder (null: both reset, nothing
    // listed), then hands the active one on.
    void SetSalesFolder(CSalesFolder* folder);
    CSalesFolder* GetSalesFolder() const { return m_folder; }
    // The folder alone, for a caller that sets both choices next (each
    // rebuilding its statistic once), then activates.
    void AttachFolder(CSalesFolder* folder) { m_folder = folder; }
    void Activate();

    // Runs a statistic's build, which reads the folder and writes only the
    // statistic, its list and the clients' sales totals. Empty: at once, on
    // the calling thread.
    using BuildRunner = std::function<void(const std::function<void()>&)>;
    void SetBuildRunner(BuildRunner runner) { m_runner = std::move(runner); }

    void SetClientChoice(const ClientStatsChoice& choice);
    void SetSalesChoice(const SalesStatsChoice& choice);
    // Sub-page 0 or 1 activates its statistic; 2 keeps the map's.
    void SelectPage(int subPage);
    // Profile 0 or 1 edited on the options page: its statistic goes to the map.
    void ApplyProfile(int profile);

    IStatisticsMap* GetMap() const { return m_map; }
    // Places the clients that have no stored position by their areas.
    void SetGeocoder(CGeocoder* geocoder) { m_geocoder = geocoder; }
    CGeocoder* GetGeocoder() const { return m_geocoder; }
    // Where the pages' messages go (the panel's message boxes).
    void SetMessageSink(CMessageSink* sink) { m_messages = sink; }
    CMessageSink* Messages() const { return m_messages; }

    int GetStatType() const { return m_statType; }
    int GetPage() const { return m_page; }
    CAreaStatistics& ClientStatistics() { return m_clients; }
    CAreaStatistics& SalesStatistics() { return m_sales; }
    CColourScale& Appearance(int profile) { return profile == 1 ? m_salesScale : m_clientScale; }
    const std::vector<SalesClientRecord*>& ListedClients() const { return m_listedClients; }
    const std::vector<const SaleRecord*>& ListedSales() const { return m_listedSales; }

private:
    void RebuildClients();
    void RebuildSales();
    void RunBuild(const std::function<void()>& build) const;

    CSalesFolder* m_folder = nullptr;
    IStatisticsMap* m_map = nullptr;
    CGeocoder* m_geocoder = nullptr;
    CMessageSink* m_messages = nullptr;
    CAreaStatistics m_clients;
    CAreaStatistics m_sales;
    CColourScale m_clientScale;
    CColourScale m_salesScale;
    ClientStatsChoice m_clientChoice;
    SalesStatsChoice m_salesChoice;
    std::vector<SalesClientRecord*> m_listedClients;
    std::vector<const SaleRecord*> m_listedSales;
    int m_statType = 0;
    int m_page = 0;
    StatActivation m_activation;
    BuildRunner m_runner;
};
