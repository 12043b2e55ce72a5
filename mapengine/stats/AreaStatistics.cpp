/*
 * Fills and queries the statistic table. AddValue finds the country's accumulator by pointer,
 * creating one in first-seen order. It passes the value on with the range arrays that all
 * countries share. The accumulator adds the value to the country total and to one entry per level,
 * kept in three hash tables that own their entries. DOM-TOM and International values go only to
 * their own totals and to the grand total. Reset empties the values but keeps the accumulators,
 * while FreeAll drops the accumulators.
 */
#include "mapengine/stats/AreaStatistics.h"

namespace {

int HashAreaId(const void* key) { return HashAbs(*static_cast<const int32_t*>(key)); }

int CompareAreaIds(const void* key, const void* entry)
{
    // 0 means the entry holds the key.
    return *static_cast<const int32_t*>(key) != static_cast<const AreaStatEntry*>(entry)->areaId;
}

void KeepRange(int i, double v, uint8_t minSet[3], double minimum[3], uint8_t maxSet[3], double maximum[3])
{
    // The first value of a level sets both bounds whatever it is. The flags tell an unset bound
    // apart from a bound of 0.
    if (!minSet[i] || v < minimum[i])
        minimum[i] = v, minSet[i] = 1;
    if (!maxSet[i] || v > maximum[i])
        maximum[i] = v, maxSet[i] = 1;
}

} // namespace

AreaStatAccumulator::AreaStatAccumulator()
{
    for (CHashTable& t : tables)
        t.Init(kBuckets);
}

AreaStatAccumulator::~AreaStatAccumulator() { Clear(); }

void AreaStatAccumulator::Clear()
{
    total = 0;
    exactTotal.Clear();
    for (CHashTable& t : tables) {
        HashCursor cur;
        // The tables hold raw pointers to the entries created in Add, and each entry is deleted
        // before its table is emptied.
        for (void* p = t.GetFirst(cur); p; p = t.GetNext(cur))
            delete static_cast<AreaStatEntry*>(p);
        t.RemoveAll();
    }
}

void AreaStatAccumulator::Add(const int32_t ids[3], double value, uint8_t minSet[3], double minimum[3], uint8_t maxSet[3],
                              double maximum[3])
{
    exactTotal.Add(value);
    total = exactTotal.Value();
    for (int i = 0; i < 3; ++i) {
        if (ids[i] == -1)
            continue;
        int bucket = -1;
        // The bucket from the lookup is passed to InsertAtBucket when a new entry is made.
        auto* e = static_cast<AreaStatEntry*>(tables[i].FindWithBucket(&ids[i], bucket, CompareAreaIds, HashAreaId));
        if (!e) {
            e = new AreaStatEntry{ids[i], 0, {}};
            tables[i].InsertAtBucket(e, bucket);
        }
        e->exact.Add(value);
        e->sum = e->exact.Value();
        // The range follows the area's running sum after each add, not the single value. An area
        // that receives 5 and then 7 sets the minimum to 5 and the maximum to 12.
        KeepRange(i, e->sum, minSet, minimum, maxSet, maximum);
    }
}

double AreaStatAccumulator::GetValue(int level, int32_t areaId) const
{
    if (level < 0)
        return total;
    if (level >= 3)
        return 0;
    const auto* e = static_cast<const AreaStatEntry*>(tables[level].Find(&areaId, CompareAreaIds, HashAreaId));
    return e ? e->sum : 0;
}

void CAreaStatistics::SetLevelLayers(const int32_t levels[kLevels], const int32_t layers[kLevels])
{
    for (int i = 0; i < kLevels; ++i)
        levelNumbers[i] = levels[i], layerNumbers[i] = layers[i];
}

void CAreaStatistics::Reset()
{
    // The flags are cleared so that the next values set the bounds afresh. Level and layer numbers
    // stay.
    grandTotal = domTomTotal = internationalTotal = 0;
    m_grand.Clear();
    m_domTom.Clear();
    m_international.Clear();
    for (auto& a : m_accumulators)
        a->Clear();
    for (int i = 0; i < kLevels; ++i)
        minimumSet[i] = maximumSet[i] = 0, minimum[i] = maximum[i] = 0;
    title[0] = subtitle[0] = unit[0] = '\0';
}

AreaStatAccumulator* CAreaStatistics::FindAccumulator(const CMapCountry* country) const
{
    for (const auto& a : m_accumulators)
        if (a->country == country)
            return a.get();
    return nullptr;
}

void CAreaStatistics::AddValue(const CMapCountry* country, const int32_t ids[kLevels], double value)
{
    if (!country)
        return;
    AreaStatAccumulator* a = FindAccumulator(country);
    if (!a) {
        m_accumulators.push_back(std::make_unique<AreaStatAccumulator>());
        a = m_accumulators.back().get();
        a->country = country;
    }
    // All countries share one range per level, so each level's range spans every country's areas.
    a->Add(ids, value, minimumSet, minimum, maximumSet, maximum);
    m_grand.Add(value);
    grandTotal = m_grand.Value();
}

void CAreaStatistics::AddDomTomValue(double value)
{
    m_domTom.Add(value);
    domTomTotal = m_domTom.Value();
    m_grand.Add(value);
    grandTotal = m_grand.Value();
    for (int i = 0; i < kLevels; ++i)
        KeepRange(i, value, minimumSet, minimum, maximumSet, maximum);
}

void CAreaStatistics::AddInternationalValue(double value)
{
    m_international.Add(value);
    internationalTotal = m_international.Value();
    m_grand.Add(value);
    grandTotal = m_grand.Value();
    for (int i = 0; i < kLevels; ++i)
        KeepRange(i, value, minimumSet, minimum, maximumSet, maximum);
}

void CAreaStatistics::FreeAll()
{
    m_accumulators.clear();
    // The grand total and the level ranges are left as they are.
    domTomTotal = internationalTotal = 0;
    m_domTom.Clear();
    m_international.Clear();
}

double CAreaStatistics::GetValue(const CMapCountry* country, int level, int32_t areaId) const
{
    const AreaStatAccumulator* a = FindAccumulator(country);
    return a ? a->GetValue(level, areaId) : 0.0;
}

int CAreaStatistics::LevelOfLayer(int32_t layerId) const
{
    // The first level with this layer wins. Before SetLevelLayers, every layer number is 0.
    for (int i = 0; i < kLevels; ++i)
        if (layerNumbers[i] == layerId)
            return i;
    return -1;
}
