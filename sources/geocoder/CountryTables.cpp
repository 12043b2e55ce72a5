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

const ColumnData* TableColumn(const CLayerFile* file, int block, int column)
{
    const CLayerBlock* b = file ? file->GetBlock(block) : nullptr;
    const CLayerCell* cell = b && b->GetCellCount() > 0 ? b->GetCell(0) : nullptr;
    if (!cell || !cell->IsLoaded())
        return nullptr;
    const CCellColumn* c = cell->GetColumnPtr(column);
    return c ? &c->Data() : nullptr;
}

std::string_view ColumnText(const ColumnData* column, int64_t row)
{
    const char* text = column ? column->PoolText(row) : nullptr;
    if (!text)
        return {};
    if (column->ElementSize() > 1)
        return {text, strnlen(text, static_cast<size_t>(column->ElementSize()))};
    return text;
}

bool ColumnUnsigned(const ColumnData* column, int row, int64_t& out)
{
    if (!column || !column->IntegerAt(row, out))
        return false;
    if (column->MemorySize() == 2)
        out &= 0xFFFF;
    return true;
}

bool ColumnInt32(const ColumnData* column, int row, int32_t& out)
{
    return column && column->Word32At(row, out);
}

int FindSortedId(const ColumnData* ids, int32_t id)
{
    if (!ids)
        return -1;
    int lo = 0, hi = ids->Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        int32_t v = 0;
        if (!ids->Word32At(mid, v))
            return -1;
        if (v == id)
            return mid;
        if (v < id)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

namespace {

// Compressed lists: for keys 0 .. keyCount - 1, the values whose key it is,
// in the order given.
void BuildLists(const std::vector<int32_t>& keyOf, size_t keyCount, std::vector<int32_t>& start,
                std::vector<int32_t>& values)
{
    start.assign(keyCount + 1, 0);
    for (int32_t k : keyOf)
        if (k >= 0 && static_cast<size_t>(k) < keyCount)
            ++start[static_cast<size_t>(k) + 1];
    for (size_t k = 0; k < keyCount; ++k)
        start[k + 1] += start[k];
    values.assign(static_cast<size_t>(start[keyCount]), 0);
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (size_t row = 0; row < keyOf.size(); ++row) {
        const int32_t k = keyOf[row];
        if (k >= 0 && static_cast<size_t>(k) < keyCount)
            values[static_cast<size_t>(next[static_cast<size_t>(k)]++)] = static_cast<int32_t>(row);
    }
}

} // namespace

void CountryTables::Build(const CLayerFile* townFile, int nameCount, const ColumnData* streetNameColumn)
{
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
        if (ColumnInt32(parents, row, parent) && parent >= 0 && parent < rowCount)
            parentRow[static_cast<size_t>(row)] = parent;
        int64_t v = 0;
        if (levels && levels->IntegerAt(row, v))
            level[static_cast<size_t>(row)] = static_cast<uint8_t>(v);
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
    auto [it, added] = descendants.try_emplace(townId);
    if (!added)
        return it->second;
    std::vector<int32_t>& found = it->second;
    const int townRow = FindSortedId(ids, townId);
    if (townRow < 0)
        return found;
    const uint8_t townLevel = level[static_cast<size_t>(townRow)];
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
    std::sort(found.begin(), found.end());
    return found;
}
