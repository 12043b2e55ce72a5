#include "sources/geocache/LocatingProgress.h"

CLocatingProgress::CLocatingProgress(ILocatingUi& ui, int total, std::function<Clock::time_point()> now)
    : m_ui(ui), m_total(total), m_now(std::move(now))
{
}

void CLocatingProgress::Counted(int index, const int (&counts)[kPrecisionLevelCount])
{
    m_lastCounted = index;
    if (m_lastShown >= 0 && m_now() - m_lastShow < kShowInterval)
        return;
    Show(index, counts);
}

void CLocatingProgress::Finish(const int (&counts)[kPrecisionLevelCount])
{
    if (m_lastCounted >= 0 && m_lastCounted != m_lastShown)
        Show(m_lastCounted, counts);
}

void CLocatingProgress::Show(int index, const int (&counts)[kPrecisionLevelCount])
{
    m_lastShow = m_now();
    m_lastShown = index;
    m_ui.SetProgress(index, m_total);
    m_ui.SetCounts(counts);
    // Only what is waiting (the repaint of what was just set, a click, a
    // key): polling an empty queue for a set time was the pass's main cost.
    m_ui.PumpMessages(0);
}
