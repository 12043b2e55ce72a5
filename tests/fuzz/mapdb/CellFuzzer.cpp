// Fuzzes a cell record with its columns, full and light, and reads every
// value back through the column references and the hit tests.
#include "mapengine/mapdb/LayerCell.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Every pass over a cell's rows (drawing, the hit tests) runs to a column's
// count: no column may count more rows than the cell has bytes.
void CheckRowsBounded(const CLayerCell& cell, size_t size)
{
    for (int c = 0; c < cell.GetColumnCount(); ++c)
        if (static_cast<int64_t>(cell.GetColumnPtr(c)->Data().Count()) > static_cast<int64_t>(size))
            std::abort();
}

void Exercise(const CLayerCell& cell)
{
    ColumnRef ref;
    for (int c = 0; c < cell.GetColumnCount(); ++c) {
        const ColumnData& data = cell.GetColumnPtr(c)->Data();
        int rows = data.Count() < 256 ? data.Count() : 256;
        for (int r = 0; r < rows; ++r) {
            cell.GetColumn(ref, c, r);
            int64_t v = 0;
            int32_t w = 0;
            data.IntegerAt(r, v);
            data.Word32At(r, w);
            data.PoolText(r);
        }
    }
    int value = 0, offset = 0;
    float radius = 1e6f;
    float distance = 1e6f;
    const RoadSegment* segment = nullptr;
    static const char names[] = "\0Paris\0Lyon";
    cell.HitShape(0.5f, 0.5f, 0, value);
    cell.NearestRoad(0.5f, 0.5f, segment, distance);
    cell.HitLabelledObject(0.5f, 0.5f, 0, 1, value, offset, names, sizeof names, radius);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CLayerCell cell;
    if (cell.Parse(data, size) > 0) {
        CheckRowsBounded(cell, size);
        Exercise(cell);
    }
    if (cell.ParseLight(data, size) > 0) {
        CheckRowsBounded(cell, size);
        Exercise(cell);
    }
    return 0;
}
