/*
 * Builds a uniform grid over the bounding box of the in-range positions and stores record indexes
 * cell by cell with an offset per cell, so Candidates copies one contiguous slice per grid row.
 * Build drops skipped and non-finite records and keeps out-of-range ones in a separate list.
 * Candidates turns the radius into a latitude and longitude box. It falls back to every record, or
 * to the whole longitude range, where the box cannot be bounded, and returns the slices and
 * out-of-range records sorted by index.
 */
#include "panels/reperage/LocatedPointIndex.h"

#include <algorithm>
#include <cmath>

#include "mapengine/foundation/GeoGeometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Average number of records per cell aimed for when sizing the grid.
constexpr int kPointsPerCell = 4;
// Slack on the circle's box, in degrees: more than the float rounding of
// stored positions and of the distance computation.
constexpr double kSlackDegrees = 1e-4;

bool InDegreeRange(double x, double y) { return x >= -180 && x <= 180 && y >= -90 && y <= 90; }

// Cell number for a coordinate already divided by the cell size. Negatives and NaN go to 0, and
// values at or past n go to the last cell, so the box's upper edge lands in the last cell.
int ClampCell(double v, int n)
{
    if (!(v >= 0))
        return 0;
    return v >= n ? n - 1 : static_cast<int>(v);
}

} // namespace

void CLocatedPointIndex::Clear()
{
    *this = CLocatedPointIndex();
}

void CLocatedPointIndex::Build(int count, const float* x, const float* y, const uint8_t* skip)
{
    Clear();
    m_count = count;
    std::vector<int32_t> inside;
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (int i = 0; i < count; ++i) {
        if ((skip && skip[i]) || !std::isfinite(x[i]) || !std::isfinite(y[i]))
            continue;
        m_all.push_back(i);
        if (!InDegreeRange(x[i], y[i])) {
            m_outliers.push_back(i);
            continue;
        }
        inside.push_back(i);
        xmin = std::min<double>(xmin, x[i]), xmax = std::max<double>(xmax, x[i]);
        ymin = std::min<double>(ymin, y[i]), ymax = std::max<double>(ymax, y[i]);
    }
    if (inside.empty())
        return;
    // Extents of at least 1e-6 keep the cell size nonzero for one record or records at one place.
    // The side gives square cells of about kPointsPerCell records: 400 records over 10 by 5
    // degrees give 100 cells of side 0.707, so 15 columns and 8 rows.
    const double w = std::max(xmax - xmin, 1e-6), h = std::max(ymax - ymin, 1e-6);
    const double cells = std::max(1.0, static_cast<double>(inside.size()) / kPointsPerCell);
    const double side = std::sqrt(w * h / cells);
    m_cols = std::clamp(static_cast<int>(w / side) + 1, 1, 4096);
    m_rows = std::clamp(static_cast<int>(h / side) + 1, 1, 4096);
    m_xmin = xmin, m_ymin = ymin;
    m_cellW = w / m_cols, m_cellH = h / m_rows;
    // Counting sort by cell keeps record order inside each cell.
    std::vector<int32_t> cellOf(inside.size());
    // m_cellStart[c + 1] first counts cell c's records. The running sum below turns it into the
    // offset where cell c + 1 begins, and the last entry becomes the number of gridded records.
    m_cellStart.assign(static_cast<std::size_t>(m_cols) * m_rows + 1, 0);
    for (std::size_t k = 0; k < inside.size(); ++k) {
        const int i = inside[k];
        const int c = ClampCell((x[i] - m_xmin) / m_cellW, m_cols) + m_cols * ClampCell((y[i] - m_ymin) / m_cellH, m_rows);
        cellOf[k] = c;
        ++m_cellStart[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_items.resize(inside.size());
    // Next free slot of each cell; records come in rising index, so each cell's slice stays
    // ascending.
    std::vector<int32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t k = 0; k < inside.size(); ++k)
        m_items[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[k])]++)] = inside[k];
}

void CLocatedPointIndex::AllRecords(std::vector<int32_t>& out) const
{
    out = m_all;
}

void CLocatedPointIndex::Candidates(double cx, double cy, double radiusMetres, std::vector<int32_t>& out) const
{
    out.clear();
    if (!(radiusMetres > 0))
        return; // no distance is below 0 (nor below NaN)
    // No grid means no in-range record was indexed, so only the out-of-range ones can be
    // candidates.
    if (m_cols == 0) {
        out = m_outliers;
        return;
    }
    // Angle at the earth's centre is the radius over half the diameter. From a quarter turn on, or
    // from a centre outside the degree ranges, no box is bounded and every indexed record is
    // returned.
    const double angle = radiusMetres / (geo::kEarthDiameter / 2); // radians
    if (!InDegreeRange(cx, cy) || angle >= kPi / 2)
        return AllRecords(out);
    const double dLat = angle / geo::kDegToRad + kSlackDegrees;
    const double y0 = cy - dLat, y1 = cy + dLat;
    double x0 = -180, x1 = 180;
    // A box that reaches a pole, a sine ratio of 1 or more, or a box crossing ±180 keeps the full
    // longitude range.
    if (y0 > -90 && y1 < 90) {
        // The cap's widest longitude is asin(sin a / cos lat0); the box's
        // farthest latitude from the equator gives a wider bound still.
        const double s = std::sin(angle) / std::cos(std::max(std::fabs(y0), std::fabs(y1)) * geo::kDegToRad);
        if (s < 1) {
            const double dLon = std::asin(s) / geo::kDegToRad + kSlackDegrees;
            if (cx - dLon > -180 && cx + dLon < 180)
                x0 = cx - dLon, x1 = cx + dLon;
        }
    }
    const int c0 = ClampCell((x0 - m_xmin) / m_cellW, m_cols), c1 = ClampCell((x1 - m_xmin) / m_cellW, m_cols);
    const int r0 = ClampCell((y0 - m_ymin) / m_cellH, m_rows), r1 = ClampCell((y1 - m_ymin) / m_cellH, m_rows);
    // Cell numbers grow by column within a row, so columns c0 to c1 of row r are one run of
    // m_items. With 15 columns, row 2 and columns 3 to 5 take offsets m_cellStart[33] to
    // m_cellStart[36].
    for (int r = r0; r <= r1; ++r) {
        const std::size_t a = static_cast<std::size_t>(m_cellStart[static_cast<std::size_t>(r * m_cols + c0)]);
        const std::size_t b = static_cast<std::size_t>(m_cellStart[static_cast<std::size_t>(r * m_cols + c1 + 1)]);
        out.insert(out.end(), m_items.begin() + static_cast<std::ptrdiff_t>(a), m_items.begin() + static_cast<std::ptrdiff_t>(b));
    }
    out.insert(out.end(), m_outliers.begin(), m_outliers.end());
    // Rows and outliers were appended one after another, so the sort restores record order.
    std::sort(out.begin(), out.end());
}
