/*
 * Builds the administrative-unit tables of a country as layer specs. BuildTownTables sorts the
 * units by id, drops nameless ones and repeated ids, then builds one shared name table, unique by
 * collation key, that the unit layer and the level tables reference by 16-bit index. The unit
 * layer's row order is the kept order, so the parent column of the unit layer and the row column
 * of each level table both point into it. Post codes are normalised by PostCodeTableForm and
 * sorted by collation key.
 */
#include "tools/francemap/TownTables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "mapengine/foundation/TextHelpers.h"
#include "tools/francemap/RoadLayers.h"

namespace francemap {

namespace {

constexpr size_t kMaxNames = 65536; // the name index is an unsigned 16-bit column

// Rows of the name table: unique by collation key, in collation order.
struct NameTable {
    std::vector<std::string> texts;
    std::map<std::string, uint16_t> byKey;
};

// Fails only when there are more distinct keys than a 16-bit index can address. emplace keeps the
// first name seen for a key, so with units sorted by id the lowest id's spelling is the one shown.
// Indexes are given in map order, which is the collation-key order.
bool BuildNames(const std::vector<TownUnit>& units, NameTable& table)
{
    std::map<std::string, std::string> sorted; // key -> first name with that key
    for (const TownUnit& u : units)
        sorted.emplace(CollationKey(u.name), u.name);
    if (sorted.size() > kMaxNames)
        return false;
    for (const auto& [key, name] : sorted) {
        table.byKey[key] = static_cast<uint16_t>(table.texts.size());
        table.texts.push_back(name);
    }
    return true;
}

mapbuilder::LayerSpec UnitLayer(const std::vector<TownUnit>& units, const NameTable& names)
{
    // Maps each id to its row so that parents are stored as rows. A parent id that no kept unit
    // has, including a nameless one, becomes -1.
    std::map<int32_t, int32_t> rowOfId;
    for (size_t i = 0; i < units.size(); ++i)
        rowOfId[units[i].id] = static_cast<int32_t>(i);
    std::vector<int32_t> ids, parents;
    std::vector<uint8_t> levels;
    std::vector<uint16_t> nameIndexes;
    for (const TownUnit& u : units) {
        ids.push_back(u.id);
        auto parent = rowOfId.find(u.parentId);
        parents.push_back(u.parentId != -1 && parent != rowOfId.end() ? parent->second : -1);
        levels.push_back(u.level);
        // at() cannot miss here because the table was built from these same units.
        nameIndexes.push_back(names.byKey.at(CollationKey(u.name)));
    }
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(units.size());
    cell.columns = {mapbuilder::I32Column(ids), mapbuilder::I32Column(parents), mapbuilder::U8Column(levels),
                    mapbuilder::U16Column(nameIndexes)};
    return OneCellLayer(kTownLayer, "Unit\xE9s administratives", std::move(cell));
}

mapbuilder::LayerSpec PostCodeLayer(const std::vector<TownUnit>& units, size_t& count)
{
    std::vector<std::pair<std::string, int32_t>> rows;
    for (const TownUnit& u : units)
        for (const std::string& code : u.postCodes) {
            std::string form = PostCodeTableForm(code);
            if (!form.empty())
                rows.emplace_back(form, u.id);
        }
    // Keys are recomputed on each comparison, so equal codes sort together and their units follow
    // by id. std::unique then drops adjacent identical (code, unit) pairs, leaving one row per
    // code and unit.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const std::string ka = CollationKey(a.first), kb = CollationKey(b.first);
        return ka != kb ? ka < kb : a.second < b.second;
    });
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The row count is reported to the caller for the statistics.
    count = rows.size();
    std::vector<std::string> codes;
    std::vector<int32_t> ids;
    for (const auto& [code, id] : rows) {
        codes.push_back(code);
        ids.push_back(id);
    }
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(rows.size());
    cell.columns = {FixedTexts(codes), mapbuilder::I32Column(ids)};
    return OneCellLayer(kPostCodeLayer, "Codes postaux", std::move(cell));
}

