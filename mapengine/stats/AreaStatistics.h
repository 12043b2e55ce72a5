#pragma once
// The table behind a statistic map: one value per administrative area and
// level of each map country, with the smallest and largest value of each
// level. Values are doubles summed with compensation: sums of millions of
// sales stay exact to the cent. The cell drawing colours the area polygons of a level's layer from
// it, the legend reads its range.
#include <cstdint>
#include <memory>
#include <vector>

#include "mapengine/foundation/CompensatedSum.h"
#include "mapengine/foundation/HashTable.h"

class CMapCountry;

// One area that received a value: the items of the level tables.
struct AreaStatEntry {
    int32_t areaId;
    double sum; // exact.Value()
    CCompensatedSum exact;
};

// The values of one map country, per level.
class AreaStatAccumulator {
public:
    static constexpr int kBuckets = 4000;

    AreaStatAccumulator();
    ~AreaStatAccumulator();
    AreaStatAccumulator(const AreaStatAccumulator&) = delete;
    AreaStatAccumulator& operator=(const AreaStatAccumulator&) = delete;

    void Clear();
    // Adds value to each level's area (an id of -1 skips that level) and
    // keeps the levels' running minimum and maximum.
    void Add(const int32_t ids[3], double value, uint8_t minSet[3], double minimum[3], uint8_t maxSet[3],
             double maximum[3]);
    double GetValue(int level, int32_t areaId) const;

    double total = 0;
    CCompensatedSum exactTotal;
    CHashTable tables[3];
    const CMapCountry* country = nullptr;
};

class CAreaStatistics {
public:
    static constexpr int kLevels = 3;
    static constexpr int kTextSize = 256;

    CAreaStatistics() = default;

    void SetLevelLayers(const int32_t levels[kLevels], const int32_t layers[kLevels]);
    // Empties the values and totals for a rebuild; the countries stay known.
    void Reset();
    void AddValue(const CMapCountry* country, const int32_t ids[kLevels], double value);
    // Values kept outside the areas; each widens every level's range.
    void AddDomTomValue(double value);
    void AddInternationalValue(double value);
    // Forgets the countries and the DOM-TOM and International totals.
    void FreeAll();
    // The countries, in the order they first received a value.
    int GetAccumulatorCount() const { return static_cast<int>(m_accumulators.size()); }
    const AreaStatAccumulator* GetAccumulator(int i) const
    {
        return i >= 0 && i < GetAccumulatorCount() ? m_accumulators[static_cast<std::size_t>(i)].get() : nullptr;
    }
    // The area's value at a level: 0 for an unknown country or area and for a
    // level of 3 or more; the country's total for a negative level.
    double GetValue(const CMapCountry* country, int level, int32_t areaId) const;
    // The level whose polygons the layer shows, -1 when none.
    int LevelOfLayer(int32_t layerId) const;
    double GetDomTomTotal() const { return domTomTotal; }
    double GetInternationalTotal() const { return internationalTotal; }

    uint8_t minimumSet[kLevels] = {};
    double minimum[kLevels] = {};
    uint8_t maximumSet[kLevels] = {};
    double maximum[kLevels] = {};
    int32_t layerNumbers[kLevels] = {};
    int32_t levelNumbers[kLevels] = {};
    char title[kTextSize] = {};
    char subtitle[kTextSize] = {};
    char unit[kTextSize] = {};
    double grandTotal = 0;
    double domTomTotal = 0;
    double internationalTotal = 0;

private:
    // The three totals above, each kept with its compensation.
    CCompensatedSum m_grand, m_domTom, m_international;
    AreaStatAccumulator* FindAccumulator(const CMapCountry* country) const;

    std::vector<std::unique_ptr<AreaStatAccumulator>> m_accumulators;
};
