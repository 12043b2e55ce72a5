#pragma once
// The markers of one source sorted into a grid of cells over their extent,
// once for each set of markers: a paint then reads only the markers of the
// cells its view crosses. A city's 100,000 clients seen street by street
// would otherwise all be read and placed at every paint to draw a dozen.
//
// Where the source also stamps what its markers look like (their level and
// whether they are drawn), the grid keeps that beside each place, read
// once for each stamp: a paint of a million companies then reads none of
// their records (a kilobyte apart, a cache miss each).
#include <cstdint>
#include <vector>

#include "mapengine/engine/MapMarkerSource.h"

class CMarkerGrid {
public:
    // A marker with a place, as the grid keeps it: level is what GetMarker
    // gave at the last look stamp, -1 when it gave no marker, and twin tells
    // that a later marker at the very same place has that level too (only
    // known while KnowsLooks()). Companies at one address are drawn at one
    // corner, the last over the others.
    struct Entry {
        float x, y;
        int32_t index;
        int32_t nextSame; // the position of the next marker at the same place, -1 for none
        uint16_t row, col; // its cell (at most 1024 a side)
        int8_t level;
        bool twin;
    };

    // Sorts the source's markers into cells again when it is another
    // source, or its count or its generation changed. A source without a
    // generation (0) is never sorted: every paint reads all its markers.
    // The looks are read again when the source's look stamp changed.
    void Update(const IMapMarkerSource& source, int count);
    // The grid, sorted over another source that gave the very markers and
    // stamps source gives now, answers for source without sorting again.
    void MovedTo(const IMapMarkerSource& source) { m_source = &source; }
    // The indexes of the markers that may lie in box (x0, y0, x1, y1), in
    // increasing order (the order they are drawn in). False when every
    // index is to be read: no grid, or the box holds the whole extent.
    bool Query(const float (&box)[4], std::vector<int>& out) const;
    // The indexes to read for a paint of box: those Query gives, or all
    // count of them; read is kept from one paint to the next.
    const std::vector<int>& ToRead(const float (&box)[4], int count);

    // True while every entry's level is the source's as of its look stamp.
    bool KnowsLooks() const { return m_looksKnown; }
    // The entries that may lie in box, as positions into Entries(), in
    // index order; kept from one paint to the next. Only with a grid. With
    // drawnOnly (while KnowsLooks()), only those with a level and no twin:
    // a city's base seen whole is a million companies at a few hundred
    // thousand places, and the paint need not walk the others.
    const std::vector<uint32_t>& EntriesUnder(const float (&box)[4], bool drawnOnly = false);
    const std::vector<Entry>& Entries() const { return m_entries; }

    // A test's view: how many times the markers were sorted into cells, and
    // their looks read.
    int GetBuildCount() const { return m_builds; }
    int GetLookReadCount() const { return m_lookReads; }

private:
    void Build(const IMapMarkerSource& source);
    // Links the markers of each place, within each cell.
    void LinkSamePlaces();
    void ReadLooks(const IMapMarkerSource& source);
    void Clear();
    // Entries sorted into the cells: every one, or those of m_drawn
    // (drawnOnly); cell c's at byCell[cellStart[c] .. cellStart[c + 1]),
    // positions into m_entries, increasing within a cell.
    struct CellIndex {
        bool drawnOnly = false;
        std::vector<uint32_t> cellStart, byCell;
    };
    const std::vector<uint32_t>* MembersOf(const CellIndex& index) const
    {
        return index.drawnOnly ? &m_drawn : nullptr;
    }
    void SortIntoCells(CellIndex& index) const;
    // Positions into m_entries of index under box, in increasing order;
    // false as Query.
    bool Positions(const CellIndex& index, const float (&box)[4], std::vector<uint32_t>& out) const;

    const IMapMarkerSource* m_source = nullptr;
    int m_count = -1;
    uint64_t m_generation = 0;
    uint64_t m_looks = 0;
    bool m_built = false;
    bool m_looksKnown = false;
    float m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0; // the markers' extent
    float m_cellW = 1, m_cellH = 1;
    int m_cols = 0, m_rows = 0;
    std::vector<Entry> m_entries;        // the markers with a place, in index order
    CellIndex m_all;                     // every entry
    std::vector<uint32_t> m_drawn;       // the entries with a level and no twin, while the looks are known
    CellIndex m_drawnCells;
    int m_builds = 0;
    int m_lookReads = 0;
    std::vector<uint32_t> m_positions;
    std::vector<int> m_read;
};
