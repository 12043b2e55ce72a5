/*
 * Connects the statistics panel to the map view and to the statistics-around-a-point dialog. The
 * printed sheet reads the held statistic's fields, giving empty text or zero lines while none is
 * held, and builds lines only when a namer is also set. Each forwarding method does nothing to the
 * view while no view is set. Each circle or target change ends by re-applying the view's current
 * format after the engine is changed.
 */
#include "panels/ui/ViewStatisticsMap.h"

#include <wx/utils.h>

#include "mapengine/stats/AreaStatistics.h"
#include "shell/view/TibravelView.h"

std::string CPrintedAreaStatistic::Name() const
{
    return m_stats ? m_stats->title : "";
}

std::string CPrintedAreaStatistic::SecondTitle() const
{
    return m_stats ? m_stats->subtitle : "";
}

std::string CPrintedAreaStatistic::Unit() const
{
    return m_stats ? m_stats->unit : "";
}

int CPrintedAreaStatistic::CountDisplayLines(int level) const
{
    return m_stats ? CStatDisplayLines::CountDisplayLines(*m_stats, level) : 0;
}

void CPrintedAreaStatistic::BuildDisplayLines(int level)
{
    if (m_stats && m_namer)
        m_lines.BuildDisplayLines(*m_stats, level, *m_namer);
}

// A null line from GetLine becomes an empty string, so the std::string is never built from a null
// pointer.
std::string CPrintedAreaStatistic::DisplayLine(int index) const
{
    const char* line = m_lines.GetLine(index);
    return line ? line : "";
}

// The sheet goes to the view only when there is a statistic. The second argument tells the view
// whether the panel has a sales folder. The dialog, once set, follows every shown statistic.
void CViewStatisticsMap::SetStatisticsLayer(const CAreaStatistics* stats, const CColourScale* appearance)
{
    m_shown = stats;
    m_printed.Set(stats, m_namer);
    if (m_view) {
        m_view->SetPrintedStatistic(stats ? &m_printed : nullptr, m_model.GetSalesFolder() != nullptr);
        m_view->SetStatisticsLayer(stats, appearance);
    }
    if (m_dialog)
        m_dialog->SetStatistics(stats);
}

// m_selection is rebuilt each time, so a null clients pointer leaves it empty. The vector pointer
// itself is kept for ClientSelection, so it must outlive its use here.
void CViewStatisticsMap::SetClientSelection(const std::vector<SalesClientRecord*>* clients, CSalesFolder* folder,
                                            bool redraw)
{
    m_clients = clients;
    m_folder = folder;
    m_selection.RemoveAll();
    if (clients)
        for (SalesClientRecord* c : *clients)
            m_selection.AddTail(c);
    if (m_view)
        m_view->SetClientSelection(&m_selection, folder, redraw);
}

void CViewStatisticsMap::ShowClientPosition(float x, float y, int markerKind)
{
    if (!m_view)
        return;
    wxBusyCursor wait;
    m_view->SetTargetMarker(x, y, markerKind);
    m_view->CenterOn(x, y);
}

void CViewStatisticsMap::RemoveCentredTarget()
{
    // Nothing changes unless the engine reports its target at the centre.
    if (!m_view || !m_view->Engine().IsTargetAtCenter())
        return;
    wxBusyCursor wait;
    m_view->Engine().SetTargetMarker(0, 0, -1);
    m_view->SetFormat(m_view->GetFormatId());
}

void CViewStatisticsMap::SetRadiusCircle(float x, float y, float radiusMetres)
{
    if (!m_view)
        return;
    m_view->Engine().SetRadiusCircle(x, y, radiusMetres);
    m_view->SetFormat(m_view->GetFormatId());
}

void CViewStatisticsMap::HideRadiusCircle()
{
    if (!m_view)
        return;
    m_view->Engine().HideRadiusCircle();
    m_view->SetFormat(m_view->GetFormatId());
}

const std::vector<SalesClientRecord*>* CViewStatisticsMap::ClientSelection(const CSalesFolder*& folder)
{
    folder = m_folder;
    return m_clients;
}
