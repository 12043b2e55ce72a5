// The town of a post code and a town name, with its look-up status.
#include "sources/geocoder/Geocoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/CountryTables.h"
#include "sources/geocoder/GeocoderText.h"
#include "sources/geocoder/GeocoderTextDetail.h"

namespace {

// Bounds the copy of the given post code (strnlen), so only its first 15 characters are formatted
// and searched.
constexpr size_t kPostCodeCopy = 15;

// Compares the NUL-terminated key with one row's text over at most positions collated positions;
// EqualRange reads a negative result as the key sorting before the row.
int CompareRow(const char* key, const ColumnData* texts, int row, size_t positions)
{
    const std::string_view text = ColumnText(texts, row);
    return CompareCollatedBounded(key, SIZE_MAX, text.data(), text.size(), positions);
}

// The run of rows of a sorted text column equal to key; count 0 on a miss.
void EqualRange(const ColumnData* texts, const char* key, size_t positions, int& first, int& count)
{
    first = -1;
    count = 0;
    int lo = 0, hi = texts ? texts->Count() : 0, hit = -1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const int r = CompareRow(key, texts, mid, positions);
        if (r < 0)
            hi = mid;
        else if (r > 0)
            lo = mid + 1;
        else {
            hit = mid;
            break;
        }
    }
    // The search stops on any equal row, so the run is then widened row by row both ways: with
    // positions 2, key 75016 and rows 75001, 75002, 75016, 76000, the first three compare equal,
    // giving first 0 and count 3.
    if (hit < 0)
        return;
    int a = hit, b = hit;
    while (a > 0 && CompareRow(key, texts, a - 1, positions) == 0)
        --a;
    while (b + 1 < texts->Count() && CompareRow(key, texts, b + 1, positions) == 0)
        ++b;
    first = a;
    count = b - a + 1;
}

int32_t UnitOfRow(const ColumnData* units, int row)
{
    int32_t id = -1;
    return ColumnInt32(units, row, id) ? id : -1;
}

} // namespace

// Climbs from unitId through its parent rows while its level number is above wanted, each
// GetTownAt replacing unitId, level and parentRow with the parent's. Only a unit landing exactly
// on wanted is returned: one already at wanted comes back as is, while one coarser than wanted,
// one GetTownLevel cannot find, or a chain that skips the level gives -1.
int32_t CGeocoder::AncestorAtLevel(CMapCountry* country, int32_t unitId, uint8_t wanted)
{
    uint8_t level = 0;
    int32_t parentRow = -1;
    if (!GetTownLevel(country, unitId, level, parentRow))
        return -1;
    // At most 65 parent steps, so a looping parent chain ends in -1.
    for (int steps = 0; level > wanted; ++steps)
        if (steps > 64 || !GetTownAt(country, parentRow, unitId, level, parentRow))
            return -1;
    return level == wanted ? unitId : -1;
}

int32_t CGeocoder::DepartementOf(CMapCountry* country, int32_t unitId)
{
    return AncestorAtLevel(country, unitId, kLevelDepartement);
}

int32_t CGeocoder::TownOfUnit(CMapCountry* country, int32_t unitId)
{
    // A unit with no town-level ancestor, coarser than a town or unknown, stands for its own town.
    const int32_t town = AncestorAtLevel(country, unitId, kLevelTown);
    return town != -1 ? town : unitId;
}

// Every row's unit must lead to the same town: a town and a district inside it give that town,
// while two different towns or a row with no town ancestor give -1. A count of 0 also gives -1.
int32_t CGeocoder::OneTownOfRows(CMapCountry* country, const ColumnData* units, int first, int count)
{
    int32_t town = -1;
    for (int row = first; row < first + count; ++row) {
        const int32_t t = AncestorAtLevel(country, UnitOfRow(units, row), kLevelTown);
        if (t == -1 || (town != -1 && t != town))
            return -1;
        town = t;
    }
    return town;
}

