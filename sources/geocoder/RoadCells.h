#pragma once
// The road cells of a layer file that meet a box, loaded when needed and left
// loaded, so that the next search of the same place reads no file.
#include <functional>

struct CGeoBox;
class CLayerBlock;
class CLayerCell;
class CLayerFile;
class CMapCountry;

// Calls visit on each loaded cell of the file's present blocks that suit the
// road search scale and the country's coordinate mode and datum and whose
// grid cell meets the box (borders included); before each cell
// beforeCell is called and ends the walk when it returns false. Returns false
// when the walk was ended that way.
bool ForEachRoadCell(CLayerFile& file, const CMapCountry& country, const CGeoBox& box,
                     const std::function<bool()>& beforeCell,
                     const std::function<void(const CLayerCell&, int block, int cell)>& visit);

// The grid cells of a road block that meet a box: columns c0..c1 and rows
// r0..r1 (cell = col + row * cols).
struct CellRange {
    int c0 = 0, c1 = -1, r0 = 0, r1 = -1, cols = 0;
};
// False when the block is absent, does not suit the road search scale and
// the country's mode and datum, or its grid does not meet the box.
bool RoadBlockRange(const CLayerBlock& block, const CMapCountry& country, const CGeoBox& box, CellRange& range);
// Loads the cell when it is not loaded; whether it is loaded then.
bool LoadRoadCell(CLayerFile& file, CLayerCell& cell);
