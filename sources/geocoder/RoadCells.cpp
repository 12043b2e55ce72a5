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

int ClampIndex(double v, int count)
{
    if (!(v >= 0)) // also NaN
        return 0;
    return v >= count ? count - 1 : static_cast<int>(v);
}

} // namespace

bool ForEachRoadCell(CLayerFile& file, const CMapCountry& country, const CGeoBox& box,
                     const std::function<bool()>& beforeCell,
                     const std::function<void(const CLayerCell&, int block, int cell)>& visit)
{
    for (int b = 0; b < file.GetBlockCount(); ++b) {
        CLayerBlock* block = file.GetBlock(b);
        if (!block || !block->GetPresent() ||
            !block->Suits(kRoadSearchScale, country.GetCoordinateMode(), country.GetDatum()))
            continue;
        const CGridIndex& grid = block->GetGrid();
        if (!grid.IsValid())
            continue;
        if (box.xmax < grid.XMin() || box.xmin > grid.XMax() || box.ymax < grid.YMin() || box.ymin > grid.YMax())
            continue;
        const int c0 = ClampIndex(std::floor((box.xmin - grid.XMin()) / grid.CellWidth()), grid.Cols());
        const int c1 = ClampIndex(std::floor((box.xmax - grid.XMin()) / grid.CellWidth()), grid.Cols());
        const int r0 = ClampIndex(std::floor((box.ymin - grid.YMin()) / grid.CellHeight()), grid.Rows());
        const int r1 = ClampIndex(std::floor((box.ymax - grid.YMin()) / grid.CellHeight()), grid.Rows());
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                CLayerCell* cell = block->GetCell(col + row * grid.Cols());
                if (!cell || cell->IsEmpty())
                    continue;
                if (beforeCell && !beforeCell())
                    return false;
                if (!cell->IsLoaded() && file.SelectMember())
                    cell->Load(*file.GetPackage());
                if (cell->IsLoaded())
                    visit(*cell, b, col + row * grid.Cols());
            }
    }
    return true;
}
