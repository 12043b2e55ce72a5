#pragma once
// The units inside a commune (level 5) and the post codes of the town tables,
// from the official lists: the former communes (déléguées, associées) and the
// municipal arrondissements under their current commune, and the official
// post code list (code, commune, post office spelling) as the post code
// source of every unit it names.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/francemap/TownTables.h"

namespace francemap {

// Level-5 unit ids: this base plus the unit's INSEE code as a number. A
// commune déléguée may carry its new commune's code, and every other id of
// the town table (communes, départements, 100 + région) lies below it.
constexpr int32_t kInnerUnitBase = 1000000;

// Monaco's own town table: the country (ISO numeric) and its one commune,
// whose id the road sides of Monaco carry.
constexpr int32_t kMonacoCountryId = 492;
constexpr int32_t kMonacoUnitId = 98000;

// A former commune or a municipal arrondissement (texts in Windows-1252).
struct InnerUnit {
    std::string code;    // its INSEE code
    std::string name;
    std::string commune; // INSEE code of the current commune it lies in
};

// A row of the official post code list (texts in Windows-1252).
struct PostCodeRow {
    std::string code;
    std::string commune; // INSEE code, of a current or a former commune
    std::string communeName;
    std::string postOffice; // libellé d'acheminement
};

// Letters and digits only, folded, with "ST"/"STE" words as "SAINT"/"SAINTE":
// the key under which the post office's spelling and a unit's name agree.
std::string LooseNameKey(const std::string& cp1252);

// Adds the inner units whose commune is among the units (one named as its
// commune adds nothing) and sets the post codes: a commune takes the list's
// codes of its rows and of its inner units' rows (its own codes stay when the
// list names it nowhere); an inner unit takes the codes of its own rows and
// those of its commune's rows whose post office or commune name is its name.
void AddInnerUnitsAndPostCodes(std::vector<TownUnit>& units, const std::vector<InnerUnit>& inner,
                               const std::vector<PostCodeRow>& rows);

// Post office spellings that are neither their commune's name nor that of a
// unit inside it, and name no unit of the table anywhere ("MONCONTOUR DE
// BRETAGNE" for Moncontour under 22510): a unit can carry one name only, so
// each becomes a unit inside its commune, id kPostOfficeUnitBase + 10 x the
// commune's id + its rank (at most 10 a commune), with the codes of its rows.
// "ST"/"STE" words are written "SAINT"/"SAINTE", as the geocoder reads them.
constexpr int32_t kPostOfficeUnitBase = 2000000;
void AddPostOfficeNames(std::vector<TownUnit>& units, const std::vector<PostCodeRow>& rows);

// Readers of the npm packages' JSON (@etalab/decoupage-administratif
// communes.json, codes-postaux codes-postaux.json); empty when unreadable.
std::vector<InnerUnit> ReadInnerUnits(const std::filesystem::path& communesJson);
std::vector<PostCodeRow> ReadPostCodeList(const std::filesystem::path& postCodesJson);

// Monaco's units: the country, the commune Monaco (98000) and its wards.
std::vector<TownUnit> MonacoTownUnits();

} // namespace francemap
