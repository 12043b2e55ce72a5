/*
 * Manages one layer block inside a package member: a header with scale bounds, datum, extent and
 * grid size, then a table of cell sizes and offsets from which cells are created page by page on
 * first access. Views call LoadWindow or UpdateWindow with a scale and rectangle; a block that
 * does not suit the view unloads everything, a load-all block loads every cell, and any other
 * block keeps loaded only the cells of a margin-grown window. Hit tests look up the cell under a
 * point and, for shapes and roads, its neighbours.
 */
#include "mapengine/mapdb/LayerBlock.h"

#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/GrpPackage.h"

#include <algorithm>
#include <cstring>

void CLayerBlock::SetLocation(int present, int offset)
{
    m_present = present;
    m_offset = offset;
}

void CLayerBlock::Free()
{
    UnloadCells();
    m_pages.reset();
    m_table.reset();
    m_cellCount = 0;
    m_memberSize = 0;
    m_grid.Clear();
    m_loaded = false;
}

bool CLayerBlock::ReadHeader(CGrpPackage& package)
{
    Free();
    const GrpEntry* member = package.GetCurrentEntry();
    // A block whose presence flag or offset is zero has no header to read.
    if (!m_present || !m_offset || !member)
        return false;
    uint8_t header[kHeaderSize];
    if (!package.ReadAt(m_offset, header, kHeaderSize))
        return false;
    ByteReader in(header, kHeaderSize);
    in.Get(m_minScale);
    in.Get(m_maxScale);
    in.Get(m_loadAll);
    in.Get(m_coordinateMode);
    CopyTextField(m_datum, sizeof m_datum, in.Here(), 16);
    in.Skip(16);
    in.Bytes(m_extent, sizeof m_extent);
    int32_t count = 0;
    in.Get(m_cols);
    in.Get(m_rows);
    in.Get(count);
    in.Get(m_margin);

    // The cell table must match the grid and lie in the member.
    int64_t tableBytes = int64_t{8} * count;
    // Example: a 4 × 3 grid needs count 12 and a 96-byte table of twelve sizes followed by twelve
    // offsets, all lying in the member after the header.
    if (count < 0 || int64_t{m_cols} * m_rows != count
        || tableBytes > int64_t{member->size} - m_offset - kHeaderSize)
        return false;
    // Every entry is overwritten by ReadAt; with count 0 nothing is read and the block has no
    // cells.
    auto table = std::make_unique_for_overwrite<int32_t[]>(2 * static_cast<size_t>(count));
    if (count && !package.ReadAt(int64_t{m_offset} + kHeaderSize, table.get(), tableBytes))
        return false;

    m_table = std::move(table);
    // Only the page pointers are allocated here; each page of cells is made by CellAt when first
    // touched.
    m_pages = std::make_unique<std::unique_ptr<CLayerCell[]>[]>((static_cast<size_t>(count) + kCellsPerPage - 1) /
                                                                kCellsPerPage);
    m_cellCount = count;
    m_memberSize = member->size;
    m_grid.Set(m_cols, m_rows, m_extent[0], m_extent[1], m_extent[2], m_extent[3]);
    return true;
}

CLayerCell* CLayerBlock::CellAt(int i) const
{
    // Callers check i; page i / kCellsPerPage is built from the table the first time any of its
    // cells is asked for, and the last page holds only the remaining cells.
    const size_t page = static_cast<size_t>(i) / kCellsPerPage;
    if (!m_pages[page]) {
        const int first = static_cast<int>(page) * kCellsPerPage;
        const int n = std::min(kCellsPerPage, m_cellCount - first);
        auto cells = std::make_unique<CLayerCell[]>(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            int32_t size = m_table[static_cast<size_t>(first + k)];
            // Sizes fill the first count table entries and offsets the next count, so cell 2 of 12
            // uses entries 2 and 14.
            int32_t offset = m_table[static_cast<size_t>(m_cellCount + first + k)];
            // A cell that does not lie in the member is an empty cell.
            if (size < 0 || offset < 0 || int64_t{offset} + size > m_memberSize)
                size = offset = 0;
            cells[static_cast<size_t>(k)].SetLocation(size, offset);
        }
        m_pages[page] = std::move(cells);
    }
    return &m_pages[page][static_cast<size_t>(i % kCellsPerPage)];
}