// One level's table: its units by name index, then id.
mapbuilder::LayerSpec LevelLayer(uint8_t level, const std::vector<TownUnit>& units, const NameTable& names)
{
    struct Row {
        uint16_t name;
        int32_t id, townRow;
    };
    std::vector<Row> rows;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].level == level)
            rows.push_back({names.byKey.at(CollationKey(units[i].name)), units[i].id, static_cast<int32_t>(i)});
    // Name indexes already follow collation order, so comparing them gives name order without
    // recomputing keys. Units sharing a name are ordered by id.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.name != b.name ? a.name < b.name : a.id < b.id; });
    std::vector<int32_t> ids, townRows;
    std::vector<uint16_t> nameIndexes;
    for (const Row& r : rows) {
        ids.push_back(r.id);
        townRows.push_back(r.townRow);
        nameIndexes.push_back(r.name);
    }
    static const char* const kNames[] = {"R\xE9gions", "D\xE9partements", "Communes", "Agglom\xE9rations"};
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(rows.size());
    cell.columns = {mapbuilder::I32Column(ids), mapbuilder::I32Column(townRows), mapbuilder::U16Column(nameIndexes)};
    // Levels run from région (2) to agglomeration (5), which selects the four titles in order and
    // the layers 12 to 15.
    return OneCellLayer(kLevelTableBase + level, kNames[level - kLevelRegion], std::move(cell));
}

} // namespace

std::string CollationKey(const std::string& text)
{
    // The folded letters, a ligature as its two (CompareCollated's order).
    std::string key;
    for (char c : text) {
        char first = 0, second = 0;
        const int letters = FoldCharToAscii(c, &first, &second);
        // A character that folds to nothing ends the key, and the rest of the text is ignored.
        if (first == 0)
            break;
        key += first;
        if (letters == 2)
            key += second;
    }
    // Trailing blanks are trimmed, so a name ending in blanks gets the same key as the same name
    // without them.
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

std::string PostCodeTableForm(const std::string& code)
{
    size_t digits = 0;
    // At most nine leading digits are read, which keeps the value within the range of long. For
    // example "6000" becomes "06000" and "75001 Paris" becomes "75001".
    while (digits < code.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(code[digits])))
        ++digits;
    if (digits == 0)
        return {};
    char out[16];
    std::snprintf(out, sizeof out, "%05ld", std::strtol(code.substr(0, digits).c_str(), nullptr, 10));
    return out;
}

bool BuildTownTables(std::vector<TownUnit> units, std::vector<mapbuilder::LayerSpec>& layers,
                     TownTableStats* stats, std::string* error, std::map<int32_t, int32_t>* nameIndexes)
{
    // The sort is stable, so among units sharing an id the first one in the input order comes
    // first and is the one kept.
    std::stable_sort(units.begin(), units.end(),
                     [](const TownUnit& a, const TownUnit& b) { return a.id < b.id; });
    // Binary searches of the id need each id once; nameless units have no row.
    std::vector<TownUnit> kept;
    for (TownUnit& u : units)
        if (!CollationKey(u.name).empty() && (kept.empty() || kept.back().id != u.id))
            kept.push_back(std::move(u));
    NameTable names;
    if (!BuildNames(kept, names)) {
        if (error)
            *error = "Trop de noms de localit\xE9s pour la table des noms (" + std::to_string(kMaxNames) + " au plus).";
        return false;
    }
    size_t postCodes = 0;
    layers.push_back(UnitLayer(kept, names));
    layers.push_back(OneCellLayer(kTownNameLayer, "Noms des unit\xE9s administratives",
                                  mapbuilder::CellSpec{{FixedTexts(names.texts)},
                                                       static_cast<int32_t>(names.texts.size())}));
    layers.push_back(PostCodeLayer(kept, postCodes));
    // Every level from région to agglomeration gets a table, even an empty one.
    for (uint8_t level = kLevelRegion; level <= kLevelAgglomeration; ++level)
        layers.push_back(LevelLayer(level, kept, names));
    if (nameIndexes)
        for (const TownUnit& u : kept)
            (*nameIndexes)[u.id] = names.byKey.at(CollationKey(u.name));
    if (stats)
        *stats = {kept.size(), names.texts.size(), postCodes};
    return true;
}

} // namespace francemap
