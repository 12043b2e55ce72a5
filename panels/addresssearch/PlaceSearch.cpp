/*
 * Serves the address-search place list straight from the geocoder's tables for the chosen country.
 * The table for level L is kFirstLevelTable + L: in it, column 0 gives each row's unit id and
 * column 2 an index into the town-names table, and a cell walks up the unit's parent chain to name
 * a unit higher up. FilterByName first bisects the names table and then the rows, then corrects
 * the position with a collated comparison. Centring uses the unit's own position, else its single
 * boundary anchor, else the nearest unit above it that has a point. Until SetCountry is given a
 * country, every query yields empty text, zero rows, -1 or false.
 */
#include "panels/addresssearch/PlaceSearch.h"

#include <algorithm>
#include <cstring>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/TableColumns.h"
#include "sources/geocoder/Geocoder.h"
#include "sources/geocoder/GeocoderText.h"

namespace {

// At most 50 characters are compared when bisecting the names table.
constexpr int kNameCompareLength = 50;

// The folded letters of a typed text, a ligature counting two: how far a
// name must match it to begin with it.
size_t LetterCount(const std::string& text)
{
    size_t letters = 0;
    for (char c : text) {
        char first = 0;
        // n is how many ASCII letters the character folds to, so a ligature adds 2: typed "Œu"
        // counts 3. A character that folds to nothing ends the count.
        const int n = FoldCharToAscii(c, &first, nullptr);
        if (first == 0)
            break;
        letters += static_cast<size_t>(n);
    }
    return letters;
}
// Column of a level table that holds each row's index into the town-names table, as NameOfRow
// reads it.
constexpr int kNameIndexColumn = 2;
// The level value the geocoder gives a région. Per UnitOfLevel, 3 is a département, so higher
// numbers mean finer units.
constexpr uint8_t kRegionLevel = 2;

// Bisection as the table searches do: the first of the equal elements, or on
// a miss the last element probed, kept within 0 and count - 1.
template <class Compare>
int LowerBoundOrLastProbed(int count, Compare compare)
{
    // compare(i) returns the sign of the key against element i. Example with count 5 and a key
    // above all elements: the probes are 2, 3, 4, so the result is 4. With equal elements at 1..3,
    // the probe at 2 hits and the walk back returns 1.
    int lo = 0, hi = count, last = 0, hit = -1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        last = mid;
        const int r = compare(mid);
        if (r < 0) {
            hi = mid;
        } else if (r > 0) {
            lo = mid + 1;
        } else {
            hit = mid;
            break;
        }
    }
    if (hit < 0)
        return count > 0 ? std::min(std::max(last, 0), count - 1) : 0;
    while (hit > 0 && compare(hit - 1) == 0)
        --hit;
    return hit;
}

