#include "mapengine/labels/LabelGrid.h"

#include <algorithm>
#include <cmath>

#include "mapengine/labels/MapLabel.h"

void CLabelGrid::Reset(float x0, float y0, float x1, float y1, float cellSize)
{
    m_x0 = x0;
    m_y0 = y0;
    m_cell = cellSize > 0 ? cellSize : 1;
    m_cols = std::max(1, static_cast<int>(std::ceil((x1 - x0) / m_cell)));
    m_rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / m_cell)));
    m_boxes.clear();
    m_cells.assign(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows), {});
}

int CLabelGrid::Column(float x) const
{
    const float c = std::floor((x - m_x0) / m_cell);
    return !(c >= 0) ? 0 : c >= m_cols ? m_cols - 1 : static_cast<int>(c);
}

int CLabelGrid::Row(float y) const
{
    const float r = std::floor((y - m_y0) / m_cell);
    return !(r >= 0) ? 0 : r >= m_rows ? m_rows - 1 : static_cast<int>(r);
}

void CLabelGrid::Add(const LabelBox& box)
{
    if (m_cells.empty())
        Reset(0, 0, 1, 1, 1);
    const int index = static_cast<int>(m_boxes.size());
    m_boxes.push_back(box);
    for (int r = Row(box[1]); r <= Row(box[3]); ++r)
        for (int c = Column(box[0]); c <= Column(box[2]); ++c)
            m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c)].push_back(index);
}

bool CLabelGrid::Overlaps(const LabelBox& box) const
{
    if (m_boxes.empty())
        return false;
    for (int r = Row(box[1]); r <= Row(box[3]); ++r)
        for (int c = Column(box[0]); c <= Column(box[2]); ++c)
            for (int index : m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c)])
                if (LabelBoxesOverlap(box.data(), m_boxes[static_cast<size_t>(index)].data()))
                    return true;
    return false;
}
