#include "mapengine/engine/MarkerGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// About 16 markers a cell where they are spread evenly; at most 1024 cells a side.
constexpr int kMarkersPerCell = 16;
constexpr int kMaxCellsPerSide = 1024;

int CellOf(float v, float origin, float size, int cells)
{
    const float at = std::floor((v - origin) / size);
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(cells - 1)));
}

} // namespace

void CMarkerGrid::Clear()
{
    m_built = false;
    m_cellStart.clear();
    m_indexes.clear();
    m_cols = m_rows = 0;
}

void CMarkerGrid::Update(const IMapMarkerSource& source, int count)
{
    const uint64_t generation = source.GetGeneration();
    if (&source == m_source && count == m_count && generation == m_generation)
        return;
    m_source = &source;
    m_count = count;
    m_generation = generation;
    Clear();
    if (generation != 0)
        Build(source);
}

void CMarkerGrid::Build(const IMapMarkerSource& source)
{
    ++m_builds;
    struct Placed {
        float x, y;
        int32_t index;
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(std::max(m_count, 0)));
    for (int i = 0; i < m_count; ++i) {
        // A marker without a place now has none until the source changes.
        float x = 0, y = 0;
        if (source.GetPlace(i, x, y) && std::isfinite(x) && std::isfinite(y))
            placed.push_back({x, y, i});
    }
    m_built = true;
    if (placed.empty())
        return;
    m_x0 = m_x1 = placed[0].x;
    m_y0 = m_y1 = placed[0].y;
    for (const Placed& p : placed) {
        m_x0 = std::min(m_x0, p.x), m_x1 = std::max(m_x1, p.x);
        m_y0 = std::min(m_y0, p.y), m_y1 = std::max(m_y1, p.y);
    }
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(placed.size()) / kMarkersPerCell)), 1,
                                kMaxCellsPerSide);
    m_cols = m_rows = side;
    m_cellW = std::max((m_x1 - m_x0) / static_cast<float>(side), 1e-6f);
    m_cellH = std::max((m_y1 - m_y0) / static_cast<float>(side), 1e-6f);
    // Counting sort by cell: within a cell the indexes stay increasing.
    const std::size_t cells = static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows);
    std::vector<uint32_t> cellOf(placed.size());
    m_cellStart.assign(cells + 1, 0);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const int col = CellOf(placed[k].x, m_x0, m_cellW, m_cols), row = CellOf(placed[k].y, m_y0, m_cellH, m_rows);
        cellOf[k] = static_cast<uint32_t>(row * m_cols + col);
        ++m_cellStart[cellOf[k] + 1];
    }
    for (std::size_t c = 1; c <= cells; ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_indexes.resize(placed.size());
    std::vector<uint32_t> at(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t k = 0; k < placed.size(); ++k)
        m_indexes[at[cellOf[k]]++] = placed[k].index;
}

bool CMarkerGrid::Query(const float (&box)[4], std::vector<int>& out) const
{
    out.clear();
    if (!m_built)
        return false;
    if (m_indexes.empty())
        return true; // no marker has a place
    if (!(box[0] <= box[2] && box[1] <= box[3])) // NaN or an empty box
        return true;
    if (box[0] <= m_x0 && box[1] <= m_y0 && box[2] >= m_x1 && box[3] >= m_y1)
        return false;
    if (box[2] < m_x0 || box[0] > m_x1 || box[3] < m_y0 || box[1] > m_y1)
        return true;
    const int c0 = CellOf(box[0], m_x0, m_cellW, m_cols), c1 = CellOf(box[2], m_x0, m_cellW, m_cols);
    const int r0 = CellOf(box[1], m_y0, m_cellH, m_rows), r1 = CellOf(box[3], m_y0, m_cellH, m_rows);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * m_cols + c);
            out.insert(out.end(), m_indexes.begin() + m_cellStart[cell], m_indexes.begin() + m_cellStart[cell + 1]);
        }
    std::sort(out.begin(), out.end());
    return true;
}

const std::vector<int>& CMarkerGrid::ToRead(const float (&box)[4], int count)
{
    if (!Query(box, m_read)) {
        m_read.resize(static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            m_read[static_cast<std::size_t>(i)] = i;
    }
    return m_read;
}
