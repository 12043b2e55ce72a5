#pragma once
// A grid over longitude and latitude of the located records of one source,
// so that a radius search measures only the records of the cells that the
// circle's box meets. The caller measures the candidates with the same
// distance and test as a full scan; the box is wide enough that no record
// within the radius is left out. Positions outside the usual degree ranges
// are candidates of every query; non-finite ones never are (no distance of
// them is below any radius).
#include <cstdint>
#include <vector>

class CLocatedPointIndex {
public:
    // Record i is at (x[i], y[i]); skip[i] (optional) leaves it out.
    void Build(int count, const float* x, const float* y, const uint8_t* skip = nullptr);
    void Clear();

    // The records whose cell meets the box of the circle, in record order.
    void Candidates(double cx, double cy, double radiusMetres, std::vector<int32_t>& out) const;

    int Count() const { return m_count; }
    int CellCount() const { return m_cols * m_rows; }

private:
    void AllRecords(std::vector<int32_t>& out) const;

    int m_count = 0;
    int m_cols = 0;
    int m_rows = 0;
    double m_xmin = 0, m_ymin = 0, m_cellW = 1, m_cellH = 1;
    std::vector<int32_t> m_cellStart; // m_cols * m_rows + 1 offsets into m_items
    std::vector<int32_t> m_items;     // record indexes, by cell, ascending inside a cell
    std::vector<int32_t> m_outliers;  // outside the degree ranges: always candidates
    std::vector<int32_t> m_all;       // every indexed record, ascending
};
