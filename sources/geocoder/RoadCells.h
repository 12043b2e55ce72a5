#pragma once
// The road cells of a layer file that meet a box, loaded when needed and left
// loaded, so that the next search of the same place reads no file.
#include <functional>

struct CGeoBox;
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
