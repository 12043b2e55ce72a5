#pragma once
// The markers of one source sorted into a grid of cells over their extent,
// once for each set of markers: a paint then reads only the markers of the
// cells its view crosses. A city's 100,000 clients seen street by street
// would otherwise all be read and placed at every paint to draw a dozen.
#include <cstdint>
#include <vector>

#include "mapengine/engine/MapMarkerSource.h"

class CMarkerGrid {
public:
    // Sorts the source's markers into cells again when it is another
    // source, or its count or its generation changed. A source without a
    // generation (0) is never sorted: every paint reads all its markers.
    void Update(const IMapMarkerSource& source, int count);
    // The indexes of the markers that may lie in box (x0, y0, x1, y1), in
    // increasing order (the order they are drawn in). False when every
    // index is to be read: no grid, or the box holds the whole extent.
    bool Query(const float (&box)[4], std::vector<int>& out) const;
    // The indexes to read for a paint of box: those Query gives, or all
    // count of them; read is kept from one paint to the next.
    const std::vector<int>& ToRead(const float (&box)[4], int count);

    // A test's view: how many times the markers were sorted into cells.
    int GetBuildCount() const { return m_builds; }

private:
    void Build(const IMapMarkerSource& source);
    void Clear();

    const IMapMarkerSource* m_source = nullptr;
    int m_count = -1;
    uint64_t m_generation = 0;
    bool m_built = false;
    float m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0; // the markers' extent
    float m_cellW = 1, m_cellH = 1;
    int m_cols = 0, m_rows = 0;
    std::vector<uint32_t> m_cellStart; // cell c's markers: m_indexes[m_cellStart[c] .. m_cellStart[c + 1])
    std::vector<int32_t> m_indexes;    // by cell, increasing within a cell
    int m_builds = 0;
    std::vector<int> m_read;
};
