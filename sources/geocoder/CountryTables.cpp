/*
 * Builds lookup tables for one country over the town table's columns and the street-name pool. For
 * each town row they hold the parent row, level and name index, with compressed lists of rows by
 * name and of children by parent, plus the street names ordered on folded text. Build must run
 * before the other lookups, which index its vectors. Descendant sets, loose name keys and post
 * codes per unit are built on first request and cached in maps held here, and callers get
 * references into those maps.
 */
#include "sources/geocoder/CountryTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "sources/geocoder/GeocoderText.h"

namespace {

// Compressed lists: for keys 0 .. keyCount - 1, the values whose key it is,
// in the order given.
void BuildLists(const std::vector<int32_t>& keyOf, size_t keyCount, std::vector<int32_t>& start,
                std::vector<int32_t>& values)
{
    // This is a counting sort: start[k + 1] first counts the rows of key k, then the prefix sum
    // makes start[k] the offset of key k's first value. For keyOf {1, -1, 0, 1} and keyCount 2,
    // the counts are {0, 1, 2}, the sums {0, 1, 3} and the values {2, 0, 3}.
    start.assign(keyCount + 1, 0);
    // Keys outside 0 .. keyCount - 1, such as -1 for no parent or no name, are left out of every
    // list.
    for (int32_t k : keyOf)
        if (k >= 0 && static_cast<size_t>(k) < keyCount)
            ++start[static_cast<size_t>(k) + 1];
    for (size_t k = 0; k < keyCount; ++k)
        start[k + 1] += start[k];
    values.assign(static_cast<size_t>(start[keyCount]), 0);
    // next is each key's write cursor, and filling in row order keeps each list in row order.
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (size_t row = 0; row < keyOf.size(); ++row) {
        const int32_t k = keyOf[row];
        if (k >= 0 && static_cast<size_t>(k) < keyCount)
            values[static_cast<size_t>(next[static_cast<size_t>(k)]++)] = static_cast<int32_t>(row);
    }
}

} // namespace

void CountryTables::Build(const CLayerFile* townFile, const ColumnData* townNameColumn, const ColumnData* streetNameColumn)
{
    townNames = townNameColumn;
    const int nameCount = townNameColumn ? townNameColumn->Count() : 0;
    // Columns 0 to 3 of block 0 give id, parent, level and name index, and a missing ids column
    // leaves zero rows.
    ids = TableColumn(townFile, 0, 0);
    parents = TableColumn(townFile, 0, 1);
    levels = TableColumn(townFile, 0, 2);
    nameIndexes = TableColumn(townFile, 0, 3);
    rowCount = ids ? ids->Count() : 0;
    parentRow.assign(static_cast<size_t>(rowCount), -1);
    level.assign(static_cast<size_t>(rowCount), 0);
    nameIndex.assign(static_cast<size_t>(rowCount), -1);
    int64_t maxName = -1;
    for (int row = 0; row < rowCount; ++row) {
        int32_t parent = -1;
        // A parent outside the row range stays -1, so a damaged link never indexes past the
        // vectors.
        if (ColumnInt32(parents, row, parent) && parent >= 0 && parent < rowCount)
            parentRow[static_cast<size_t>(row)] = parent;
        int64_t v = 0;
        if (levels && levels->IntegerAt(row, v))
            level[static_cast<size_t>(row)] = static_cast<uint8_t>(v);
        // Only name indexes inside the town-name pool are kept. With none kept, maxName stays -1,
        // so the by-name lists have one offset and no values.
        if (ColumnUnsigned(nameIndexes, row, v) && v >= 0 && v < nameCount) {
            nameIndex[static_cast<size_t>(row)] = static_cast<int32_t>(v);
            maxName = std::max(maxName, v);
        }
    }
    BuildLists(nameIndex, static_cast<size_t>(maxName + 1), nameStart, rowsByName);
    BuildLists(parentRow, static_cast<size_t>(rowCount), childStart, children);

    streetNames = streetNameColumn;
    streetOrder.clear();
    const int names = streetNameColumn ? streetNameColumn->Count() : 0;
    // A pool of element size 1 is addressed by offsets, not rows: no order.
    if (names > 0 && streetNameColumn->ElementSize() > 1) {
        // Each text is copied once, so the sort does not read the column on every comparison.
        // stable_sort keeps pool order among names that CompareFoldedN finds equal over 40
        // characters.
        std::vector<std::string> texts(static_cast<size_t>(names));
        for (int i = 0; i < names; ++i) {
            streetOrder.push_back(i);
            texts[static_cast<size_t>(i)] = std::string(ColumnText(streetNameColumn, i));
        }
        std::stable_sort(streetOrder.begin(), streetOrder.end(), [&](int32_t a, int32_t b) {
            return CompareFoldedN(texts[static_cast<size_t>(a)].c_str(), texts[static_cast<size_t>(b)].c_str(),
                                  40) < 0;
        });
    }
}

