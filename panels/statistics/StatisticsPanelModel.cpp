/*
 * Keeps the clients and sales statistics in step with the folder, the two choices and the page.
 * Each setter stores its input and rebuilds the statistics it affects through RunBuild. Activate
 * then asks ActivateStatistics which statistic is active and whether the map gets it. A layer goes
 * to the map only when both map and folder are set, and a clients rebuild also pushes the listed
 * clients to the map.
 */
#include "panels/statistics/StatisticsPanelModel.h"

CStatisticsPanelModel::CStatisticsPanelModel()
{
    // Région, département, commune and their polygon layers.
    const int32_t levels[3] = {2, 3, 4};
    const int32_t layers[3] = {32, 33, 34};
    // Both statistics get the same three levels and the same three layers.
    m_clients.SetLevelLayers(levels, layers);
    m_sales.SetLevelLayers(levels, layers);
}

void CStatisticsPanelModel::Restore(int statType, int subPage)
{
    // Any type other than 1 becomes 0 and any page outside 0 to 2 becomes 0, so later code only
    // ever sees these values.
    m_statType = statType == 1 ? 1 : 0;
    m_page = subPage >= 0 && subPage <= 2 ? subPage : 0;
    Activate();
}

void CStatisticsPanelModel::SetMap(IStatisticsMap* map)
{
    m_map = map;
    Activate();
}

void CStatisticsPanelModel::SetSalesFolder(CSalesFolder* folder)
{
    m_folder = folder;
    RebuildClients();
    RebuildSales();
    Activate();
}

void CStatisticsPanelModel::SetClientChoice(const ClientStatsChoice& choice)
{
    m_clientChoice = choice;
    RebuildClients();
}

void CStatisticsPanelModel::SetSalesChoice(const SalesStatsChoice& choice)
{
    m_salesChoice = choice;
    RebuildSales();
}

void CStatisticsPanelModel::SelectPage(int subPage)
{
    m_page = subPage >= 0 && subPage <= 2 ? subPage : 0;
    if (m_page != 2)
        Activate();
}

void CStatisticsPanelModel::ApplyProfile(int profile)
{
    if (!m_folder || !m_map)
        return;
    m_map->SetStatisticsLayer(profile == 1 ? &m_sales : &m_clients, &Appearance(profile));
}

void CStatisticsPanelModel::RebuildClients()
{
    RunBuild([this] { BuildClientStatistics(m_folder, &m_clients, m_clientChoice, m_listedClients); });
    if (!m_map)
        return;
    if (m_activation.clientsShown && m_folder)
        m_map->SetStatisticsLayer(&m_clients, &m_clientScale);
    // A rebuild always ends with the view holding the listed clients.
    m_map->SetClientSelection(&m_listedClients, m_folder, true);
}

void CStatisticsPanelModel::RebuildSales()
{
    RunBuild([this] { BuildSalesStatistics(m_folder, &m_sales, m_salesChoice, m_listedSales); });
    if (m_map && m_activation.salesShown && m_folder)
        m_map->SetStatisticsLayer(&m_sales, &m_salesScale);
}

void CStatisticsPanelModel::Activate()
{
    m_activation = ActivateStatistics(m_page, m_statType, m_map != nullptr, m_folder != nullptr);
    // The activation may change the type, so the stored type follows it before the profile is
    // applied to the map.
    m_statType = m_activation.statType;
    if (m_activation.handToView)
        ApplyProfile(m_statType);
}

void CStatisticsPanelModel::RunBuild(const std::function<void()>& build) const
{
    if (m_runner)
        m_runner(build);
    else
        build();
}
