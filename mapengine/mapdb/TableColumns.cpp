/*
 * These functions read values from the tables of layer files. TableColumn walks from the file to
 * the block, then to its cell 0, then to the column. It returns null at any missing step or when
 * the cell is not loaded. Every reader takes a null column as no value.
 */
#include "mapengine/mapdb/TableColumns.h"

#include <cstring>

#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"

const ColumnData* TableColumn(const CLayerFile* file, int block, int column)
{
    const CLayerBlock* b = file ? file->GetBlock(block) : nullptr;
    const CLayerCell* cell = b && b->GetCellCount() > 0 ? b->GetCell(0) : nullptr;
    if (!cell || !cell->IsLoaded())
        return nullptr;
    const CCellColumn* c = cell->GetColumnPtr(column);
    return c ? &c->Data() : nullptr;
}

std::string_view ColumnText(const ColumnData* column, int64_t row)
{
    const char* text = column ? column->PoolText(row) : nullptr;
    if (!text)
        return {};
    // A fixed-size field may fill its whole width without a NUL, so the length stops at the
    // field's size. Pool texts of element size 1 run to their NUL.
    if (column->ElementSize() > 1)
        return {text, strnlen(text, static_cast<size_t>(column->ElementSize()))};
    return text;
}

bool ColumnUnsigned(const ColumnData* column, int row, int64_t& out)
{
    if (!column || !column->IntegerAt(row, out))
        return false;
    // Only the low 16 bits of a 2-byte value are kept, so a value IntegerAt gives as -1 becomes
    // 65535.
    if (column->MemorySize() == 2)
        out &= 0xFFFF;
    return true;
}

bool ColumnInt32(const ColumnData* column, int row, int32_t& out)
{
    return column && column->Word32At(row, out);
}

int FindSortedId(const ColumnData* ids, int32_t id)
{
    if (!ids)
        return -1;
    // This is a binary search over ascending ids. An empty column gives hi = -1 and returns -1 at
    // once. With duplicate ids, any matching row may be returned.
    int lo = 0, hi = ids->Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        int32_t v = 0;
        // A row that cannot be read ends the search as if the id were absent.
        if (!ids->Word32At(mid, v))
            return -1;
        if (v == id)
            return mid;
        if (v < id)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}
