#include "mapengine/engine/MarkerGrid.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// About 16 markers a cell where they are spread evenly; at most 1024 cells a side.
constexpr int kMarkersPerCell = 16;
constexpr int kMaxCellsPerSide = 1024;
// A query under which more than one marker in this many lies walks every
// marker in index order instead of sorting the positions of its cells.
constexpr std::size_t kSortedQueryShare = 16;

// Runs work(begin, end) over 0..count in consecutive runs, one a core (up to
// eight) for a large count: a hand-over of a million companies reads each
// record once or twice, a cache miss each.
template <typename Work>
void InRuns(std::size_t count, const Work& work)
{
    constexpr std::size_t kPerRun = 65536;
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t runs = std::clamp<std::size_t>(count / kPerRun, 1, cores);
    std::vector<std::thread> helpers;
    for (std::size_t r = 1; r < runs; ++r)
        helpers.emplace_back([&work, r, runs, count] { work(count * r / runs, count * (r + 1) / runs); });
    work(0, count / runs);
    for (std::thread& t : helpers)
        t.join();
}

int CellOf(float v, float origin, float size, int cells)
{
    const float at = std::floor((v - origin) / size);
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(cells - 1)));
}

} // namespace

void CMarkerGrid::Clear()
{
    m_built = false;
    m_looksKnown = false;
    m_looks = 0;
    // The room is kept for the next markers (a search's result sorted anew).
    m_entries.clear();
    m_all.cellStart.clear();
    m_all.byCell.clear();
    m_drawn.clear();
    m_drawnCells.cellStart.clear();
    m_drawnCells.byCell.clear();
    m_cols = m_rows = 0;
}

void CMarkerGrid::Update(const IMapMarkerSource& source, int count)
{
    const uint64_t generation = source.GetGeneration();
    if (&source != m_source || count != m_count || generation != m_generation) {
        m_source = &source;
        m_count = count;
        m_generation = generation;
        Clear();
        if (generation != 0)
            Build(source);
    }
    if (!m_built)
        return;
    const uint64_t looks = source.GetLookGeneration();
    if (looks == 0)
        m_looksKnown = false;
    else if (!m_looksKnown || looks != m_looks)
        ReadLooks(source);
    m_looks = looks;
}

void CMarkerGrid::Build(const IMapMarkerSource& source)
{
    ++m_builds;
    // Every index read in place, those without a place (which have none
    // until the source changes) then left out.
    m_entries.resize(static_cast<std::size_t>(std::max(m_count, 0)));
    InRuns(m_entries.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            float x = 0, y = 0;
            const bool placed = source.GetPlace(static_cast<int>(i), x, y) && std::isfinite(x) && std::isfinite(y);
            m_entries[i] = {x, y, placed ? static_cast<int32_t>(i) : -1, -1, 0, 0, -1, false};
        }
    });
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.index < 0; }),
                    m_entries.end());
    m_built = true;
    if (m_entries.empty())
        return;
    m_x0 = m_x1 = m_entries[0].x;
    m_y0 = m_y1 = m_entries[0].y;
    for (const Entry& e : m_entries) {
        m_x0 = std::min(m_x0, e.x), m_x1 = std::max(m_x1, e.x);
        m_y0 = std::min(m_y0, e.y), m_y1 = std::max(m_y1, e.y);
    }
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(m_entries.size()) / kMarkersPerCell)),
                                1, kMaxCellsPerSide);
    m_cols = m_rows = side;
    m_cellW = std::max((m_x1 - m_x0) / static_cast<float>(side), 1e-6f);
    m_cellH = std::max((m_y1 - m_y0) / static_cast<float>(side), 1e-6f);
    for (Entry& e : m_entries) {
        e.col = static_cast<uint16_t>(CellOf(e.x, m_x0, m_cellW, m_cols));
        e.row = static_cast<uint16_t>(CellOf(e.y, m_y0, m_cellH, m_rows));
    }
    SortIntoCells(m_all);
    LinkSamePlaces();
}

void CMarkerGrid::SortIntoCells(CellIndex& index) const
{
    // Counting sort by cell: within a cell the positions stay increasing.
    const std::size_t cells = static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows);
    const std::vector<uint32_t>* members = MembersOf(index);
    const std::size_t count = members ? members->size() : m_entries.size();
    auto member = [&](std::size_t i) { return members ? (*members)[i] : static_cast<uint32_t>(i); };
    auto cellOf = [&](uint32_t k) {
        const Entry& e = m_entries[k];
        return static_cast<std::size_t>(e.row) * static_cast<std::size_t>(m_cols) + e.col;
    };
    index.cellStart.assign(cells + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        ++index.cellStart[cellOf(member(i)) + 1];
    for (std::size_t c = 1; c <= cells; ++c)
        index.cellStart[c] += index.cellStart[c - 1];
    index.byCell.resize(count);
    std::vector<uint32_t> at(index.cellStart.begin(), index.cellStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t k = member(i);
        index.byCell[at[cellOf(k)]++] = k;
    }
}

