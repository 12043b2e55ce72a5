// The drawing of the map database: a layer's files, a file's blocks, the
// window of cells a block keeps for the view, and the objects of a cell
// through the layer's styles.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"

#include <chrono>
#include <cstring>
#include <string>

void CMapLayer::Draw(MapDrawContext& ctx)
{
    // A fresh cursor starts at the first file.
    LayerDrawCursor cursor;
    // With the latest time point as the deadline the time check never fires, so DrawCells returns
    // true only after every file is drawn and the loop body does not run.
    while (!DrawCells(ctx, cursor, std::chrono::steady_clock::time_point::max())) {
    }
}

// Resumable drawing: the cursor holds the file, block and cell reached. Each call draws cells
// until the deadline passes, then returns false so the caller can resume later with the same
// cursor. It returns true once every file is done. The time is checked only after a cell is drawn,
// so a deadline already past still draws one cell per call.
bool CMapLayer::DrawCells(MapDrawContext& ctx, LayerDrawCursor& cursor, std::chrono::steady_clock::time_point until)
{
    if (!cursor.begun) {
        m_files.GetFirst(cursor.file);
        cursor.begun = true;
        cursor.fileBegun = false;
    }
    while (cursor.file) {
        auto* file = static_cast<CLayerFile*>(cursor.file->item);
        bool drawing = true;
        // Entering a file resets its block and cell positions, and BeginDraw prepares the context
        // and the block windows; a file that cannot begin is skipped.
        if (!cursor.fileBegun) {
            cursor.fileBegun = true;
            cursor.block = cursor.cell = 0;
            drawing = file->BeginDraw(ctx);
        }
        // DrawCell returns false when the file has no cell left or its member cannot be selected;
        // either way the cursor moves to the next file.
        if (!drawing || !file->DrawCell(ctx, cursor.block, cursor.cell)) {
            m_files.GetNext(cursor.file);
            cursor.fileBegun = false;
            continue;
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
    return true;
}

// Needs an entry and a package. It puts the file's country and package into the context, selects
// its member, works out the statistic layer, and updates every block's window before any cell is
// drawn.
bool CLayerFile::BeginDraw(MapDrawContext& ctx)
{
    if (!m_entry || !m_package)
        return false;
    ctx.country = m_country;
    ctx.package = m_package;
    if (!SelectMember())
        return false;
    // The statistic layer: the format's statistic layer when it shows one of
    // the statistics' three levels.
    ctx.statLayer = 0;
    // The flag is cleared for each file, so a statistic layer of an earlier file does not carry
    // over to this one.
    if (ctx.statistics && ctx.format && ctx.layerId == ctx.format->statIds[0]) {
        const int level = ctx.statistics->LevelOfLayer(ctx.layerId);
        // A negative level means the statistics do not show this layer.
        if (level >= 0) {
            ctx.statLevel = level;
            ctx.statLayer = 1;
        }
    }
    for (int i = 0; i < m_blockCount; ++i)
        m_blocks[static_cast<size_t>(i)].UpdateWindow(ctx);
    return true;
}

// Block and cell are the cursor's in-out positions. The method draws the next cell from the
// current block, or moves to later blocks starting at cell 0, and leaves cell just past the one
// drawn. It returns false once every block is exhausted.
bool CLayerFile::DrawCell(MapDrawContext& ctx, int& block, int& cell)
{
    // Between two parts of a frame another reader of the shared package may
    // have selected its own member: this file's is selected again.
    if (!SelectMember())
        return false;
    // These are set again because files drawn between calls overwrite the context's country and
    // package.
    ctx.country = m_country;
    ctx.package = m_package;
    for (; block < m_blockCount; ++block, cell = 0)
        if (m_blocks[static_cast<size_t>(block)].DrawWindowCell(ctx, cell)) {
            ++cell;
            return true;
        }
    return false;
}

void CLayerBlock::UpdateWindow(MapDrawContext& ctx)
{
    // The box is read as xmin, ymin, xmax, ymax, the same order CellCulling compares.
    UpdateWindow(ctx.scale, ctx.box[0], ctx.box[1], ctx.box[2], ctx.box[3], ctx.mode, ctx.datum);
}

namespace {

// Culling is needed for a cell not wholly inside the visible box.
uint8_t CellCulling(const CGridIndex& grid, int index, const MapDrawContext& ctx)
{
    double x0, y0, x1, y1;
    // Unknown bounds are treated as needing culling.
    if (!grid.CellBounds(index, x0, y0, x1, y1))
        return 1;
    // Example: box x 0..10, cell x 5..12 gives x1 > 10, so culling is 1.
    return x0 < ctx.box[0] || x1 > ctx.box[2] || y0 < ctx.box[1] || y1 > ctx.box[3];
}

} // namespace

// k counts the cells drawn in this block so far. In load-all mode k is the cell index itself;
// otherwise k walks the view window row by row. The method returns false when the block does not
// suit the view or k is past the end.
bool CLayerBlock::DrawWindowCell(MapDrawContext& ctx, int k)
{
    if (!ctx.package || !Suits(ctx.scale, ctx.mode, ctx.datum))
        return false;
    if (IsLoadAll()) {
        // Every cell is loaded once, at the start of the block.
        if (k == 0)
            LoadAllCells(*ctx.package);
        if (k >= m_cellCount)
            return false;
        ctx.culling = CellCulling(m_grid, k, ctx);
        CellAt(k)->Draw(ctx);
        return true;
    }
    const GridRange& window = m_grid.Window();
    if (!window.valid)
        return false;
    // Example: window columns 3..5 and rows 2..4 with m_cols 10 give a width of 3. For k 4, row is
    // 3 and the index is 3 + 1 + 30 = 34. For k 9, row is 5, past the window, so the walk ends.
    const int width = window.lastCol - window.firstCol + 1;
    const int row = window.firstRow + k / width;
    if (row > window.lastRow) {
        // Set only after the whole window has been walked.
        m_loaded = true;
        return false;
    }
    const int index = window.firstCol + k % width + row * m_cols;
    // An empty window slot still returns true, so k keeps counting past it.
    if (CLayerCell* cell = GetCell(index)) {
        if (!cell->IsLoaded())
            cell->Load(*ctx.package);
        ctx.culling = CellCulling(m_grid, index, ctx);
        cell->Draw(ctx);
    }
    return true;
}

namespace {

// The text pool a link designates: a type-11 column of a loaded cell of the
// linked layer's file in the country being drawn.
const ColumnData* LinkedPool(const MapDrawContext& ctx, const ColumnLink* link)
{
    // Each lookup can fail and then yields null. The linked cell is not loaded here, so a pool
    // exists only if that cell was already loaded.
    if (!link || !ctx.engine)
        return nullptr;
    const CMapLayer* layer = ctx.engine->FindLayer(link->layerId);
    const CLayerFile* file = layer ? layer->FindFile(ctx.country) : nullptr;
    const CLayerBlock* block = file ? file->GetBlock(link->block) : nullptr;
    const CLayerCell* cell = block ? block->GetCell(link->cell) : nullptr;
    if (!cell || !cell->IsLoaded())
        return nullptr;
    const CCellColumn* column = cell->GetColumnPtr(link->column);
    if (!column || column->Data().Type() != 11)
        return nullptr;
    return &column->Data();
}

// The whole column is treated as one byte span starting at element 0. Example: 50 elements of 32
// bytes give a size of 1600. An empty pool results from a null column or from a zero count or
// element size.
RoadNamePool NamePool(const ColumnData* pool)
{
    RoadNamePool out;
    if (pool && pool->Count() > 0 && pool->ElementSize() > 0) {
        out.data = static_cast<const char*>(pool->ValueAt(0));
        out.size = static_cast<size_t>(pool->Count()) * static_cast<size_t>(pool->ElementSize());
        out.elementSize = pool->ElementSize();
    }
    return out;
}

// The fixed-size label text of a row; none when empty or not ended inside
// its field (it would be read past the field).
const char* LabelText(const ColumnData* labels, int row)
{
    if (!labels)
        return nullptr;
    const char* text = static_cast<const char*>(labels->ValueAt(row));
    if (!text || !text[0] || labels->ElementSize() <= 0)
        return nullptr;
    // Example: with an element size of 16 and no zero byte in those 16 bytes, the label is null.
    return std::memchr(text, '\0', static_cast<size_t>(labels->ElementSize())) ? text : nullptr;
}

bool ScaleWithin(const ScaleRange& r, float scale)
{
    // Example: minimum 0 and maximum 50 at scale 60 gives false.
    return (r.minimum == 0 || r.minimum <= scale) && (r.maximum == 0 || r.maximum >= scale);
}

// The caller makes sure ShapeData is non-null. For each row this sets the context's class, style,
// label and statistic colour, then draws the row's shape set.
void DrawShapeObjects(const CLayerCell& cell, MapDrawContext& ctx)
{
    const ColumnData* shapes = cell.ShapeData();
    const ColumnData* classes = cell.ClassData();
    const ColumnData* labels = cell.LabelData();
    const ColumnData* nameIndexes = cell.NameIndexData();
    const ColumnData* pool = nullptr;
    // Names come from the pool named by the name index column's first link; without that link,
    // labels come only from the label column.
    if (nameIndexes) {
        const CCellColumn* column = cell.GetColumnPtr(cell.NameIndexColumnIndex());
        if (column && column->GetLinkCount() > 0)
            pool = LinkedPool(ctx, column->GetLink(0));
    }

    // A statistic layer colours each area by its value: the area ids are the
    // format's second statistic column.
    const ColumnData* areaIds = nullptr;
    if (ctx.statLayer && ctx.statistics) {
        ctx.statBounds[0] = ctx.statistics->minimum[ctx.statLevel];
        ctx.statBounds[1] = ctx.statistics->maximum[ctx.statLevel];
        const CCellColumn* column = ctx.format ? cell.GetColumnPtr(ctx.format->statIds[1]) : nullptr;
        areaIds = column ? &column->Data() : nullptr;
    }

    // Class 0 and style 0 apply when there is no class column. A row whose class cannot be read
    // keeps the previous row's style.
    ctx.classIndex = 0;
    ctx.style = ctx.styles[0];
    for (int row = 0; row < shapes->Count(); ++row) {
        if (classes) {
            int64_t c = 0;
            if (classes->IntegerAt(row, c)) {
                ctx.classIndex = static_cast<int32_t>(c);
                // Only the low byte selects the style: class 0x105 uses style 5 but keeps 261 as
                // its class index.
                ctx.style = ctx.styles[c & 0xFF];
            }
        }
        ctx.labelText = LabelText(labels, row);
        if (areaIds) {
            // The area's value on the statistic's colour scale.
            int64_t id = -1;
            // The id stays -1 when the row has none.
            areaIds->IntegerAt(row, id);
            ctx.statValue = ctx.statistics->GetValue(ctx.country, ctx.statLevel, static_cast<int32_t>(id));
            ctx.objectColour = static_cast<int32_t>(
                ctx.colourScale ? ctx.colourScale->ColourOf(ctx.statValue, ctx.statBounds[0], ctx.statBounds[1]) : 0);
        }
        int64_t offset = 0;
        // A pool name replaces the fixed label, and an empty name clears it.
        if (pool && nameIndexes->IntegerAt(row, offset)) {
            // The draw reads 16-bit indexes unsigned.
            if (nameIndexes->Type() == 4)
                offset = static_cast<uint16_t>(offset);
            const char* name = pool->PoolText(offset);
            ctx.labelText = name && name[0] ? name : nullptr;
        }
        // Rows with no shape set draw nothing.
        if (const MapShapeSet* set = shapes->ShapeSet(row))
            set->Draw(ctx);
    }
}

// Only style 0 is used, and the whole cell is skipped when that style hides roads at this scale.
// Links 0 and 1 of the road column give the pools of types and names. For each segment: reset the
// names, cull, draw, pick and format the names, then offer the labels. EndRoadSegments closes the
// cell.
void DrawRoads(const CLayerCell& cell, MapDrawContext& ctx)
{
    const CLayerStyle* style = ctx.styles[0];
    ctx.style = style;
    // Cleared so the roads do not inherit the last shape's label or class.
    ctx.labelText = nullptr;
    ctx.classIndex = 0;
    if (!style || !style->visible || !style->enabled[kStyleRoad] ||
        !ScaleWithin(style->ranges[kStyleRoad], ctx.scale))
        return;
    const ColumnData* roads = cell.RoadData();
    const CCellColumn* column = cell.GetColumnPtr(cell.RoadColumnIndex());
    RoadNamePool types, names;
    // With fewer than two links both pools stay empty.
    if (column && column->GetLinkCount() >= 2) {
        types = NamePool(LinkedPool(ctx, column->GetLink(0)));
        names = NamePool(LinkedPool(ctx, column->GetLink(1)));
    }
    auto kindOn = [&](int kind) {
        return style->enabled[kind] && ScaleWithin(style->ranges[kind], ctx.scale);
    };
    const bool streetOn = kindOn(kStyleStreetName), numberOn = kindOn(kStyleRoadNumber),
               exitOn = kindOn(kStyleExit);
    const bool labelsOn = streetOn || numberOn || exitOn;

    for (int row = 0; row < roads->Count(); ++row) {
        const RoadSegment* seg = roads->Road(row);
        if (!seg)
            continue;
        // Reset per segment so a segment never shows the previous segment's names or anchor.
        ctx.anchorKnown = 0;
        for (int k = 0; k < kRoadLabelKindCount; ++k) {
            ctx.roadNames[k] = RoadNameRef{};
            ctx.roadTexts[k][0] = 0;
        }
        // The extent is computed only when the cell crosses the view; otherwise it is marked
        // unknown.
        if (ctx.culling) {
            seg->GetExtent(ctx.objectExtent, false);
            ctx.extentKnown = 1;
            if (ctx.IsOutsideView(ctx.objectExtent))
                continue;
        } else {
            ctx.extentKnown = 0;
        }
        style->DrawRoadSegment(ctx, *seg);
        if (!labelsOn)
            continue;
        // Only the enabled kinds are asked for.
        bool want[kRoadLabelKindCount] = {streetOn, numberOn, exitOn};
        seg->PickNames(ctx.roadNames[kStreetNameLabel], want[kStreetNameLabel],
                       ctx.roadNames[kRoadNumberLabel], want[kRoadNumberLabel],
                       ctx.roadNames[kExitLabel], want[kExitLabel]);
        for (int k = 0; k < kRoadLabelKindCount; ++k) {
            std::string text;
            if (want[k] && RoadSegment::FormatName(text, ctx.roadNames[k], types, names)) {
                // A longer text is cut at kRoadTextSize - 1 bytes, leaving room for the
                // terminator.
                const size_t n = std::min(text.size(), size_t(MapDrawContext::kRoadTextSize - 1));
                std::memcpy(ctx.roadTexts[k], text.data(), n);
                ctx.roadTexts[k][n] = 0;
            }
        }
        style->AddRoadLabels(ctx, *seg);
    }
    // Draws the runs DrawRoadSegment queued and restores the GL state; it must follow the cell's
    // last segment.
    CLayerStyle::EndRoadSegments(ctx);
}

} // namespace

void CLayerCell::Draw(MapDrawContext& ctx) const
{
    // An unloaded cell draws nothing, and its shapes are drawn before its roads.
    if (!m_loaded)
        return;
    if (ShapeData())
        DrawShapeObjects(*this, ctx);
    if (RoadData())
        DrawRoads(*this, ctx);
}
