#include "panels/reperage/ReperageResultSet.h"

#include <cstring>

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

void ReperageResultSet::TakeFrom(ReperageResultSet& other)
{
    if (&other == this)
        return;
    m_entries = std::move(other.m_entries);
    m_origin = other.m_origin;
    m_originGeneration = other.m_originGeneration;
    source = other.source;
    radius = other.radius;
    centreX = other.centreX;
    centreY = other.centreY;
    count = static_cast<int32_t>(m_entries.size());
    searched = other.searched;
    centreClient = other.centreClient;
    centreLevel = other.centreLevel;
    centreStatus = other.centreStatus;
    taskFilter = other.taskFilter;
    std::memcpy(taskType, other.taskType, sizeof taskType);
    std::memcpy(periodStart, other.periodStart, sizeof periodStart);
    std::memcpy(periodEnd, other.periodEnd, sizeof periodEnd);
    other.Clear();
}
