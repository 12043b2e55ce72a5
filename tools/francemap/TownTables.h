#pragma once
// The town tables of a country: the administrative units (9), their names
// (10) and the post codes (16), each one load-all block of one cell.
// Units are sorted by id with the parent as a row of that block; names are
// unique and in collation order; post codes are in table form ("%05ld" in
// France) and in collation order, one row per code and unit.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mapbuilder/LayerWriter.h"

namespace francemap {

constexpr int kTownLayer = 9;
constexpr int kTownNameLayer = 10;
constexpr int kPostCodeLayer = 16;
// The units of one level, région (12) to agglomeration (15), by name.
constexpr int kLevelTableBase = 10;

enum TownLevel : uint8_t {
    kLevelCountry = 1,
    kLevelRegion = 2,
    kLevelDepartement = 3,
    kLevelCommune = 4,
    kLevelAgglomeration = 5
};

// Région codes share their numbers with départements: in the town table a
// région is this base plus its code, so every unit id stays unique.
constexpr int32_t kRegionUnitBase = 100;

struct TownUnit {
    int32_t id = -1;
    int32_t parentId = -1; // -1: none
    uint8_t level = 0;
    std::string name;                   // Windows-1252
    std::vector<std::string> postCodes; // as the source writes them
};

// The sort key of the collation order: each character folded (accents and
// case ignored, a ligature as its two letters: "Œuilly" as "OEUILLY"), the
// text ended at its first character that folds to nothing, trailing blanks
// not counted.
std::string CollationKey(const std::string& text);

// French post code in table form: its leading digits as "%05ld"; empty when
// it does not begin with a digit.
std::string PostCodeTableForm(const std::string& code);

struct TownTableStats {
    size_t units = 0;
    size_t names = 0;
    size_t postCodes = 0;
};

// The layers 9, 10, 16 and the level tables 12-15 (column 0 unit id,
// 1 the unit's row in 9, 2 its name index into 10; rows by name index then
// id; a level without units gives an empty table, whose presence still says
// that the country has its administrative tables). False when the names
// overflow their 16-bit index. Units with an id already taken, or no name,
// are left out. nameIndexes receives each kept unit's row in 10.
bool BuildTownTables(std::vector<TownUnit> units, std::vector<mapbuilder::LayerSpec>& layers,
                     TownTableStats* stats = nullptr, std::string* error = nullptr,
                     std::map<int32_t, int32_t>* nameIndexes = nullptr);

} // namespace francemap