// The 64-bit difference is reduced to its sign rather than cast to int, so large gaps do not wrap.
int Sign(int64_t v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Title i names the unit i levels above the row's unit, matching CellText's Ancestor(unitId,
// column).
const PlaceColumn kRegionColumns[] = {{"R\xE9gion", 150}, {"Pays", 150}};
const PlaceColumn kDepartementColumns[] = {{"D\xE9partement", 150}, {"R\xE9gion", 100}, {"Pays", 150}};
const PlaceColumn kCommuneColumns[] = {
    {"Commune", 150}, {"D\xE9partement", 100}, {"R\xE9gion", 100}, {"Pays", 150}};
const PlaceColumn kAgglomerationColumns[] = {
    {"Agglom\xE9ration", 150}, {"Commune", 100}, {"D\xE9partement", 100}, {"R\xE9gion", 100}, {"Pays", 150}};

} // namespace

// Aliases "A" and "B" give "A - B". A null alias still gets its separator, and the result is cut
// to kEntryMax bytes.
std::string CPlaceSearch::EntryText(const CMapCountry& country)
{
    std::string text;
    for (int i = 0; i < country.GetAliasCount(); ++i) {
        if (i > 0)
            text += " - ";
        const char* alias = country.GetAlias(i);
        text += alias ? alias : "";
    }
    if (text.size() > static_cast<size_t>(kEntryMax))
        text.resize(kEntryMax);
    return text;
}

std::vector<std::string> CPlaceSearch::BaseEntries() const
{
    std::vector<std::string> entries;
    PointerListNode* cursor = nullptr;
    // The loop runs while the cursor is non-null, so a null item is skipped without ending the
    // walk.
    for (void* item = m_geocoder.GetCountries().GetFirst(cursor); cursor; item = m_geocoder.GetCountries().GetNext(cursor))
        if (item)
            entries.push_back(EntryText(*static_cast<const CMapCountry*>(item)));
    return entries;
}

CMapCountry* CPlaceSearch::FindDatabase(const std::string& text) const
{
    PointerListNode* cursor = nullptr;
    for (void* item = m_geocoder.GetCountries().GetFirst(cursor); cursor; item = m_geocoder.GetCountries().GetNext(cursor)) {
        auto* country = static_cast<CMapCountry*>(item);
        // It compares against the same truncated text BaseEntries produced, so a picked list entry
        // finds its country.
        if (country && EntryText(*country) == text)
            return country;
    }
    return nullptr;
}

std::vector<PlaceColumn> CPlaceSearch::Columns() const
{
    switch (m_level) {
    case 0: return {std::begin(kRegionColumns), std::end(kRegionColumns)};
    case 1: return {std::begin(kDepartementColumns), std::end(kDepartementColumns)};
    case 2: return {std::begin(kCommuneColumns), std::end(kCommuneColumns)};
    case 3: return {std::begin(kAgglomerationColumns), std::end(kAgglomerationColumns)};
    default: return {};
    }
}

const ColumnData* CPlaceSearch::TableColumnOf(int layerId, int column) const
{
    if (!m_country)
        return nullptr;
    const CMapLayer* layer = m_geocoder.FindLayer(layerId);
    return layer ? TableColumn(layer->FindFile(m_country), 0, column) : nullptr;
}

const ColumnData* CPlaceSearch::LevelColumn(int column) const
{
    // Level 0 (région) reads table 12, and level 3 (agglomération) reads table 15.
    return LevelInRange() ? TableColumnOf(kFirstLevelTable + m_level, column) : nullptr;
}

int CPlaceSearch::RowCount() const
{
    const ColumnData* ids = LevelColumn(0);
    return ids ? ids->Count() : 0;
}

bool CPlaceSearch::UnitAt(int row, int32_t& unitId) const
{
    const ColumnData* ids = LevelColumn(0);
    return ids && row >= 0 && row < ids->Count() && ColumnInt32(ids, row, unitId);
}

// Each step reads the unit's parent row, then the unit id stored at that row. Any failed read or
// negative parent row gives -1, and 0 levels returns unitId unchanged.
int32_t CPlaceSearch::Ancestor(int32_t unitId, int levels) const
{
    for (int k = 0; k < levels && unitId != -1; ++k) {
        uint8_t level = 0;
        int32_t parentRow = -1, parentId = -1;
        if (!m_geocoder.GetTownLevel(m_country, unitId, level, parentRow) || parentRow < 0 ||
            !m_geocoder.GetTownAt(m_country, parentRow, parentId, level, parentRow))
            return -1;
        unitId = parentId;
    }
    return unitId;
}

std::string CPlaceSearch::CellText(int row, int column) const
{
    int32_t unitId = -1;
    if (column < 0 || !UnitAt(row, unitId))
        return {};
    // Column 0 is the unit itself. At commune level, column 2 is its région.
    unitId = Ancestor(unitId, column);
    std::string name;
    if (unitId == -1 || !m_geocoder.GetTownName(m_country, unitId, name))
        return {};
    return name;
}

std::string CPlaceSearch::NameOfRow(const ColumnData* nameIndexes, const ColumnData* names, int row) const
{
    int64_t index = 0;
    if (!ColumnUnsigned(nameIndexes, row, index))
        return {};
    return std::string(ColumnText(names, index));
}

// The names table is sorted by folded text, so the first bisection finds where typed would sit
// among all names. The second finds the row holding that name index. Because the rows follow
// collated order, the walks below then fix the position.
int CPlaceSearch::FilterByName(const std::string& typed) const
{
    const int rows = RowCount();
    const ColumnData* nameIndexes = LevelColumn(kNameIndexColumn);
    const ColumnData* names = TableColumnOf(geolayer::kTownNames, 0);
    // -1 when there are no rows or a table is missing. This also guarantees a non-empty names
    // table for the first bisection.
    if (rows <= 0 || !nameIndexes || !names || names->Count() <= 0)
        return -1;
    const char* key = typed.c_str();
    const int nameIndex = LowerBoundOrLastProbed(names->Count(), [&](int i) {
        const std::string name(ColumnText(names, i));
        return CompareTextFolded(key, name.c_str(), kNameCompareLength);
    });
    // It is bounded by both lengths in case the index column is shorter than the id column. A row
    // that cannot be read compares as the key being below it.
    int row = LowerBoundOrLastProbed(std::min(rows, nameIndexes->Count()), [&](int i) {
        int64_t v = 0;
        return ColumnUnsigned(nameIndexes, i, v) ? Sign(nameIndex - v) : -1;
    });
    // The rows lie in the map's collation order, where a ligature is its two
    // letters ("Œuilly" among the names in "OE").
    const size_t letters = LetterCount(typed);
    const auto compareRow = [&](int r) {
        return CompareCollatedLetters(key, NameOfRow(nameIndexes, names, r).c_str(), letters);
    };
    bool matched = false;
    // It walks back past every row that does not sort before the key. Example: "Nan" against rows
    // Nancy, Nantes, Nice starting at Nice: Nantes matches, Nancy matches, and row 0 is returned.
    while (row > 0) {
        const int c = compareRow(row - 1);
        if (c > 0)
            break;
        matched = matched || c == 0;
        --row;
    }
    // This also covers a start at row 0, or a walk that never moved.
    if (matched || compareRow(row) == 0)
        return row;
    // With no match, it moves forward past rows that sort before the key, stopping on the first
    // match or on the last row before it.
    while (row + 1 < rows) {
        const int c = compareRow(row + 1);
        if (c < 0)
            break;
        ++row;
        if (c == 0)
            break;
    }
    return row;
}

// The boundaries table, column 1, is sorted by name index. Only anchors of the unit's name that
// lie inside its parent's extent count, and exactly one must qualify. With two or more, x and y
// hold the last one but the result is false.
bool CPlaceSearch::BoundaryPoint(int32_t unitId, float& x, float& y) const
{
    int32_t nameIndex = -1;
    const int32_t parent = Ancestor(unitId, 1);
    CGeoBox extent;
    extent.Clear();
    if (!m_geocoder.GetTownNameIndex(m_country, unitId, nameIndex) || parent == -1 ||
        !m_geocoder.GetTownExtent(m_country, parent, extent))
        return false;
    const ColumnData* boundaryNames = TableColumnOf(geolayer::kTownBoundaries, 1);
    if (!boundaryNames)
        return false;
    const int count = boundaryNames->Count();
    // On a miss, the probed row has a different name index, so the loop below stops at once.
    int first = LowerBoundOrLastProbed(count, [&](int i) {
        int64_t v = 0;
        return ColumnUnsigned(boundaryNames, i, v) ? Sign(nameIndex - v) : -1;
    });
    int passed = 0;
    for (int row = first; row < count; ++row) {
        int64_t v = 0;
        if (!ColumnUnsigned(boundaryNames, row, v) || v != nameIndex)
            break;
        float bx = 0, by = 0;
        if (m_geocoder.GetBoundaryAnchorInBox(m_country, row, extent, bx, by)) {
            x = bx;
            y = by;
            ++passed;
        }
    }
    return passed == 1;
}

bool CPlaceSearch::PlacePoint(int row, float& x, float& y) const
{
    int32_t unitId = -1;
    return m_country && UnitAt(row, unitId) && UnitPoint(unitId, x, y);
}

bool CPlaceSearch::UnitPoint(int32_t unitId, float& x, float& y) const
{
    if (m_geocoder.GetTownPosition(m_country, unitId, x, y))
        return true;
    uint8_t level = 0;
    int32_t parentRow = -1;
    // A région never falls back to boundary matching.
    if (!m_geocoder.GetTownLevel(m_country, unitId, level, parentRow) || level == kRegionLevel)
        return false;
    return BoundaryPoint(unitId, x, y);
}

PlaceCentring CPlaceSearch::CentringOf(int row) const
{
    PlaceCentring c;
    int32_t unitId = -1;
    // With no country or a bad row, moves stays false and the note stays empty.
    if (!m_country || !UnitAt(row, unitId))
        return c; // nothing to centre on, nothing to say
    if (UnitPoint(unitId, c.x, c.y)) {
        c.moves = true;
        return c;
    }
    std::string name;
    m_geocoder.GetTownName(m_country, unitId, name);
    const std::string quoted = "\xAB " + name + " \xBB";
    // A place with no point of its own (a commune déléguée, a post office's
    // name) lies inside the units above it: the nearest one with a point.
    for (int32_t above = Ancestor(unitId, 1); above != -1; above = Ancestor(above, 1)) {
        uint8_t level = 0;
        int32_t parentRow = -1;
        std::string aboveName;
        if (!m_geocoder.GetTownLevel(m_country, above, level, parentRow) || level < kRegionLevel ||
            !UnitPoint(above, c.x, c.y))
            continue;
        m_geocoder.GetTownName(m_country, above, aboveName);
        c.moves = true;
        // The level comes from the ancestor that supplied the point, so the note names that unit's
        // kind.
        c.note = quoted + " n'a pas de position propre : la carte est centr\xE9" "e sur " + UnitOfLevel(level) +
                 ", " + aboveName + ".";
        return c;
    }
    c.note = quoted + " n'a pas de position connue : la carte reste o\xF9 elle est.";
    return c;
}

// Level 2 gives région, 3 gives département, and any other value gives commune.
const char* CPlaceSearch::UnitOfLevel(uint8_t level)
{
    switch (level) {
    case kRegionLevel: return "sa r\xE9gion";
    case kRegionLevel + 1: return "son d\xE9partement";
    default: return "sa commune";
    }
}
