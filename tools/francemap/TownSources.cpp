/*
 * Loads the official commune and post code lists from JSON into InnerUnit and PostCodeRow records,
 * then extends a town table with them. AddInnerUnitsAndPostCodes finds communes by id, adds their
 * inner units under kInnerUnitBase ids and gives codes to both. AddPostOfficeNames resolves a
 * row's commune through those kInnerUnitBase ids, so rows of former communes only reach their
 * commune once the inner units are in the table. LooseNameKey is the key every name comparison
 * here goes through.
 */
#include "tools/francemap/TownSources.h"

#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "mapengine/foundation/TextHelpers.h"
#include "tools/francemap/FranceMap.h"
#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/TextEncoding.h"

namespace francemap {

namespace {

// A read failure, a parse error (parse is called without exceptions) or a non-array top level all
// give an empty array, so the readers return an empty list instead of failing.
nlohmann::json ReadArray(const std::filesystem::path& file)
{
    std::string text;
    if (!geoimport::ReadWholeFile(file.string(), text))
        return nlohmann::json::array();
    auto list = nlohmann::json::parse(text, nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

// A non-object, a missing key or a non-string value gives an empty string; strings go from UTF-8
// to Windows-1252, the encoding of every later comparison.
std::string Text(const nlohmann::json& o, const char* key)
{
    return o.is_object() && o.contains(key) && o[key].is_string() ? geoimport::Utf8ToCp1252(o[key].get<std::string>())
                                                                  : std::string();
}

// Keeps a unit's codes free of duplicates, in the order they were first met.
void AddCode(TownUnit& unit, const std::string& code)
{
    for (const std::string& c : unit.postCodes)
        if (c == code)
            return;
    unit.postCodes.push_back(code);
}

} // namespace

// Each character is folded to one or two ASCII characters; anything that is not A–Z or 0–9 after
// folding ends the word and is dropped. Only whole words are spelt out: "ST" becomes "SAINT", but
// "STEPHANE" stays as it is.
std::string LooseNameKey(const std::string& cp1252)
{
    std::string key, word;
    auto endWord = [&] {
        if (word == "ST")
            word = "SAINT";
        else if (word == "STE")
            word = "SAINTE";
        key += word;
        word.clear();
    };
    for (char c : cp1252) {
        char first = 0, second = 0;
        FoldCharToAscii(c, &first, &second);
        const bool alnum = (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
        if (!alnum) {
            endWord();
            continue;
        }
        word += first;
        if (second)
            word += second;
    }
    endWord();
    return key;
}

void AddInnerUnitsAndPostCodes(std::vector<TownUnit>& units, const std::vector<InnerUnit>& inner,
                               const std::vector<PostCodeRow>& rows)
{
    std::map<int32_t, size_t> communes; // commune id -> index in units
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].level == kLevelCommune)
            communes.emplace(units[i].id, i);
    std::map<int32_t, size_t> innerAt;               // inner unit id -> index in units
    std::multimap<int32_t, size_t> innerOfCommune;   // commune id -> its inner units
    for (const InnerUnit& u : inner) {
        const int32_t id = InseeAreaId(u.code, false), parent = InseeAreaId(u.commune, false);
        auto commune = communes.find(parent);
        // An inner unit is skipped when its code gives no id, its commune is not in the table, its
        // name has an empty key or the same key as its commune's name, or its id is already taken.
        if (id < 0 || commune == communes.end() || LooseNameKey(u.name).empty() ||
            LooseNameKey(u.name) == LooseNameKey(units[commune->second].name) || innerAt.count(kInnerUnitBase + id))
            continue;
        innerAt.emplace(kInnerUnitBase + id, units.size());
        innerOfCommune.emplace(parent, units.size());
        units.push_back({kInnerUnitBase + id, parent, kLevelAgglomeration, u.name, {}});
    }

    // The first row naming a commune clears that commune's earlier codes, so the list replaces
    // them. A commune the list never names keeps its own codes.
    std::set<size_t> listed; // communes the list names: their own codes give way
    for (const PostCodeRow& r : rows) {
        const int32_t id = InseeAreaId(r.commune, false);
        int32_t commune = id;
        // A code that is no current commune but a known inner unit gives the code to that unit and
        // then counts for its parent commune.
        if (auto in = innerAt.find(kInnerUnitBase + id); !communes.count(id) && in != innerAt.end()) {
            AddCode(units[in->second], r.code);
            commune = units[in->second].parentId;
        }
        auto c = communes.find(commune);
        if (c == communes.end())
            continue;
        if (listed.insert(c->second).second)
            units[c->second].postCodes.clear();
        AddCode(units[c->second], r.code);
        const std::string office = LooseNameKey(r.postOffice), name = LooseNameKey(r.communeName);
        // The commune's inner units also take the code when their loose name matches the row's
        // post office or commune name.
        for (auto [at, end] = innerOfCommune.equal_range(commune); at != end; ++at) {
            const std::string key = LooseNameKey(units[at->second].name);
            if (key == office || key == name)
                AddCode(units[at->second], r.code);
        }
    }
}

namespace {

// "ST"/"STE" words spelt out.
std::string SaintsSpelt(const std::string& text)
{
    // Splits on spaces and hyphens and keeps them, so "ST-MAUR" gives "SAINT-MAUR" and "STE ANNE"
    // gives "SAINTE ANNE". Other characters stay unchanged, unlike in LooseNameKey.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '-')
            ++end;
        const std::string word = text.substr(i, end - i);
        out += word == "ST" ? "SAINT" : word == "STE" ? "SAINTE" : word;
        if (end < text.size())
            out += text[end];
        i = end + 1;
    }
    return out;
}

} // namespace

void AddPostOfficeNames(std::vector<TownUnit>& units, const std::vector<PostCodeRow>& rows)
{
    std::map<int32_t, size_t> at; // unit id -> index
    // A spelling whose key matches any unit's name, in any commune, adds no unit.
    std::set<std::string> taken;  // loose keys of every unit's name
    for (size_t i = 0; i < units.size(); ++i) {
        at.emplace(units[i].id, i);
        taken.insert(LooseNameKey(units[i].name));
    }
    std::map<std::pair<int32_t, std::string>, TownUnit> added; // (commune, key) -> unit
    std::map<int32_t, int> rank;
    for (const PostCodeRow& r : rows) {
        const int32_t id = InseeAreaId(r.commune, false);
        int32_t commune = -1;
        if (auto u = at.find(id); u != at.end() && units[u->second].level == kLevelCommune)
            commune = id;
        else if (auto in = at.find(kInnerUnitBase + id); in != at.end())
            commune = units[in->second].parentId;
        const std::string key = LooseNameKey(r.postOffice);
        // Rows with no resolvable commune, an empty key, a name already in the table, or a digit
        // in the post office spelling are skipped.
        if (commune == -1 || !at.count(commune) || key.empty() || taken.count(key) ||
            r.postOffice.find_first_of("0123456789") != std::string::npos)
            continue;
        auto [it, fresh] = added.try_emplace({commune, key});
        if (fresh) {
            // Ranks count the distinct new spellings of each commune. For commune id 1234 and rank
            // 2 the id is 2000000 + 12340 + 2 = 2012342. The 11th spelling onward is erased, so
            // ids never run into the next commune's.
            const int k = rank[commune]++;
            if (k >= 10) {
                added.erase(it);
                continue;
            }
            it->second = {kPostOfficeUnitBase + commune * 10 + k, commune, kLevelAgglomeration,
                          SaintsSpelt(r.postOffice), {}};
        }
        AddCode(it->second, r.code);
    }
    // Units are appended in (commune, key) order, not in row order.
    for (auto& [where, unit] : added)
        units.push_back(std::move(unit));
}

std::vector<InnerUnit> ReadInnerUnits(const std::filesystem::path& communesJson)
{
    std::vector<InnerUnit> out;
    for (const auto& c : ReadArray(communesJson)) {
        const std::string type = Text(c, "type");
        // Former communes attach through chefLieu, arrondissements through commune; other types
        // are skipped.
        if (type == "commune-deleguee" || type == "commune-associee")
            out.push_back({Text(c, "code"), Text(c, "nom"), Text(c, "chefLieu")});
        else if (type == "arrondissement-municipal")
            out.push_back({Text(c, "code"), Text(c, "nom"), Text(c, "commune")});
    }
    return out;
}

std::vector<PostCodeRow> ReadPostCodeList(const std::filesystem::path& postCodesJson)
{
    std::vector<PostCodeRow> out;
    for (const auto& r : ReadArray(postCodesJson)) {
        PostCodeRow row{Text(r, "codePostal"), Text(r, "codeCommune"), Text(r, "nomCommune"),
                        Text(r, "libelleAcheminement")};
        // Rows lacking a post code or a commune code are dropped.
        if (!row.code.empty() && !row.commune.empty())
            out.push_back(std::move(row));
    }
    return out;
}

std::vector<TownUnit> MonacoTownUnits()
{
    std::vector<TownUnit> units = {{kMonacoCountryId, -1, kLevelCountry, "Monaco", {}},
                                   {kMonacoUnitId, kMonacoCountryId, kLevelCommune, "Monaco", {"98000"}}};
    // The four wards of the Principality, all served by 98000.
    const char* const wards[] = {"Monaco-Ville", "La Condamine", "Monte-Carlo", "Fontvieille"};
    // The pre-increment gives the wards ids 98001 to 98004, just above the commune's own id.
    int32_t id = kMonacoUnitId;
    for (const char* ward : wards)
        units.push_back({++id, kMonacoUnitId, kLevelAgglomeration, ward, {"98000"}});
    return units;
}

} // namespace francemap
