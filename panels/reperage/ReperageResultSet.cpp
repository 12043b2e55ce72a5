#include "panels/reperage/ReperageResultSet.h"

void ReperageResultSet::Clear()
{
    m_entries = {};
    m_origin = nullptr;
    m_originGeneration = 0;
    source = kReperageNone;
    radius = centreX = centreY = 0;
    count = 0;
    searched = false;
    centreClient = nullptr;
    centreLevel = 0;
    centreStatus = 0;
    taskFilter = false;
    taskType[0] = periodStart[0] = periodEnd[0] = '\0';
}

void ReperageResultSet::SetEntries(std::vector<ReperageResult> entries)
{
    m_entries = std::move(entries);
    count = static_cast<int32_t>(m_entries.size());
}
