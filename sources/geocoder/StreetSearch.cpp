// The search of a street, with or without a house number, inside a town's
// area on the five road layers.
#include "sources/geocoder/Geocoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/CountryTables.h"
#include "sources/geocoder/GeocodeUi.h"
#include "sources/geocoder/RoadCells.h"

namespace {

constexpr float kMaxBoxHeight = 0.8f;
constexpr int kNameCompare = 40;
constexpr int kPumpBeforeLayerMs = 25;
constexpr int kPumpBeforeCellMs = 5;

const char kTooWide[] =
    "Recherche trop large : seules les zones de plus faible \xE9tendue seront prises en compte.";

void TrimBoth(std::string& text)
{
    const size_t start = text.find_first_not_of(' ');
    text.erase(0, start == std::string::npos ? text.size() : start);
    text.erase(text.find_last_not_of(' ') + 1);
}

std::string TitleCased(std::string text)
{
    TrimBoth(text);
    if (text.size() > static_cast<size_t>(kNameCompare))
        text.resize(kNameCompare);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    TitleCasePlaceName(buffer.data(), kNameCompare);
    return buffer.data();
}

// What the street text asks for: the type words it begins with, the street
// names it may name, and the name ids a segment must carry to be accepted
// (when that set is bounded).
struct StreetQuery {
    std::string text;
    std::vector<int32_t> typeList; // type word indexes
    std::vector<std::string> typeWords;
    bool typeWordFound = false;
    size_t typeWordLength = 0;
    bool onlyTypeWord = false;
    std::vector<int32_t> nameList;   // sorted street-name ids
    bool indexed = false;            // candidates bound the accepted segments
    std::vector<int32_t> candidates; // sorted name ids

