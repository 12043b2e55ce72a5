#pragma once
// Reading the tables of the map database: the columns of cell 0 of a block,
// texts of fixed-size fields or pools, integers and sorted id columns.
#include <cstdint>
#include <string_view>

class CLayerFile;
class ColumnData;

// The column of cell 0 of a block of a layer file, when loaded.
const ColumnData* TableColumn(const CLayerFile* file, int block, int column);
// The text of a row of a text column: a fixed-size field ended inside its
// field, or a pool text (element size 1) at an offset; empty outside.
std::string_view ColumnText(const ColumnData* column, int64_t row);
// An integer of a row, 2-byte columns read unsigned; false without one.
bool ColumnUnsigned(const ColumnData* column, int row, int64_t& out);
bool ColumnInt32(const ColumnData* column, int row, int32_t& out);
// The row of id in a column of ascending int32 ids, -1 when absent.
int FindSortedId(const ColumnData* ids, int32_t id);