int32_t CGeocoder::DistrictOfTownInRows(CMapCountry* country, int32_t town, const ColumnData* units, int first,
                                        int count)
{
    // Most towns have no unit inside them: their children decide first.
    const CountryTables* tables = Tables(country);
    if (!tables)
        return town;
    // Finds the town's row by id, which needs IdAt ascending with the row; lo ends on the first
    // row whose id is not below town.
    int lo = 0, hi = tables->rowCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (tables->IdAt(mid) < town)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= tables->rowCount || tables->IdAt(lo) != town)
        return town;
    std::vector<int32_t> inside;
    // Only direct children are gathered, sorted so each row's unit can be tested with
    // binary_search.
    for (auto [child, end] = tables->ChildrenOf(lo); child != end; ++child)
        inside.push_back(tables->IdAt(*child));
    if (inside.empty())
        return town;
    std::sort(inside.begin(), inside.end());
    std::string townName, name;
    if (!GetTownName(country, town, townName) || townName.empty())
        return town;
    int32_t district = -1;
    for (int row = first; row < first + count; ++row) {
        const int32_t id = UnitOfRow(units, row);
        // A row counts when its unit is one of those children and its name is the town's name
        // followed by a space: for town PARIS, PARIS 16 matches while PARISIS does not, since its
        // character after the town's length is not a space.
        if (!std::binary_search(inside.begin(), inside.end(), id) || !GetTownName(country, id, name) ||
            name.size() <= townName.size() || name[townName.size()] != ' ' ||
            CompareCollatedBounded(townName.c_str(), townName.size(), name.c_str(), townName.size(), SIZE_MAX) != 0)
            continue;
        // A second matching row leaves the district ambiguous, so the town is kept.
        if (district != -1)
            return town;
        district = id;
    }
    return district != -1 ? district : town;
}

int32_t CGeocoder::TownNamedInDepartement(CMapCountry* country, const std::string& normalised, int32_t codeUnit)
{
    CountryTables* tables = Tables(country);
    const int32_t departement = tables ? DepartementOf(country, codeUnit) : -1;
    if (departement == -1)
        return -1;
    // The towns of these names (a nested unit of the same name goes with its
    // town): exactly one of them in the département.
    int32_t found = -1;
    // found is shared by every call, so uniqueness holds across all names tried: a second
    // qualifying row makes oneIn return false.
    auto oneIn = [&](int64_t nameIndex) {
        int32_t last = -1;
        for (auto [row, end] = tables->RowsOfName(nameIndex); row != end; ++row) {
            // A row whose parent is the row just before it is a same-named unit nested there and
            // is passed over: of rows A, A1 inside A, and B, only A and B are weighed.
            const bool nested = last != -1 && tables->parentRow[static_cast<size_t>(*row)] == last;
            last = *row;
            if (nested || tables->level[static_cast<size_t>(*row)] < kLevelTown ||
                DepartementOf(country, tables->IdAt(*row)) != departement)
                continue;
            if (found != -1)
                return false;
            found = tables->IdAt(*row);
        }
        return true;
    };
    const CMapLayer* nameLayer = FindLayer(m_townNameLayer);
    int nameRow = -1, nameCount = 0;
    // Block 0, column 0 of the name layer's file; a missing layer or file gives a null column and
    // a count of 0.
    EqualRange(TableColumn(nameLayer ? nameLayer->FindFile(country) : nullptr, 0, 0), normalised.c_str(), SIZE_MAX,
               nameRow, nameCount);
    if (nameCount > 0)
        return oneIn(nameRow) ? found : -1;
    // Second chance: the name written another way (see LooseTownKey).
    if (const std::vector<int32_t>* names = tables->NamesOfLooseKey(LooseTownKey(normalised)))
        for (int32_t k : *names)
            if (!oneIn(k))
                return -1;
    return found;
}

