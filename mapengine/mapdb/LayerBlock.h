#pragma once
// One scale range of a layer file: an extent divided into a grid of cells
// that are loaded on demand, all at once for a load-all block or the cells
// under the view window, grown by the block's margin, for the others.
//
// Opening keeps the cell table as read; the cells themselves are made a
// page at a time, when a cell of the page is first asked for: a block of
// 170,000 cells of which a program reads a few hundred costs its table's
// bytes at open, not the cells' state.
#include "mapengine/foundation/GridIndex.h"
#include "mapengine/mapdb/LayerCell.h"

#include <cstdint>
#include <memory>

class CGrpPackage;
struct MapDrawContext;

class CLayerBlock {
public:
    static constexpr int kHeaderSize = 64;
    static constexpr int kCellsPerPage = 256;

    CLayerBlock() = default;
    CLayerBlock(const CLayerBlock&) = delete;
    CLayerBlock& operator=(const CLayerBlock&) = delete;

    void SetLocation(int present, int offset);
    // Reads the header and the cell table at the block's offset in the
    // package's current member. False (and no cells) when the block is absent
    // or its header or table does not lie in the member.
    bool ReadHeader(CGrpPackage& package);
    void Free();

    void LoadAllCells(CGrpPackage& package);
    void LoadAllCellsLight(CGrpPackage& package);
    bool LoadWindow(CGrpPackage& package, float scale, float x0, float y0, float x1, float y1, int mode,
                    const char* datum);
    // The window part of a paint: when the block suits the view, the view box
    // grown by the margin becomes the grid's window and the cells that left it
    // are unloaded; a block that does not suit is unloaded, a load-all block
    // that suits keeps its cells. No cell is loaded here.
    void UpdateWindow(float scale, float x0, float y0, float x1, float y1, int mode, const char* datum);
    void UnloadCells();
    // The paint's window update and drawing, with the context's view (the map
    // engine defines these).
    void UpdateWindow(MapDrawContext& ctx);
    // Draws the k-th cell of those the view draws (k from 0: a load-all
    // block loads its cells first); false when there is none.
    bool DrawWindowCell(MapDrawContext& ctx, int k);

    // Datum and mode equal, minimum < scale <= maximum (a bound of 0 is open).
    bool Suits(float scale, int mode, const char* datum) const;

    void GetColumn(ColumnRef& out, int cell, int column, int row) const;
    bool HitShape(float x, float y, int column, int& value) const;
    bool NearestRoad(float x, float y, const RoadSegment*& segment, float& distance) const;
    bool HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value, int& nameOffset,
                           const char* names, int namesSize, float& radius) const;

    int32_t GetPresent() const { return m_present; }
    int32_t GetOffset() const { return m_offset; }
    float GetMinScale() const { return m_minScale; }
    float GetMaxScale() const { return m_maxScale; }
    bool IsLoadAll() const { return m_loadAll != 0; }
    int32_t GetCoordinateMode() const { return m_coordinateMode; }
    const char* GetDatum() const { return m_datum; }
    const float* GetExtent() const { return m_extent; }
    int32_t GetMargin() const { return m_margin; }
    int GetCellCount() const { return m_cellCount; }
    // The cell (made with its page when first asked for), or null outside
    // the grid.
    CLayerCell* GetCell(int i);
    const CLayerCell* GetCell(int i) const;
    const CGridIndex& GetGrid() const { return m_grid; }
    bool IsLoaded() const { return m_loaded; }

private:
    void LoadAll(CGrpPackage& package, bool light);
    // The view box grown by margin percent of a cell on every side, as the window.
    void SetGrownWindow(float x0, float y0, float x1, float y1);
    void UnloadCellsThatLeft();
    // The cell i of the grid, its page made when missing.
    CLayerCell* CellAt(int i) const;
    template <class Visit>
    void ForEachMadeCell(Visit visit);

    int32_t m_present = 0;
    int32_t m_offset = 0;
    float m_minScale = 0;
    float m_maxScale = 0;
    int32_t m_loadAll = 0;
    int32_t m_coordinateMode = 0;
    char m_datum[16] = {};
    float m_extent[4] = {};
    int32_t m_cols = 0;
    int32_t m_rows = 0;
    int32_t m_cellCount = 0;
    int32_t m_margin = 0;
    int64_t m_memberSize = 0;
    std::unique_ptr<int32_t[]> m_table; // the cell table as stored: sizes, then offsets
    // Pages of kCellsPerPage cells, null until one of their cells is asked
    // for. Making a page changes no cell the caller sees: const access makes
    // them too.
    mutable std::unique_ptr<std::unique_ptr<CLayerCell[]>[]> m_pages;
    CGridIndex m_grid;
    bool m_loaded = false;
};