template <class Visit>
void CLayerBlock::ForEachMadeCell(Visit visit)
{
    // Only pages already made are visited, so unloading never creates cells.
    const int pages = (m_cellCount + kCellsPerPage - 1) / kCellsPerPage;
    for (int p = 0; p < pages; ++p) {
        if (!m_pages[static_cast<size_t>(p)])
            continue;
        const int n = std::min(kCellsPerPage, m_cellCount - p * kCellsPerPage);
        for (int k = 0; k < n; ++k)
            visit(m_pages[static_cast<size_t>(p)][static_cast<size_t>(k)]);
    }
}

CLayerCell* CLayerBlock::GetCell(int i)
{
    return (i >= 0 && i < m_cellCount) ? CellAt(i) : nullptr;
}

// The const overload can still create a page, because CellAt fills slots of the page pointer
// array.
const CLayerCell* CLayerBlock::GetCell(int i) const
{
    return (i >= 0 && i < m_cellCount) ? CellAt(i) : nullptr;
}

bool CLayerBlock::Suits(float scale, int mode, const char* datum) const
{
    // A scale bound of 0 is open; otherwise the range excludes the minimum and includes the
    // maximum, so bounds 1000 and 5000 accept 5000 but not 1000.
    return datum && std::strcmp(m_datum, datum) == 0 && m_coordinateMode == mode
        && (m_minScale == 0 || scale > m_minScale) && (m_maxScale == 0 || scale <= m_maxScale);
}

void CLayerBlock::LoadAll(CGrpPackage& package, bool light)
{
    for (int i = 0; i < m_cellCount; ++i) {
        CLayerCell& cell = *CellAt(i);
        if (light)
            cell.LoadLight(package);
        else
            cell.Load(package);
    }
    // Marking the block loaded lets UnloadCells reach these cells later.
    m_loaded = true;
}

void CLayerBlock::LoadAllCells(CGrpPackage& package)
{
    LoadAll(package, false);
}

void CLayerBlock::LoadAllCellsLight(CGrpPackage& package)
{
    LoadAll(package, true);
}

void CLayerBlock::UnloadCells()
{
    if (!m_loaded)
        return;
    m_grid.ResetWindows();
    ForEachMadeCell([](CLayerCell& cell) { cell.Unload(); });
    m_loaded = false;
}

void CLayerBlock::SetGrownWindow(float x0, float y0, float x1, float y1)
{
    // The margin is a percentage of a cell: margin 10 and cells 200 units wide grow the window by
    // 20 units on each side.
    double dx = m_margin * 0.01 * m_grid.CellWidth();
    double dy = m_margin * 0.01 * m_grid.CellHeight();
    m_grid.SetWindow(x0 - dx, y0 - dy, x1 + dx, y1 + dy);
}

void CLayerBlock::UnloadCellsThatLeft()
{
    const GridRange& previous = m_grid.PreviousWindow();
    if (!previous.valid)
        return;
    // Cells are found by the row-major index col + row × m_cols.
    for (int row = previous.firstRow; row <= previous.lastRow; ++row)
        for (int col = previous.firstCol; col <= previous.lastCol; ++col)
            if (!m_grid.InWindow(col, row))
                if (CLayerCell* cell = GetCell(col + row * m_cols))
                    cell->Unload();
}