bool CGeocoder::FindTown(CMapCountry* country, const char* postCode, const char* townName, TownLookupResult& out,
                         const TownLookupOptions& options)
{
    // detailed false: a same-named unit nested in the single town found by name never replaces
    // that town.
    return LookupTown(country, postCode, townName, out, false, options);
}

bool CGeocoder::FindTownDetailed(CMapCountry* country, const char* postCode, const char* townName,
                                 TownLookupResult& out, const TownLookupOptions& options)
{
    // detailed true: that nested same-named unit is returned in place of the single town found by
    // name.
    return LookupTown(country, postCode, townName, out, true, options);
}

bool CGeocoder::LookupTown(CMapCountry* country, const char* postCode, const char* townName, TownLookupResult& out,
                           bool detailed, const TownLookupOptions& options)
{
    out.status = kTownFound;
    if (!postCode) {
        out.status = kTownPostCodeMissing;
        return false;
    }
    // An empty code, or one starting with a space or a control character, is marked missing, yet
    // the lookup carries on with it.
    if (static_cast<unsigned char>(postCode[0]) < '!')
        out.status = kTownPostCodeMissing;
    if (!country) {
        out.status = kTownCountryNotCovered;
        return false;
    }
    std::string code(postCode, strnlen(postCode, kPostCodeCopy));
    FormatPostCode(country, code);
    const bool hasName = townName && *townName;
    std::string normalised;
    if (hasName) {
        normalised = townName;
        NormalizeTownName(country, normalised);
    }

    // By post code.
    const CMapLayer* codeLayer = FindLayer(m_postCodeLayer);
    const CLayerFile* codeFile = codeLayer ? codeLayer->FindFile(country) : nullptr;
    // Blocks are searched in turn, and the first block holding the code decides. The one exception
    // is a failed parent fallback, which moves on to the next block; once all blocks are passed,
    // the search goes on by name.
    for (int b = 0; codeFile && b < codeFile->GetBlockCount(); ++b) {
        const ColumnData* codes = TableColumn(codeFile, b, 0);
        const ColumnData* units = TableColumn(codeFile, b, 1);
        int first = -1, count = 0;
        EqualRange(codes, code.c_str(), SIZE_MAX, first, count);
        if (count == 0)
            continue;
        // A name that is not the code's town's but names one town of the
        // same département (a secondary code missing from the table) gives
        // that town.
        auto takeSingle = [&](int32_t id) {
            std::string name;
            if (hasName && GetTownName(country, id, name) && CompareCollated(name.c_str(), normalised.c_str()) != 0)
                if (const int32_t named = TownNamedInDepartement(country, normalised, id); named != -1)
                    id = named;
            out.candidates.push_back(id);
            if (options.wantName)
                out.nameWritten = GetTownName(country, id, out.name);
            return true;
        };
        if (count == 1)
            return takeSingle(UnitOfRow(units, first));
        if (hasName) {
            std::string name;
            for (int row = first; row < first + count; ++row) {
                int32_t id = UnitOfRow(units, row);
                // The first row whose unit's name collates equal to the typed name wins, and is
                // then narrowed to a district.
                if (GetTownName(country, id, name) && CompareCollated(name.c_str(), normalised.c_str()) == 0) {
                    // "75016 PARIS": the one district of the town under this code.
                    id = DistrictOfTownInRows(country, id, units, first, count);
                    out.candidates.push_back(id);
                    out.matchedByCodeAndName = true;
                    if (IsFrance(country) && options.wantDepartement) {
                        out.departementSet = true;
                        out.departement = code.substr(0, 2);
                    }
                    return true;
                }
            }
        }
        // Rows of one town and of units inside it: that town, as if alone.
        if (const int32_t town = OneTownOfRows(country, units, first, count); town != -1)
            return takeSingle(town);
        // The name of none of the code's towns, but of one town of their
        // département: that town.
        if (hasName)
            if (const int32_t named = TownNamedInDepartement(country, normalised, UnitOfRow(units, first));
                named != -1) {
                out.candidates.push_back(named);
                if (options.wantName)
                    out.nameWritten = GetTownName(country, named, out.name);
                return true;
            }
        // Status becomes not found and, when the name is wanted, the name is reported written but
        // empty.
        out.status = kTownNotFound;
        if (options.wantName) {
            out.name.clear();
            out.nameWritten = true;
        }
        // With a name and parentFallback, the parent of the first row's unit becomes the only
        // candidate and true is returned while status stays kTownNotFound; if that parent cannot
        // be read, the next block is tried.
        if (hasName && options.parentFallback) {
            uint8_t level = 0;
            int32_t parentRow = -1, parentId = -1, parentParent = -1;
            if (GetTownLevel(country, UnitOfRow(units, first), level, parentRow) &&
                GetTownAt(country, parentRow, parentId, level, parentParent)) {
                out.candidates.push_back(parentId);
                return true;
            }
            continue;
        }
        for (int row = first; row < first + count; ++row)
            out.candidates.push_back(UnitOfRow(units, row));
        return false;
    }

    // By name.
    if (options.wantDepartement) {
        out.departementSet = true;
        out.departement.clear();
    }
    const CMapLayer* nameLayer = FindLayer(m_townNameLayer);
    int nameRow = -1, nameCount = 0;
    EqualRange(TableColumn(nameLayer ? nameLayer->FindFile(country) : nullptr, 0, 0), normalised.c_str(), SIZE_MAX,
               nameRow, nameCount);
    // Tables are fetched only when the name has rows, so an unknown name ends here.
    const CountryTables* tables = nameCount > 0 ? Tables(country) : nullptr;
    if (!tables) {
        out.status = kTownNotFound;
        return false;
    }
    auto [row, end] = tables->RowsOfName(nameRow);
    if (row == end) {
        out.status = kTownNotFound;
        return false;
    }
    std::vector<int32_t> work;
    // Rows nested in the previous row are not homonyms. For rows A, A1 inside A, and B, homonyms
    // is 2 and work is A, B, or A, A1, B when detailed. For A and A1 alone, A1 is returned when
    // detailed and A otherwise.
    int32_t chosen = *row, last = *row;
    int homonyms = 1;
    work.push_back(tables->IdAt(*row));
    for (++row; row != end; ++row) {
        if (tables->parentRow[static_cast<size_t>(*row)] == last) {
            last = *row;
            if (!detailed)
                continue;
            chosen = *row;
        } else {
            ++homonyms;
        }
        work.push_back(tables->IdAt(*row));
    }
    if (homonyms == 1) {
        out.candidates.push_back(tables->IdAt(chosen));
        return true;
    }

    // Several homonyms: the one of the post code's département.
    if (IsFrance(country) && code.compare(0, 2, "00") != 0) {
        int first = -1, count = 0;
        const ColumnData* codes = TableColumn(codeFile, 0, 0);
        const ColumnData* units = TableColumn(codeFile, 0, 1);
        EqualRange(codes, code.c_str(), 2, first, count);
        std::vector<int32_t> inDepartement;
        for (int r = first; count > 0 && r < first + count; ++r)
            inDepartement.push_back(UnitOfRow(units, r));
        std::sort(inDepartement.begin(), inDepartement.end());
        const size_t examined = std::min(work.size(), static_cast<size_t>(homonyms));
        for (size_t i = 0; i < examined; ++i)
            if (std::binary_search(inDepartement.begin(), inDepartement.end(), work[i])) {
                out.candidates.push_back(work[i]);
                out.departementSet = true;
                out.departement = code.substr(0, 2);
                return true;
            }
    }
    out.candidates.insert(out.candidates.end(), work.begin(), work.end());
    out.status = kTownSeveral;
    return false;
}