std::pair<const int32_t*, const int32_t*> CountryTables::RowsOfName(int64_t k) const
{
    // Outside the range, both pointers are null, which still forms an empty range for callers that
    // loop from first to second.
    if (k < 0 || static_cast<size_t>(k) + 1 >= nameStart.size())
        return {nullptr, nullptr};
    const int32_t* base = rowsByName.data();
    return {base + nameStart[static_cast<size_t>(k)], base + nameStart[static_cast<size_t>(k) + 1]};
}

std::pair<const int32_t*, const int32_t*> CountryTables::ChildrenOf(int32_t row) const
{
    if (row < 0 || static_cast<size_t>(row) + 1 >= childStart.size())
        return {nullptr, nullptr};
    const int32_t* base = children.data();
    return {base + childStart[static_cast<size_t>(row)], base + childStart[static_cast<size_t>(row) + 1]};
}

int32_t CountryTables::IdAt(int32_t row) const
{
    int32_t id = -1;
    return ColumnInt32(ids, row, id) ? id : -1;
}

const std::vector<int32_t>& CountryTables::DescendantsOf(int32_t townId)
{
    // try_emplace adds an empty list on the first request only, so later calls return the cached
    // list, including an empty one for an id that is not found.
    auto [it, added] = descendants.try_emplace(townId);
    if (!added)
        return it->second;
    std::vector<int32_t>& found = it->second;
    const int townRow = FindSortedId(ids, townId);
    if (townRow < 0)
        return found;
    const uint8_t townLevel = level[static_cast<size_t>(townRow)];
    // This is a depth-first walk down the children lists. Only children with a level number above
    // the town's are taken, and seen stops a row from being visited twice.
    std::vector<int32_t> stack{townRow};
    std::vector<bool> seen(static_cast<size_t>(rowCount), false); // a cycle in damaged data ends
    while (!stack.empty()) {
        const int32_t row = stack.back();
        stack.pop_back();
        for (auto [child, end] = ChildrenOf(row); child != end; ++child)
            if (level[static_cast<size_t>(*child)] > townLevel && !seen[static_cast<size_t>(*child)]) {
                seen[static_cast<size_t>(*child)] = true;
                found.push_back(IdAt(*child));
                stack.push_back(*child);
            }
    }
    // The stack order varies with the data, and sorting gives the cached ids one fixed order.
    std::sort(found.begin(), found.end());
    return found;
}

// Makes a key for tolerant town-name matching. A bracketed part moves to the front, so "Mans (Le)"
// becomes "Le Mans ". Each character then folds to one or two characters, blanks end words and are
// dropped, and a folded word ST or STE becomes SAINT or SAINTE.
std::string LooseTownKey(std::string_view name)
{
    // An article in brackets at the end goes first.
    std::string text(name);
    const size_t open = text.rfind('(');
    if (open != std::string::npos && text.find(')', open) != std::string::npos)
        text = text.substr(open + 1, text.find(')', open) - open - 1) + " " + text.substr(0, open);
    std::string key, word;
    auto endWord = [&]() {
        key += word == "ST" ? "SAINT" : word == "STE" ? "SAINTE" : word;
        word.clear();
    };
    for (char c : text) {
        char first = 0, second = 0;
        const int letters = FoldCharToAscii(c, &first, &second);
        // A character that folds to nothing ends the key there, and the rest of the name is
        // dropped.
        if (first == 0)
            break;
        if (first == ' ') {
            endWord();
            continue;
        }
        word += first;
        if (letters == 2)
            word += second;
    }
    endWord();
    return key;
}

// The map from key to names is built once, over every town name, on the first call. Names sharing
// a key are listed together in pool order.
const std::vector<int32_t>* CountryTables::NamesOfLooseKey(const std::string& key)
{
    if (!looseBuilt) {
        looseBuilt = true;
        for (int k = 0; townNames && k < townNames->Count(); ++k)
            looseNames[LooseTownKey(ColumnText(townNames, k))].push_back(k);
    }
    auto it = looseNames.find(key);
    return it == looseNames.end() ? nullptr : &it->second;
}

// Codes are gathered once, over every block, from the file given on the first call. rows counts
// the code rows naming the unit, and first keeps the first code met.
const CountryTables::UnitCodes* CountryTables::CodesOfUnit(const CLayerFile* postCodeFile, int32_t unitId)
{
    if (!codesBuilt) {
        codesBuilt = true;
        for (int b = 0; postCodeFile && b < postCodeFile->GetBlockCount(); ++b) {
            const ColumnData* codes = TableColumn(postCodeFile, b, 0);
            const ColumnData* units = TableColumn(postCodeFile, b, 1);
            for (int row = 0; codes && units && row < units->Count(); ++row) {
                int32_t unit = 0;
                if (!units->Word32At(row, unit))
                    continue;
                UnitCodes& entry = codesOfUnit[unit];
                if (entry.rows++ == 0) {
                    entry.first.assign(ColumnText(codes, row));
                    // This trims trailing blanks. For an all-blank code, npos + 1 wraps to 0 and
                    // the whole text is erased.
                    entry.first.erase(entry.first.find_last_not_of(' ') + 1);
                }
            }
        }
    }
    auto it = codesOfUnit.find(unitId);
    return it == codesOfUnit.end() ? nullptr : &it->second;
}
