/*
 * A spatial index of kept label boxes. Reset lays square cells over an area, Add files a box's
 * index in every cell its extent covers, and Meets scans only the cells a candidate could reach.
 * Coordinates outside the area are clamped into the border cells.
 */
#include "mapengine/labels/LabelGrid.h"

#include <algorithm>
#include <cmath>

void CLabelGrid::Reset(float x0, float y0, float x1, float y1, float cellSize)
{
    m_x0 = x0;
    m_y0 = y0;
    m_cell = cellSize > 0 ? cellSize : 1;
    // Always at least one column and one row: 810 pixels over 32-pixel cells gives ceil(25.3) = 26
    // columns.
    m_cols = std::max(1, static_cast<int>(std::ceil((x1 - x0) / m_cell)));
    m_rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / m_cell)));
    m_widestBeside = 0;
    m_boxes.clear();
    m_cells.assign(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows), {});
}

int CLabelGrid::Column(float x) const
{
    const float c = std::floor((x - m_x0) / m_cell);
    // Clamps into the grid; the !(c >= 0) form also sends a NaN to column 0.
    return !(c >= 0) ? 0 : c >= m_cols ? m_cols - 1 : static_cast<int>(c);
}

int CLabelGrid::Row(float y) const
{
    const float r = std::floor((y - m_y0) / m_cell);
    return !(r >= 0) ? 0 : r >= m_rows ? m_rows - 1 : static_cast<int>(r);
}

void CLabelGrid::Add(const LabelBox& box, float beside)
{
    // A grid that was never reset gets a single cell, so Add before Reset still works.
    if (m_cells.empty())
        Reset(0, 0, 1, 1, 1);
    const int index = static_cast<int>(m_boxes.size());
    m_boxes.push_back({box, beside});
    m_widestBeside = std::max(m_widestBeside, beside);
    for (int r = Row(box[1]); r <= Row(box[3]); ++r)
        for (int c = Column(box[0]); c <= Column(box[2]); ++c)
            m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c)].push_back(index);
}

bool CLabelGrid::Meets(const LabelBox& box, float gap, float beside) const
{
    if (m_boxes.empty())
        return false;
    // The cells of every kept box that may come that near.
    const float reach = std::max({gap, beside, m_widestBeside});
    const int r0 = Row(box[1] - gap), r1 = Row(box[3] + gap);
    // Rows widen by the gap only. Columns widen by the largest beside room, because a side-by-side
    // pair may be that far apart and still meet.
    const int c0 = Column(box[0] - reach), c1 = Column(box[2] + reach);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int index : m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c)]) {
                const Kept& k = m_boxes[static_cast<size_t>(index)];
                // Signed distances: below 0 the boxes overlap that way.
                const float dx = std::max(box[0] - k.box[2], k.box[0] - box[2]);
                const float dy = std::max(box[1] - k.box[3], k.box[1] - box[3]);
                // Example: candidate x 13..20 and kept x 0..10, both with y 0..10, give dx = 3 and
                // dy = -10. With gap 2 and beside 4 the limit is 4, so they meet. A box filed in
                // several cells may be tested more than once.
                const float across = dy < 0 ? std::max({gap, beside, k.beside}) : gap;
                if (dx <= across && dy <= gap)
                    return true;
            }
    return false;
}
