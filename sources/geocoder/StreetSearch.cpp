// The search of a street, with or without a house number, inside a town's
// area on the five road layers.
#include "sources/geocoder/Geocoder.h"

#include <algorithm>
#include <cstring>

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

// What the street text asks for: the type words it begins with and the
// street names it may name.
struct StreetQuery {
    std::string text;
    std::vector<int32_t> typeList; // type word indexes
    bool typeWordFound = false;
    size_t typeWordLength = 0;
    bool onlyTypeWord = false;
    std::vector<int32_t> nameList; // sorted street-name ids

    bool InNames(int32_t id) const { return std::binary_search(nameList.begin(), nameList.end(), id); }
    bool InTypes(int32_t index) const { return std::find(typeList.begin(), typeList.end(), index) != typeList.end(); }
};

void AddNamesContaining(const ColumnData* names, const std::string& part, std::vector<int32_t>& list)
{
    if (part.size() <= 3 || !names)
        return;
    for (int i = 0; i < names->Count(); ++i) {
        const std::string name(ColumnText(names, i));
        if (FindTextFolded(name.c_str(), part.c_str()))
            list.push_back(i);
    }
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
        if (!loose && word.size() > textLength)
            continue;
        q.typeWordFound = true;
        q.typeWordLength = std::max(q.typeWordLength, word.size());
    }
    q.onlyTypeWord = q.typeWordFound && q.typeWordLength == textLength;
}

void PrepareQuery(const CountryTables& tables, const ColumnData* words, bool loose, StreetQuery& q)
{
    FindTypeWords(words, loose, q);
    if (q.typeWordFound && loose)
        AddNamesContaining(tables.streetNames, TitleCased(q.text.substr(std::min(q.typeWordLength, q.text.size()))),
                           q.nameList);
    if (!q.typeWordFound || q.onlyTypeWord) {
        auto less = [&](int32_t row, const std::string& key) {
            return CompareFoldedN(std::string(ColumnText(tables.streetNames, row)).c_str(), key.c_str(),
                                  kNameCompare) < 0;
        };
        auto greater = [&](const std::string& key, int32_t row) {
            return CompareFoldedN(key.c_str(), std::string(ColumnText(tables.streetNames, row)).c_str(),
                                  kNameCompare) < 0;
        };
        auto lo = std::lower_bound(tables.streetOrder.begin(), tables.streetOrder.end(), q.text, less);
        auto hi = std::upper_bound(lo, tables.streetOrder.end(), q.text, greater);
        q.nameList.insert(q.nameList.end(), lo, hi);
        if (loose)
            AddNamesContaining(tables.streetNames, TitleCased(q.text), q.nameList);
    }
    std::sort(q.nameList.begin(), q.nameList.end());
    q.nameList.erase(std::unique(q.nameList.begin(), q.nameList.end()), q.nameList.end());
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
    const CountryTables* tables = Tables(country);
    if (!q.text.empty())
        PrepareQuery(*tables, TableColumn(typeLayer->FindFile(country), 0, 0), loose, q);

    // The town and the units inside it.
    std::vector<int32_t> descendants;
    const int townRow = FindSortedId(tables->ids, townId);
    if (townRow >= 0) {
        const uint8_t townLevel = tables->level[static_cast<size_t>(townRow)];
        std::vector<int32_t> stack{townRow};
        std::vector<bool> seen(static_cast<size_t>(tables->rowCount), false);
        while (!stack.empty()) {
            const int32_t row = stack.back();
            stack.pop_back();
            auto [child, end] = tables->ChildrenOf(row);
            for (; child != end; ++child)
                if (tables->level[static_cast<size_t>(*child)] > townLevel && !seen[static_cast<size_t>(*child)]) {
                    seen[static_cast<size_t>(*child)] = true;
                    descendants.push_back(tables->IdAt(*child));
                    stack.push_back(*child);
                }
        }
        std::sort(descendants.begin(), descendants.end());
    }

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

    CLayerFile* roadFiles[geolayer::kRoadCount] = {};
    for (int i = 0; i < geolayer::kRoadCount; ++i)
        if (const CMapLayer* layer = FindLayer(geolayer::kFirstRoad + i))
            roadFiles[i] = layer->FindFile(country);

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
    auto visit = [&](const CLayerCell& cell) {
        const ColumnData* roads = cell.RoadData();
        for (int i = 0; roads && i < roads->Count(); ++i) {
            const RoadSegment* s = roads->Road(i);
            if (!s)
                continue;
            if (s->leftUnit != townId && s->rightUnit != townId &&
                !std::binary_search(descendants.begin(), descendants.end(), s->leftUnit) &&
                !std::binary_search(descendants.begin(), descendants.end(), s->rightUnit))
                continue;
            if (!HasNamedRef(*s, tables->streetNames))
                continue;
            if (houseNumber != 0 && !RangeHolds(s->firstRangeStart, s->firstRangeEnd, houseNumber) &&
                !RangeHolds(s->secondRangeStart, s->secondRangeEnd, houseNumber))
                continue;
            SegmentNameIds ids;
            GetSegmentNameIds(*s, ids);
            const bool repeat = havePrevious && ids == previous;
            previous = ids;
            havePrevious = true;
            if (repeat)
                continue;
            bool accept = false;
            if (q.text.empty())
                accept = true;
            else if (!q.typeWordFound)
                accept = q.InNames(ids.nameId);
            else if (ids.typeBefore < 0)
                accept = q.onlyTypeWord && ids.nameId >= 0 && q.InNames(ids.nameId);
            else {
                if (q.InTypes(ids.typeBefore)) {
                    NamesWith(m_streetTypeLayer, *s, country, parts);
                    const std::string full = parts.typeBefore + parts.name + parts.typeAfter;
                    const int n = loose ? static_cast<int>(q.text.size()) + 1 : kNameCompare;
                    accept = CompareFoldedChars(full.c_str(), q.text.c_str(), n) == 0;
                }
                if (!accept && loose && !q.nameList.empty())
                    accept = q.InNames(ids.nameId);
            }
            if (accept) {
                results.emplace_back(*s);
                results.back().SetCountry(country);
            }
        }
    };

    for (const CGeoBox& box : boxes) {
        if (box.Height() > kMaxBoxHeight) {
            if (!warned && ui)
                ui->ShowMessage(kTooWide);
            warned = true;
            continue;
        }
        for (CLayerFile* file : roadFiles) {
            if (!file)
                continue;
            if (pumping)
                ui->PumpKeys(kPumpBeforeLayerMs);
            if (!ForEachRoadCell(*file, *country, box, beforeCell, visit) || stopped)
                return static_cast<int>(results.size() - before);
        }
    }
    return static_cast<int>(results.size() - before);
}
