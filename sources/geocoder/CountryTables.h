#pragma once
// The per-country indexes built once from the geocoder's tables so that a
// look-up never rescans the whole town table: the rows of
// block 0 of the town table by name index, the children of each row, and
// the street names in collation order.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mapengine/mapdb/TableColumns.h"

class CLayerFile;
class CMapCountry;
class CMapLayer;
class ColumnData;

// A town name reduced for a second chance: letters and digits only, the
// words "ST"/"STE" read "SAINT"/"SAINTE", an article in brackets at the end
// ("FAULQ (LE)") put first. "ST-HILAIRE-DE-COURT" and "Saint-Hilaire-de-Court",
// "LAREDORTE" and "La Redorte" give the same key.
std::string LooseTownKey(std::string_view name);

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
    // Per unit: how many post-code rows map to it and the first one's code
    // (trailing blanks removed); built the first time it is asked.
    struct UnitCodes {
        int rows = 0;
        std::string first;
    };
    bool codesBuilt = false;
    std::unordered_map<int32_t, UnitCodes> codesOfUnit;
    const UnitCodes* CodesOfUnit(const CLayerFile* postCodeFile, int32_t unitId);
    const ColumnData* townNames = nullptr;
    bool looseBuilt = false;
    std::unordered_map<std::string, std::vector<int32_t>> looseNames;

    // Name indexes beyond the town-name table are taken as none.
    void Build(const CLayerFile* townFile, const ColumnData* townNameColumn, const ColumnData* streetNameColumn);
    // The name indexes whose loose key (LooseTownKey) is key; the key index
    // is built the first time it is asked.
    const std::vector<int32_t>* NamesOfLooseKey(const std::string& key);
    // The ids of the units below a town whose parents up to it are all
    // deeper than the town (sorted; computed once per town).
    const std::vector<int32_t>& DescendantsOf(int32_t townId);
    // Rows of the town table of name index k.
    std::pair<const int32_t*, const int32_t*> RowsOfName(int64_t k) const;
    std::pair<const int32_t*, const int32_t*> ChildrenOf(int32_t row) const;
    int32_t IdAt(int32_t row) const;
};
