#pragma once
// The one set of Repérage results of the program: the search parameters,
// the centre and the entries sorted by distance, centre client first. The
// criteria page owns it; the results page, the mailing dialog and the map
// view keep a pointer and test GetCount() and searched before reading.
#include <cstdint>
#include <utility>
#include <vector>

#include "panels/reperage/ReperageResult.h"

class ReperageResultSet {
public:
    static constexpr int kTextSize = 256;

    ReperageResultSet() = default;
    ~ReperageResultSet() { Clear(); }
    ReperageResultSet(const ReperageResultSet&) = delete;
    ReperageResultSet& operator=(const ReperageResultSet&) = delete;

    // Back to empty: source -1, no entries, nothing searched. Clear gives
    // the entries' memory back; EmptyKeepingRoom keeps it for the next fill
    // (the search's own set: a million entries are 48 MB of fresh pages).
    void Clear();
    void EmptyKeepingRoom();

    int GetCount() const { return count; }
    ReperageResult* GetAt(int i) { return i >= 0 && i < count ? &m_entries[static_cast<std::size_t>(i)] : nullptr; }
    // An entry's check box (its marker on the map) changed through here, so
    // that the look stamp changes with it.
    void SetChecked(int i, bool checked);
    const ReperageResult* GetAt(int i) const
    {
        return i >= 0 && i < count ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
    }
    // Becomes other, which is left empty with the room of the entries this
    // held (nothing is freed: the next search fills that room).
    void TakeFrom(ReperageResultSet& other);
    // Replaces the entries (they are kept in the given order).
    void SetEntries(std::vector<ReperageResult> entries);
    // The entries in the order of at, copied from from, in the set's room.
    void SetEntriesInOrder(const std::vector<ReperageResult>& from, const std::vector<std::pair<float, int32_t>>& at);

    // Stamps, unique among all sets, of the entries (changed whenever they
    // are replaced or emptied) and of what their markers look like (changed
    // as well by SetChecked): the map keeps its grid of the markers under
    // them. TakeFrom takes the other's.
    uint64_t Generation() const { return m_generation; }
    uint64_t LookGeneration() const { return m_looks; }

    // Whether the map shows the circle and the markers.
    bool ShowsCircle() const { return searched && radius > 0; }

    // Which records the entries point into: the source object and its
    // generation stamp when the search ran (see SourceGeneration.h).
    void SetOrigin(const void* object, uint64_t generation) { m_origin = object, m_originGeneration = generation; }
    bool PointsInto(const void* object) const { return count > 0 && m_origin == object; }
    bool IsFrom(const void* object, uint64_t generation) const
    {
        return m_origin == object && m_originGeneration == generation;
    }

    int32_t source = kReperageNone;
    float radius = 0;
    float centreX = 0;
    float centreY = 0;
    int32_t count = 0;
    bool searched = false;
    SalesClientRecord* centreClient = nullptr;
    int32_t centreLevel = 0;
    uint8_t centreStatus = 0;
    bool taskFilter = false;
    char taskType[kTextSize] = {};
    char periodStart[kTextSize] = {};
    char periodEnd[kTextSize] = {};

private:
    static uint64_t NextStamp();
    void NewStamps() { m_generation = m_looks = NextStamp(); }

    std::vector<ReperageResult> m_entries;
    uint64_t m_generation = NextStamp();
    uint64_t m_looks = m_generation;
    const void* m_origin = nullptr;
    uint64_t m_originGeneration = 0;
};