    bool InNames(int32_t id) const { return std::binary_search(nameList.begin(), nameList.end(), id); }
    bool InTypes(int32_t index) const { return std::find(typeList.begin(), typeList.end(), index) != typeList.end(); }
};

const char* NameAt(const ColumnData* names, int32_t row)
{
    const char* text = names ? names->PoolText(row) : nullptr;
    return text ? text : "";
}

// The street names equal to key over n folded characters: a run of the
// names in collation order.
void AddNamesEqual(const CountryTables& tables, const std::string& key, int n, std::vector<int32_t>& list)
{
    auto less = [&](int32_t row, const std::string& k) {
        return CompareFoldedN(NameAt(tables.streetNames, row), k.c_str(), n) < 0;
    };
    auto greater = [&](const std::string& k, int32_t row) {
        return CompareFoldedN(k.c_str(), NameAt(tables.streetNames, row), n) < 0;
    };
    auto lo = std::lower_bound(tables.streetOrder.begin(), tables.streetOrder.end(), key, less);
    auto hi = std::upper_bound(lo, tables.streetOrder.end(), key, greater);
    list.insert(list.end(), lo, hi);
}

void AddNamesContaining(const ColumnData* names, const std::string& part, std::vector<int32_t>& list)
{
    if (part.size() <= 3 || !names)
        return;
    for (int i = 0; i < names->Count(); ++i)
        if (FindTextFolded(NameAt(names, i), part.c_str()))
            list.push_back(i);
}

void FindTypeWords(const ColumnData* words, bool loose, StreetQuery& q)
{
    const size_t textLength = q.text.size();
    for (int i = 0; words && i < words->Count(); ++i) {
        const std::string word(ColumnText(words, i));
        const size_t common = std::min(word.size(), textLength);
        if (common == 0 || CompareFoldedChars(word.c_str(), q.text.c_str(), static_cast<int>(common)) != 0)
            continue;
        q.typeList.push_back(i);
        q.typeWords.push_back(word);
        if (!loose && word.size() > textLength)
            continue;
        q.typeWordFound = true;
        q.typeWordLength = std::max(q.typeWordLength, word.size());
    }
    q.onlyTypeWord = q.typeWordFound && q.typeWordLength == textLength;
}

void SortUnique(std::vector<int32_t>& v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The names that, after one of the type words (joined or with a blank),
// make the street text over the compared length: a segment typed before its
// name is accepted only with one of them (or one of the name list).
bool AddTypedNameCandidates(const CountryTables& tables, StreetQuery& q)
{
    for (const std::string& word : q.typeWords)
        for (const char* separator : {"", " "}) {
            const std::string prefix = word + separator;
            const int length = static_cast<int>(prefix.size());
            if (length >= kNameCompare || tables.streetOrder.empty())
                return false; // any name would do: no bound
            if (CompareFoldedChars(prefix.c_str(), q.text.c_str(), length) != 0)
                continue;
            const std::string rest = prefix.size() < q.text.size() ? q.text.substr(prefix.size()) : "";
            AddNamesEqual(tables, rest, kNameCompare - length, q.candidates);
        }
    return true;
}

void PrepareQuery(const CountryTables& tables, const ColumnData* words, bool loose, StreetQuery& q)
{
    FindTypeWords(words, loose, q);
    if (q.typeWordFound && loose)
        AddNamesContaining(tables.streetNames, TitleCased(q.text.substr(std::min(q.typeWordLength, q.text.size()))),
                           q.nameList);
    if (!q.typeWordFound || q.onlyTypeWord) {
        AddNamesEqual(tables, q.text, kNameCompare, q.nameList);
        if (loose)
            AddNamesContaining(tables.streetNames, TitleCased(q.text), q.nameList);
    }
    SortUnique(q.nameList);
    q.candidates = q.nameList;
    // A loose match of a typed name compares only the typed length: every
    // segment is examined then.
    q.indexed = !q.typeWordFound || (!loose && AddTypedNameCandidates(tables, q));
    SortUnique(q.candidates);
}

// Whether a number range (bounds in either order) holds n: a range is present
// when a bound is not 0; n has the parity of the larger bound, and equals it
// when the smaller is 0.
bool RangeHolds(uint16_t a, uint16_t b, int n)
{
    if (a == 0 && b == 0)
        return false;
    const int lo = std::min(a, b), hi = std::max(a, b);
    if ((n - hi) % 2 != 0)
        return false;
    return lo == 0 ? n == hi : (n >= lo && n <= hi);
}

// Whether a segment lies in the town: one of its sides is the town or a unit
// inside it (sorted ids).
bool InTown(const RoadSegment& s, int32_t townId, const std::vector<int32_t>& descendants)
{
    return s.leftUnit == townId || s.rightUnit == townId ||
           std::binary_search(descendants.begin(), descendants.end(), s.leftUnit) ||
           std::binary_search(descendants.begin(), descendants.end(), s.rightUnit);
}

// The rows of a cell's (name id, row) index that carry one of the names, in
// the order of the cell.
void RowsOfNames(const std::vector<std::pair<int32_t, int32_t>>& index, const std::vector<int32_t>& names,
                 std::vector<int32_t>& rows)
{
    rows.clear();
    for (int32_t id : names) {
        auto range = std::equal_range(index.begin(), index.end(), std::pair<int32_t, int32_t>{id, INT32_MIN},
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it)
            rows.push_back(it->second);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

bool HasNamedRef(const RoadSegment& s, const ColumnData* names)
{
    for (int i = 0; s.names && i < s.nameCount; ++i) {
        const std::string_view text = ColumnText(names, s.names[i].nameId);
        if (!text.empty() && static_cast<unsigned char>(text[0]) > ' ')
            return true;
    }
    return false;
}

} // namespace

int CGeocoder::FindStreet(CMapCountry* country, int32_t townId, const char* postCode,
                          std::vector<RoadSegment>& results, int houseNumber, const char* streetText, bool loose,
                          bool pump, IGeocodeUi* ui)
{
    (void)postCode; // the town decides the place; the post code is kept for the callers' symmetry
    if (!country || townId == -1)
        return 0;
    StreetQuery q;
    q.text = streetText ? streetText : "";
    q.text.erase(q.text.find_last_not_of(' ') + 1);
    const CMapLayer* typeLayer = FindLayer(m_streetTypeLayer);
    const CMapLayer* nameLayer = FindLayer(m_streetNameLayer);
    if (!typeLayer || !typeLayer->FindFile(country) || !nameLayer || !nameLayer->FindFile(country))
        return 0;
    CountryTables* tables = Tables(country);
    if (!q.text.empty())
        PrepareQuery(*tables, TableColumn(typeLayer->FindFile(country), 0, 0), loose, q);

    // The units inside the town.
    const std::vector<int32_t>& descendants = tables->DescendantsOf(townId);
    const std::vector<CGeoBox> boxes = TownSearchBoxes(country, townId);
    CLayerFile* roadFiles[geolayer::kRoadCount] = {};
    RoadFilesOf(country, roadFiles);

    const size_t before = results.size();
    const bool pumping = pump && ui;
    bool warned = false, stopped = false;
    SegmentNameIds previous;
    bool havePrevious = false;
    SegmentNameParts parts;
    auto beforeCell = [&]() {
        if (pumping)
            ui->PumpKeys(kPumpBeforeCellMs);
        stopped = pump && AbortRequested();
        return !stopped;
    };
    // Whether one name of a segment answers the query; fullName gives its
    // type words and name as one text.
    auto acceptName = [&](const SegmentNameIds& ids, const std::function<std::string()>& fullName) {
        if (!q.typeWordFound)
            return q.InNames(ids.nameId);
        if (ids.typeBefore < 0)
            return q.onlyTypeWord && ids.nameId >= 0 && q.InNames(ids.nameId);
        bool accept = false;
        if (q.InTypes(ids.typeBefore)) {
            const std::string full = fullName();
            const int n = loose ? static_cast<int>(q.text.size()) + 1 : kNameCompare;
            accept = CompareFoldedChars(full.c_str(), q.text.c_str(), n) == 0;
        }
        return accept || (loose && !q.nameList.empty() && q.InNames(ids.nameId));
    };
    std::vector<const RoadNameRef*> further;
    auto examine = [&](const RoadSegment* s) {
        if (!s)
            return;
        if (!InTown(*s, townId, descendants))
            return;
        if (!HasNamedRef(*s, tables->streetNames))
            return;
        if (houseNumber != 0 && !RangeHolds(s->firstRangeStart, s->firstRangeEnd, houseNumber) &&
            !RangeHolds(s->secondRangeStart, s->secondRangeEnd, houseNumber))
            return;
        SegmentNameIds ids;
        GetSegmentNameIds(*s, ids);
        GetFurtherNames(*s, further);
        // A segment named as the one before is decided as it was.
        const bool repeat = havePrevious && ids == previous && further.empty();
        previous = ids;
        havePrevious = further.empty();
        if (repeat)
            return;
        bool accept = q.text.empty() || acceptName(ids, [&] {
                          NamesWith(m_streetTypeLayer, *s, country, parts);
                          return parts.typeBefore + parts.name + parts.typeAfter;
                      });
        for (const RoadNameRef* ref : further) {
            if (accept)
                break;
            accept = acceptName(NameIdsOf(*ref), [&] {
                std::string before, after;
                TypeWord(m_streetTypeLayer, country, *ref, true, before);
                TypeWord(m_streetTypeLayer, country, *ref, false, after);
                return before + std::string(ColumnText(tables->streetNames, ref->nameId)) + after;
            });
        }
        if (accept) {
            results.emplace_back(*s);
            results.back().SetCountry(country);
        }
    };
    std::vector<int32_t> rows;
    int layerIndex = 0;
    auto visit = [&](const CLayerCell& cell, int block, int cellIndex) {
        const ColumnData* roads = cell.RoadData();
        if (!roads)
            return;
        if (!q.indexed) {
            for (int i = 0; i < roads->Count(); ++i)
                examine(roads->Road(i));
            return;
        }
        // Only the segments of the candidate names, in the order of the cell.
        RowsOfNames(CellNameIndex(country, layerIndex, block, cellIndex, *roads), q.candidates, rows);
        for (int32_t row : rows)
            examine(roads->Road(row));
    };

    // No candidate name: no segment can be accepted, no cell needs reading.
    const bool nothingToFind = q.indexed && q.candidates.empty();
    for (const CGeoBox& box : boxes) {
        if (box.Height() > kMaxBoxHeight) {
            if (!warned && ui)
                ui->ShowMessage(kTooWide);
            warned = true;
            continue;
        }
        if (nothingToFind)
            continue;
        for (layerIndex = 0; layerIndex < geolayer::kRoadCount; ++layerIndex) {
            CLayerFile* file = roadFiles[layerIndex];
            if (!file)
                continue;
            if (pumping)
                ui->PumpKeys(kPumpBeforeLayerMs);
            const bool whole = q.indexed
                                   ? ForEachNamedRoadCell(*file, *country, layerIndex, box, q.candidates, beforeCell, visit)
                                   : ForEachRoadCell(*file, *country, box, beforeCell, visit);
            if (!whole || stopped)
                return static_cast<int>(results.size() - before);
        }
    }
    return static_cast<int>(results.size() - before);
}

std::vector<CGeoBox> CGeocoder::TownSearchBoxes(CMapCountry* country, int32_t townId)
{
    // The boxes of the town, else of its parent, else of its grandparent.
    std::vector<CGeoBox> boxes;
    int32_t unit = townId;
    for (int up = 0; up < 3 && boxes.empty() && unit != -1; ++up) {
        if (up > 0) {
            uint8_t level = 0;
            int32_t parentRow = -1, parentParent = -1;
            if (!GetTownLevel(country, unit, level, parentRow) ||
                !GetTownAt(country, parentRow, unit, level, parentParent))
                break;
        }
        GetTownExtents(country, unit, boxes);
    }
    return boxes;
}

void CGeocoder::RoadFilesOf(CMapCountry* country, CLayerFile* (&files)[geolayer::kRoadCount])
{
    for (int i = 0; i < geolayer::kRoadCount; ++i) {
        const CMapLayer* layer = FindLayer(geolayer::kFirstRoad + i);
        files[i] = layer ? layer->FindFile(country) : nullptr;
    }
}

int CGeocoder::FindStreetSegments(CMapCountry* country, int32_t townId, const RoadSegment& street,
                                  std::vector<RoadSegment>& results)
{
    if (!country || townId == -1)
        return 0;
    SegmentNameIds ids;
    GetSegmentNameIds(street, ids);
    if (ids.nameId < 0)
        return 0;
    const std::vector<int32_t>& descendants = Tables(country)->DescendantsOf(townId);
    CLayerFile* roadFiles[geolayer::kRoadCount] = {};
    RoadFilesOf(country, roadFiles);
    const std::vector<int32_t> names{ids.nameId};
    const size_t before = results.size();
    std::vector<int32_t> rows;
    std::vector<const RoadNameRef*> further;
    // A segment is taken once, though the boxes of a town may overlap.
    std::vector<int32_t> taken;
    auto named = [&](const RoadSegment& s) {
        SegmentNameIds own;
        GetSegmentNameIds(s, own);
        if (own == ids)
            return true;
        GetFurtherNames(s, further);
        return std::any_of(further.begin(), further.end(), [&](const RoadNameRef* ref) { return NameIdsOf(*ref) == ids; });
    };
    for (const CGeoBox& box : TownSearchBoxes(country, townId)) {
        if (box.Height() > kMaxBoxHeight)
            continue;
        for (int layerIndex = 0; layerIndex < geolayer::kRoadCount; ++layerIndex) {
            if (!roadFiles[layerIndex])
                continue;
            auto visit = [&](const CLayerCell& cell, int block, int cellIndex) {
                const ColumnData* roads = cell.RoadData();
                if (!roads)
                    return;
                RowsOfNames(CellNameIndex(country, layerIndex, block, cellIndex, *roads), names, rows);
                for (int32_t row : rows) {
                    const RoadSegment* s = roads->Road(row);
                    if (!s || !InTown(*s, townId, descendants) || !named(*s) ||
                        std::find(taken.begin(), taken.end(), s->id) != taken.end())
                        continue;
                    taken.push_back(s->id);
                    results.emplace_back(*s);
                    results.back().SetCountry(country);
                }
            };
            ForEachNamedRoadCell(*roadFiles[layerIndex], *country, layerIndex, box, names, nullptr, visit);
        }
    }
    return static_cast<int>(results.size() - before);
}
