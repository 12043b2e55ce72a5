// The cells of a street search that can hold one of the searched names: a
// town as large as Paris meets a thousand road cells, of which a street lies
// in a few.
#include <algorithm>

#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/Geocoder.h"
#include "sources/geocoder/RoadCells.h"

// For each block that meets the box, first reads every not-yet-indexed cell of the box once and
// hands its road data to CellNameIndex, then visits only the cells listed under the searched names
// in the block's cellsByName. The indexed flags persist in m_blockNames, so a repeated search of
// the same place loads no cell just for indexing.
bool CGeocoder::ForEachNamedRoadCell(CLayerFile& file, CMapCountry& country, int layerIndex, const CGeoBox& box,
                                     const std::vector<int32_t>& names, const std::function<bool()>& beforeCell,
                                     const std::function<void(const CLayerCell&, int block, int cell)>& visit)
{
    std::vector<int32_t> cells;
    for (int b = 0; b < file.GetBlockCount(); ++b) {
        CLayerBlock* block = file.GetBlock(b);
        CellRange range;
        if (!block || !RoadBlockRange(*block, country, box, range))
            continue;
        // One entry per country, layer and block, with -1 in the cell slot; operator[] creates it
        // on first use.
        BlockNames& blockNames = m_blockNames[CellKey{country.GetIndex(), layerIndex, b, -1}];
        // A negative cell count gives an empty vector; growing keeps the flags already set.
        blockNames.indexed.resize(static_cast<size_t>(std::max(block->GetCellCount(), 0)));
        // Cells of the box never indexed: read them once.
        for (int row = range.r0; row <= range.r1; ++row)
            for (int col = range.c0; col <= range.c1; ++col) {
                const int index = col + row * range.cols;
                CLayerCell* cell = block->GetCell(index);
                if (!cell || blockNames.indexed[static_cast<size_t>(index)])
                    continue;
                // Empty cells are marked without a load and without calling beforeCell.
                if (cell->IsEmpty()) {
                    blockNames.indexed[static_cast<size_t>(index)] = 1;
                    continue;
                }
                if (beforeCell && !beforeCell())
                    return false;
                // A cell that fails to load stays unmarked, so a later search tries it again.
                if (!LoadRoadCell(file, *cell))
                    continue;
                if (const ColumnData* roads = cell->RoadData())
                    CellNameIndex(&country, layerIndex, b, index, *roads);
                // A loaded cell without road data is marked too, so it is not read again.
                blockNames.indexed[static_cast<size_t>(index)] = 1;
            }
        // The cells of the names inside the box, in the grid's order.
        cells.clear();
        for (int32_t name : names) {
            auto found = blockNames.cellsByName.find(name);
            if (found == blockNames.cellsByName.end())
                continue;
            for (int32_t index : found->second) {
                // Example: with 8 columns, index 19 is row 2, column 3; indices outside the box's
                // rows and columns are dropped.
                const int row = index / range.cols, col = index % range.cols;
                if (row >= range.r0 && row <= range.r1 && col >= range.c0 && col <= range.c1)
                    cells.push_back(index);
            }
        }
        // Several names can share a cell: sorting and removing duplicates visits each cell once,
        // in ascending index order.
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        for (int32_t index : cells) {
            CLayerCell* cell = block->GetCell(index);
            if (!cell)
                continue;
            // A cell indexed and then visited in the same search calls beforeCell twice.
            if (beforeCell && !beforeCell())
                return false;
            if (LoadRoadCell(file, *cell))
                visit(*cell, b, index);
        }
    }
    return true;
}
