/*
 * Keeps the entries of one Repérage result set together with its search parameters and two stamps,
 * drawn from one process-wide atomic counter, that tell readers when the entries or their marker
 * looks changed. Each method here that replaces or empties the entries draws one fresh stamp for
 * both. SetChecked draws a new look stamp only. TakeFrom swaps another set's entries and copies
 * its stamps, so the other set keeps this set's old room for its next fill.
 */
#include "panels/reperage/ReperageResultSet.h"

#include <atomic>
#include <cstring>

uint64_t ReperageResultSet::NextStamp()
{
    // Sets are filled on the search's thread and read on the window's.
    static std::atomic<uint64_t> last{0};
    // Pre-increment: the first stamp is 1, and no two calls, on any thread, return the same value.
    return ++last;
}

void ReperageResultSet::SetChecked(int i, bool checked)
{
    if (ReperageResult* e = GetAt(i)) {
        e->checked = checked ? 1 : 0;
        // Only the look stamp moves here; the entries are the same ones, so Generation stays as it
        // was.
        m_looks = NextStamp();
    }
}

void ReperageResultSet::Clear()
{
    // Assigning an empty vector gives the capacity back, which clear() alone would keep; the rest
    // of the reset is shared with EmptyKeepingRoom.
    m_entries = {};
    EmptyKeepingRoom();
}

void ReperageResultSet::EmptyKeepingRoom()
{
    m_entries.clear();
    NewStamps();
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
    NewStamps();
}

void ReperageResultSet::SetEntriesInOrder(const std::vector<ReperageResult>& from,
                                          const std::vector<std::pair<float, int32_t>>& at)
{
    // Entries are copied into the room already held. Each second member of at must be a valid
    // index into from; the float members are not read here.
    m_entries.resize(at.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        m_entries[i] = from[static_cast<std::size_t>(at[i].second)];
    count = static_cast<int32_t>(m_entries.size());
    NewStamps();
}

void ReperageResultSet::TakeFrom(ReperageResultSet& other)
{
    if (&other == this)
        return;
    // The swap gives other this set's previous buffer, which other.EmptyKeepingRoom then empties
    // without freeing; count is recomputed from the swapped vector.
    m_entries.swap(other.m_entries);
    m_generation = other.m_generation;
    m_looks = other.m_looks;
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
    other.EmptyKeepingRoom();
}