// Every cell of the new window that is not loaded is loaded, not only those
// outside the previous window: after a window that left the grid, the
// previous window is the one before it, whose cells were unloaded.
bool CLayerBlock::LoadWindow(CGrpPackage& package, float scale, float x0, float y0, float x1, float y1,
                             int mode, const char* datum)
{
    // A block that does not suit the view is emptied and reports false.
    if (!Suits(scale, mode, datum)) {
        UnloadCells();
        return false;
    }
    if (IsLoadAll()) {
        LoadAllCells(package);
        return true;
    }
    SetGrownWindow(x0, y0, x1, y1);
    UnloadCellsThatLeft();
    const GridRange& window = m_grid.Window();
    // An invalid window loads nothing and leaves m_loaded as it was.
    if (window.valid) {
        for (int row = window.firstRow; row <= window.lastRow; ++row)
            for (int col = window.firstCol; col <= window.lastCol; ++col)
                if (CLayerCell* cell = GetCell(col + row * m_cols); cell && !cell->IsLoaded())
                    cell->Load(package);
        m_loaded = true;
    }
    return true;
}

void CLayerBlock::UpdateWindow(float scale, float x0, float y0, float x1, float y1, int mode,
                               const char* datum)
{
    if (!Suits(scale, mode, datum)) {
        UnloadCells();
        return;
    }
    // A load-all block that suits the view keeps its cells from paint to
    // paint: the package is only read, so reading it again would give the
    // same cells.
    if (IsLoadAll())
        return;
    SetGrownWindow(x0, y0, x1, y1);
    UnloadCellsThatLeft();
}

void CLayerBlock::GetColumn(ColumnRef& out, int cell, int column, int row) const
{
    // The reference is cleared first, so a bad cell index yields an empty ref.
    out.Clear();
    if (const CLayerCell* c = GetCell(cell))
        c->GetColumn(out, column, row);
}

namespace {

// The cell under a point, then its neighbours in the order the hit tests
// search them: south-west, south, south-east, west, east, north-west, north,
// north-east. Returns how many indexes were written (0 outside the grid).
int CellAndNeighbours(const CGridIndex& grid, float x, float y, int out[9])
{
    int index = 0;
    if (!grid.CellAt(x, y, index))
        return 0;
    int n = 0;
    // The centre cell comes first; a neighbour is added only when its step succeeds, so fewer than
    // 9 indexes can be written.
    out[n++] = index;
    using Step = bool (CGridIndex::*)(int&, int) const;
    static constexpr Step kOrder[] = {&CGridIndex::SouthWest, &CGridIndex::South, &CGridIndex::SouthEast,
                                      &CGridIndex::West,      &CGridIndex::East,  &CGridIndex::NorthWest,
                                      &CGridIndex::North,     &CGridIndex::NorthEast};
    for (Step step : kOrder) {
        int neighbour = 0;
        if ((grid.*step)(neighbour, index))
            out[n++] = neighbour;
    }
    return n;
}

} // namespace

bool CLayerBlock::HitShape(float x, float y, int column, int& value) const
{
    int cells[9];
    int n = CellAndNeighbours(m_grid, x, y, cells);
    // The first cell in search order that reports a hit wins, so the centre cell takes precedence
    // over its neighbours.
    for (int i = 0; i < n; ++i)
        if (const CLayerCell* cell = GetCell(cells[i]); cell && cell->HitShape(x, y, column, value))
            return true;
    return false;
}

bool CLayerBlock::NearestRoad(float x, float y, const RoadSegment*& segment, float& distance) const
{
    int cells[9];
    int n = CellAndNeighbours(m_grid, x, y, cells);
    bool found = false;
    // Every cell is tried with the same segment and distance references, and the result is true
    // when any of them reported a road.
    for (int i = 0; i < n; ++i)
        if (const CLayerCell* cell = GetCell(cells[i]); cell && cell->NearestRoad(x, y, segment, distance))
            found = true;
    return found;
}

bool CLayerBlock::HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value,
                                    int& nameOffset, const char* names, int namesSize, float& radius) const
{
    int index = 0;
    // Unlike the other hit tests, only the cell under the point is searched, not its neighbours.
    const CLayerCell* cell = m_grid.CellAt(x, y, index) ? GetCell(index) : nullptr;
    return cell && cell->HitLabelledObject(x, y, valueColumn, nameColumn, value, nameOffset, names, namesSize,
                                           radius);
}