void CMarkerGrid::LinkSamePlaces()
{
    // Each cell on its own: a marker's link is written by its cell's run.
    InRuns(m_all.cellStart.size() - 1, [&](std::size_t first, std::size_t last) {
        std::vector<uint32_t> cell;
        for (std::size_t c = first; c < last; ++c) {
            cell.assign(m_all.byCell.begin() + m_all.cellStart[c], m_all.byCell.begin() + m_all.cellStart[c + 1]);
            std::sort(cell.begin(), cell.end(), [&](uint32_t a, uint32_t b) {
                const Entry &ea = m_entries[a], &eb = m_entries[b];
                return ea.x != eb.x ? ea.x < eb.x : ea.y != eb.y ? ea.y < eb.y : a < b;
            });
            for (std::size_t k = 0; k + 1 < cell.size(); ++k) {
                Entry& e = m_entries[cell[k]];
                const Entry& next = m_entries[cell[k + 1]];
                if (e.x == next.x && e.y == next.y)
                    e.nextSame = static_cast<int32_t>(cell[k + 1]);
            }
        }
    });
}

void CMarkerGrid::ReadLooks(const IMapMarkerSource& source)
{
    ++m_lookReads;
    InRuns(m_entries.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            Entry& e = m_entries[k];
            IMapMarkerSource::Marker m;
            const bool drawn = source.GetMarker(e.index, m) && m.level >= 0 && m.level <= 127;
            e.level = drawn ? static_cast<int8_t>(m.level) : int8_t{-1};
        }
    });
    // From the last marker back: the levels drawn later at each one's place
    // (one bit a level below 32), through the next marker there.
    std::vector<uint32_t> laterLevels(m_entries.size(), 0);
    for (std::size_t k = m_entries.size(); k-- > 0;) {
        Entry& e = m_entries[k];
        if (e.nextSame >= 0) {
            const auto next = static_cast<std::size_t>(e.nextSame);
            const int level = m_entries[next].level;
            laterLevels[k] = laterLevels[next] | (level >= 0 && level < 32 ? 1u << level : 0u);
        }
        e.twin = e.level >= 0 && e.level < 32 && (laterLevels[k] >> e.level & 1u);
    }
    m_drawn.clear();
    for (std::size_t k = 0; k < m_entries.size(); ++k)
        if (m_entries[k].level >= 0 && !m_entries[k].twin)
            m_drawn.push_back(static_cast<uint32_t>(k));
    m_drawnCells.drawnOnly = true;
    SortIntoCells(m_drawnCells);
    m_looksKnown = true;
}

bool CMarkerGrid::Positions(const CellIndex& index, const float (&box)[4], std::vector<uint32_t>& out) const
{
    out.clear();
    if (!m_built)
        return false;
    if (m_entries.empty())
        return true; // no marker has a place
    if (!(box[0] <= box[2] && box[1] <= box[3])) // NaN or an empty box
        return true;
    if (box[0] <= m_x0 && box[1] <= m_y0 && box[2] >= m_x1 && box[3] >= m_y1)
        return false;
    if (box[2] < m_x0 || box[0] > m_x1 || box[3] < m_y0 || box[1] > m_y1)
        return true;
    const int c0 = CellOf(box[0], m_x0, m_cellW, m_cols), c1 = CellOf(box[2], m_x0, m_cellW, m_cols);
    const int r0 = CellOf(box[1], m_y0, m_cellH, m_rows), r1 = CellOf(box[3], m_y0, m_cellH, m_rows);
    std::size_t under = 0;
    for (int r = r0; r <= r1; ++r)
        under += index.cellStart[static_cast<std::size_t>(r * m_cols + c1) + 1] -
                 index.cellStart[static_cast<std::size_t>(r * m_cols + c0)];
    // Many markers under the view: taken in index order straight from the
    // entries, where sorting the positions of their cells would cost more
    // than the paint reading them.
    const std::vector<uint32_t>* members = MembersOf(index);
    const std::size_t count = members ? members->size() : m_entries.size();
    if (under * kSortedQueryShare > count) {
        out.reserve(under);
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t k = members ? (*members)[i] : static_cast<uint32_t>(i);
            const Entry& e = m_entries[k];
            if (e.row >= r0 && e.row <= r1 && e.col >= c0 && e.col <= c1)
                out.push_back(k);
        }
        return true;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * m_cols + c);
            out.insert(out.end(), index.byCell.begin() + index.cellStart[cell],
                       index.byCell.begin() + index.cellStart[cell + 1]);
        }
    std::sort(out.begin(), out.end());
    return true;
}

bool CMarkerGrid::Query(const float (&box)[4], std::vector<int>& out) const
{
    std::vector<uint32_t> positions;
    const bool some = Positions(m_all, box, positions);
    out.clear();
    out.reserve(positions.size());
    for (const uint32_t k : positions)
        out.push_back(m_entries[k].index);
    return some;
}

const std::vector<int>& CMarkerGrid::ToRead(const float (&box)[4], int count)
{
    if (Positions(m_all, box, m_positions)) {
        m_read.clear();
        m_read.reserve(m_positions.size());
        for (const uint32_t k : m_positions)
            m_read.push_back(m_entries[k].index);
    } else {
        m_read.resize(static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            m_read[static_cast<std::size_t>(i)] = i;
    }
    return m_read;
}

const std::vector<uint32_t>& CMarkerGrid::EntriesUnder(const float (&box)[4], bool drawnOnly)
{
    const bool drawn = drawnOnly && m_looksKnown;
    if (!Positions(drawn ? m_drawnCells : m_all, box, m_positions)) {
        if (drawn) {
            m_positions = m_drawn;
        } else {
            m_positions.resize(m_entries.size());
            for (std::size_t k = 0; k < m_entries.size(); ++k)
                m_positions[k] = static_cast<uint32_t>(k);
        }
    }
    return m_positions;
}
