/*
 * Maps map coordinates to the cells of a regular grid and tracks which cells a moving view needs.
 * Set fixes the layout. Each later SetWindow clips the view rectangle to a cell range, keeps the
 * last valid range as the previous window and computes the overlap of the two. CellAt, the compass
 * steps and CellBounds convert between positions, indexes and neighbours, and each refuses cells
 * off the grid.
 */
#include "mapengine/foundation/GridIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// floor(v) as an int, kept far inside the int range so that a view rectangle
// far outside the grid (or not a number) never converts out of range. The
// margin keeps last - first + 1 representable.
int FloorToCell(double v)
{
    constexpr double kLimit = 1 << 29;
    // Written as a negation so that NaN takes this branch and becomes the low limit.
    if (!(v >= -kLimit))
        return -(1 << 29);
    if (v > kLimit)
        return 1 << 29;
    return static_cast<int>(std::floor(v));
}

} // namespace

void CGridIndex::Clear()
{
    *this = CGridIndex();
}

void CGridIndex::ResetWindows()
{
    m_window = GridRange();
    m_previous = GridRange();
    m_overlap = GridRange();
}

void CGridIndex::Set(int cols, int rows, double xmin, double ymin, double xmax, double ymax)
{
    Clear();
    // The product is formed in 64 bits so that m_count = cols * rows is known to fit an int.
    if (cols <= 0 || rows <= 0 || static_cast<int64_t>(cols) * rows > INT32_MAX)
        return;
    const double width = (xmax - xmin) / cols;
    const double height = (ymax - ymin) / rows;
    // Negated tests also refuse NaN. For example, 4 columns from xmin 0 to xmax 100 give a cell
    // width of 25, while xmax <= xmin gives a width that is not positive and is refused.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    m_cols = cols;
    m_rows = rows;
    m_count = cols * rows;
    m_xmin = xmin;
    m_xmax = xmax;
    m_ymin = ymin;
    m_ymax = ymax;
    m_cellWidth = width;
    m_cellHeight = height;
    m_valid = true;
}

bool CGridIndex::SetWindow(double x0, double y0, double x1, double y1)
{
    if (!m_valid)
        return false;
    GridRange w;
    w.firstCol = FloorToCell((x0 - m_xmin) / m_cellWidth);
    w.lastCol = FloorToCell((x1 - m_xmin) / m_cellWidth);
    w.firstRow = FloorToCell((y0 - m_ymin) / m_cellHeight);
    w.lastRow = FloorToCell((y1 - m_ymin) / m_cellHeight);

    // Only a valid window becomes the previous one, so a view that leaves the grid keeps the last
    // window that held cells.
    if (m_window.valid)
        m_previous = m_window;

    // With cell width 25 from xmin 0 and 10 columns, x0 = -30 and x1 = 60 give columns -2..2,
    // which are clipped to 0..2, so cols is 3.
    w.valid = !(w.firstCol >= m_cols || w.lastCol < 0 || w.firstRow >= m_rows || w.lastRow < 0);
    if (w.valid) {
        w.firstCol = std::max(w.firstCol, 0);
        w.firstRow = std::max(w.firstRow, 0);
        w.lastCol = std::min(w.lastCol, m_cols - 1);
        w.lastRow = std::min(w.lastRow, m_rows - 1);
    }
    w.cols = w.lastCol - w.firstCol + 1;
    w.rows = w.lastRow - w.firstRow + 1;
    m_window = w;

    // Reset first so that an overlap from an earlier call never survives when either range is
    // invalid or the two are disjoint.
    m_overlap = GridRange();
    if (m_previous.valid && m_window.valid) {
        GridRange o;
        o.firstCol = std::max(m_previous.firstCol, m_window.firstCol);
        o.lastCol = std::min(m_previous.lastCol, m_window.lastCol);
        o.firstRow = std::max(m_previous.firstRow, m_window.firstRow);
        o.lastRow = std::min(m_previous.lastRow, m_window.lastRow);
        if (o.firstCol <= o.lastCol && o.firstRow <= o.lastRow) {
            o.cols = o.lastCol - o.firstCol + 1;
            o.rows = o.lastRow - o.firstRow + 1;
            o.valid = true;
            m_overlap = o;
        }
    }
    return true;
}

bool CGridIndex::CellAt(double x, double y, int& index) const
{
    if (!m_valid)
        return false;
    const double col = std::floor((x - m_xmin) / m_cellWidth);
    const double row = std::floor((y - m_ymin) / m_cellHeight);
    // Written so that NaN is refused too.
    if (!(col >= 0 && col < m_cols && row >= 0 && row < m_rows))
        return false;
    index = static_cast<int>(col) + static_cast<int>(row) * m_cols;
    return true;
}

bool CGridIndex::Step(int& out, int index, int dx, int dy) const
{
    if (!m_valid || index < 0 || index >= m_count)
        return false;
    const int col = index % m_cols;
    const int row = index / m_cols;
    // Tested by column and row, not by index alone: with 10 columns, East of index 9 would be 10,
    // the first cell of the next row.
    if ((dx > 0 && col == m_cols - 1) || (dx < 0 && col == 0))
        return false;
    if ((dy > 0 && row == m_rows - 1) || (dy < 0 && row == 0))
        return false;
    const int next = index + dx + dy * m_cols;
    if (next < 0 || next >= m_count)
        return false;
    out = next;
    return true;
}

bool CGridIndex::CellBounds(int index, double& x0, double& y0, double& x1, double& y1) const
{
    if (index < 0 || index >= m_count)
        return false;
    x0 = (index % m_cols) * m_cellWidth + m_xmin;
    x1 = x0 + m_cellWidth;
    y0 = (index / m_cols) * m_cellHeight + m_ymin;
    y1 = y0 + m_cellHeight;
    return true;
}
