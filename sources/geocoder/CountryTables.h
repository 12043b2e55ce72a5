#pragma once
// Reading the geocoder's tables, and the per-country indexes built once from
// them so that a look-up never rescans the whole town table: the rows of
// block 0 of the town table by name index, the children of each row, and
// the street names in collation order.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLayerFile;
class CMapCountry;
class CMapLayer;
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

struct CountryTables {
    // Block 0 of the town table.
    const ColumnData* ids = nullptr;
    const ColumnData* parents = nullptr;
    const ColumnData* levels = nullptr;
    const ColumnData* nameIndexes = nullptr;
    int rowCount = 0;
    std::vector<int32_t> parentRow; // -1 none or outside the block
    std::vector<uint8_t> level;
    std::vector<int32_t> nameIndex; // -1 when unreadable
    // Rows of each name index, in row order (CSR: rows of k are
    // rowsByName[nameStart[k] .. nameStart[k + 1])).
    std::vector<int32_t> nameStart, rowsByName;
    // Rows whose parent is each row, in row order (CSR as above).
    std::vector<int32_t> childStart, children;
    // Rows of the street-name table in collation order (the table itself
    // need not be sorted).
    std::vector<int32_t> streetOrder;
    const ColumnData* streetNames = nullptr;
    std::unordered_map<int32_t, std::vector<int32_t>> descendants;

    // Name indexes at or beyond nameCount (the town-name table's rows) are
    // taken as none.
    void Build(const CLayerFile* townFile, int nameCount, const ColumnData* streetNameColumn);
    // The ids of the units below a town whose parents up to it are all
    // deeper than the town (sorted; computed once per town).
    const std::vector<int32_t>& DescendantsOf(int32_t townId);
    // Rows of the town table of name index k.
    std::pair<const int32_t*, const int32_t*> RowsOfName(int64_t k) const;
    std::pair<const int32_t*, const int32_t*> ChildrenOf(int32_t row) const;
    int32_t IdAt(int32_t row) const;
};
