/*
 * Clips a search box to the cell grid of each road block and walks the cells it meets, row by row
 * and column by column within each block. RoadBlockRange does the filtering and clipping,
 * LoadRoadCell reads a cell only when it is not yet loaded, and ForEachRoadCell joins them. In the
 * walk, beforeCell runs after a cell is found non-empty but before its load, so a caller can stop
 * before paying for a read. A cell that fails to load is skipped without ending the walk.
 */
#include "sources/geocoder/RoadCells.h"

#include <algorithm>
#include <cmath>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"

namespace {

// The map scale of a street search, in metres per pixel.
constexpr float kRoadSearchScale = 0.01f;

// Maps a floored cell coordinate into 0 .. count - 1: below zero gives 0, at or past count gives
// count - 1.
int ClampIndex(double v, int count)
{
    if (!(v >= 0)) // also NaN
        return 0;
    return v >= count ? count - 1 : static_cast<int>(v);
}

} // namespace

bool RoadBlockRange(const CLayerBlock& block, const CMapCountry& country, const CGeoBox& box, CellRange& range)
{
    if (!block.GetPresent() || !block.Suits(kRoadSearchScale, country.GetCoordinateMode(), country.GetDatum()))
        return false;
    const CGridIndex& grid = block.GetGrid();
    if (!grid.IsValid())
        return false;
    // The comparisons are strict, so a box that only touches the grid's edge still meets it.
    if (box.xmax < grid.XMin() || box.xmin > grid.XMax() || box.ymax < grid.YMin() || box.ymin > grid.YMax())
        return false;
    range.cols = grid.Cols();
    // Example: XMin 100, CellWidth 10, 8 columns, box x 95..123 gives floor(-0.5) = -1, clamped to
    // 0, and floor(2.3) = 2, so columns 0..2.
    range.c0 = ClampIndex(std::floor((box.xmin - grid.XMin()) / grid.CellWidth()), grid.Cols());
    range.c1 = ClampIndex(std::floor((box.xmax - grid.XMin()) / grid.CellWidth()), grid.Cols());
    range.r0 = ClampIndex(std::floor((box.ymin - grid.YMin()) / grid.CellHeight()), grid.Rows());
    range.r1 = ClampIndex(std::floor((box.ymax - grid.YMin()) / grid.CellHeight()), grid.Rows());
    return true;
}

bool LoadRoadCell(CLayerFile& file, CLayerCell& cell)
{
    // The cell is read only after SelectMember succeeds; a loaded cell is never read again.
    if (!cell.IsLoaded() && file.SelectMember())
        cell.Load(*file.GetPackage());
    return cell.IsLoaded();
}

bool ForEachRoadCell(CLayerFile& file, const CMapCountry& country, const CGeoBox& box,
                     const std::function<bool()>& beforeCell,
                     const std::function<void(const CLayerCell&, int block, int cell)>& visit)
{
    for (int b = 0; b < file.GetBlockCount(); ++b) {
        CLayerBlock* block = file.GetBlock(b);
        CellRange range;
        if (!block || !RoadBlockRange(*block, country, box, range))
            continue;
        for (int row = range.r0; row <= range.r1; ++row)
            for (int col = range.c0; col <= range.c1; ++col) {
                // Cells are numbered row-major; the same index is passed on to visit.
                CLayerCell* cell = block->GetCell(col + row * range.cols);
                if (!cell || cell->IsEmpty())
                    continue;
                // A false return ends the walk over all remaining blocks, not just this one.
                if (beforeCell && !beforeCell())
                    return false;
                if (LoadRoadCell(file, *cell))
                    visit(*cell, b, col + row * range.cols);
            }
    }
    return true;
}
