// The administrative hierarchy: units, their levels, parents, names, post
// codes and areas.
#include "sources/geocoder/Geocoder.h"

#include <cstring>

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/MapShape.h"
#include "sources/geocoder/CountryTables.h"

namespace {

const CLayerFile* FileOf(const CMapLayer* layer, CMapCountry* country)
{
    // A null layer or country gives no file, which FindUnitRow and the block loops below treat as
    // no rows.
    return layer && country ? layer->FindFile(country) : nullptr;
}

// The first block of the file whose column 0 holds the id, and its row.
bool FindUnitRow(const CLayerFile* file, int32_t id, int& block, int& row)
{
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        // Blocks are tried in order and the first that holds the id wins; row is overwritten on
        // each try, so it means something only when true is returned.
        row = FindSortedId(TableColumn(file, b, 0), id);
        if (row >= 0) {
            block = b;
            return true;
        }
    }
    return false;
}

// Walks the area objects of a unit in the first area layer that holds it.
template <class F>
bool ForEachAreaShape(CGeocoder& geocoder, const int (&areaLayers)[6], CMapCountry* country, int32_t unitId,
                      F take)
{
    if (!country || unitId == -1)
        return false;
    // Slots are tried in order; a slot of 0 names no layer and is skipped.
    for (int slot = 0; slot < 6; ++slot) {
        const CLayerFile* file = areaLayers[slot] ? FileOf(geocoder.FindLayer(areaLayers[slot]), country) : nullptr;
        int block = 0, row = 0;
        if (!FindUnitRow(file, unitId, block, row))
            continue;
        const ColumnData* ids = TableColumn(file, block, 0);
        const ColumnData* areas = TableColumn(file, block, 1);
        // The found row may be any row of the id's run of adjacent rows; stepping back while the
        // previous row carries the same id reaches its first row.
        while (row > 0) { // the run of rows of the id starts here
            int32_t id = 0;
            if (!ColumnInt32(ids, row - 1, id) || id != unitId)
                break;
            --row;
        }
        bool taken = false;
        for (int32_t id = 0; ColumnInt32(ids, row, id) && id == unitId; ++row) {
            const MapShapeSet* set = areas ? areas->ShapeSet(row) : nullptr;
            if (!set || set->Count() == 0)
                continue;
            // A set whose first shape is missing ends the walk with false, even when earlier sets
            // were taken.
            if (!set->Shape(0))
                return false;
            taken |= take(*set);
        }
        // Only the first layer that holds the unit is used: if none of its sets is taken the
        // result is false, and later slots are not tried.
        return taken;
    }
    return false;
}

// The shape of a set whose extent has the largest perimeter (the earlier on ties).
const MapShape* LargestShape(const MapShapeSet& set, CGeoBox& extent)
{
    const MapShape* best = nullptr;
    for (int i = 0; i < set.Count(); ++i) {
        CGeoBox box;
        const MapShape* shape = set.Shape(i);
        // extent is read only once best is set, so its value on entry never matters; it ends as
        // the chosen shape's box.
        if (shape && shape->GetExtent(box) && (!best || box.Perimeter() > extent.Perimeter())) {
            best = shape;
            extent = box;
        }
    }
    return best;
}

} // namespace

bool CGeocoder::GetTownLevel(CMapCountry* country, int32_t unitId, uint8_t& level, int32_t& parentRow)
{
    if (!country || unitId == -1)
        return false;
    const CLayerFile* file = FileOf(FindLayer(m_townLayer), country);
    int block = 0, row = 0;
    if (!FindUnitRow(file, unitId, block, row))
        return false;
    int64_t v = 0;
    // Column 1 holds the parent's row, not its id, which GetTownAt reads; column 2 holds the
    // level, kept as its low byte.
    if (!ColumnInt32(TableColumn(file, block, 1), row, parentRow) ||
        !TableColumn(file, block, 2) || !TableColumn(file, block, 2)->IntegerAt(row, v))
        return false;
    level = static_cast<uint8_t>(v);
    return true;
}

bool CGeocoder::GetTownAt(CMapCountry* country, int32_t row, int32_t& unitId, uint8_t& level, int32_t& parentRow)
{
    if (!country)
        return false;
    const CLayerFile* file = FileOf(FindLayer(m_townLayer), country);
    // Reads block 0 only, so a parent row indexes the first block of the unit table.
    const ColumnData* ids = TableColumn(file, 0, 0);
    if (!ids || row < 0 || row >= ids->Count())
        return false;
    int64_t v = 0;
    if (!ColumnInt32(ids, row, unitId) || !ColumnInt32(TableColumn(file, 0, 1), row, parentRow) ||
        !TableColumn(file, 0, 2) || !TableColumn(file, 0, 2)->IntegerAt(row, v))
        return false;
    level = static_cast<uint8_t>(v);
    return true;
}

bool CGeocoder::GetTownNameIndex(CMapCountry* country, int32_t unitId, int32_t& nameIndex)
{
    // Set first so that a failed lookup leaves -1.
    nameIndex = -1;
    if (!country || unitId == -1)
        return false;
    const CLayerFile* file = FileOf(FindLayer(m_townLayer), country);
    int block = 0, row = 0;
    int64_t v = 0;
    if (!FindUnitRow(file, unitId, block, row) || !ColumnUnsigned(TableColumn(file, block, 3), row, v))
        return false;
    nameIndex = static_cast<int32_t>(v);
    return true;
}

bool CGeocoder::GetTownName(CMapCountry* country, int32_t unitId, std::string& name)
{
    int32_t index = -1;
    if (!GetTownNameIndex(country, unitId, index))
        return false;
    const std::string_view text = ColumnText(TableColumn(FileOf(FindLayer(m_townNameLayer), country), 0, 0), index);
    // An empty name counts as missing, and name is left as it was.
    if (text.empty())
        return false;
    name.assign(text);
    return true;
}

bool CGeocoder::GetUniquePostCode(CMapCountry* country, int32_t unitId, std::string& postCode)
{
    if (!country || unitId == -1)
        return false;
    // The rows of every block of the post-code table, counted once per country.
    CountryTables* tables = Tables(country);
    const CountryTables::UnitCodes* codes =
        tables ? tables->CodesOfUnit(FileOf(FindLayer(m_postCodeLayer), country), unitId) : nullptr;
    if (!codes)
        return false;
    // The first code is written whenever the unit has any; the result is true only for exactly one
    // row, so a caller may use postCode even on false.
    postCode = codes->first;
    return codes->rows == 1;
}

bool CGeocoder::GetTownPosition(CMapCountry* country, int32_t unitId, float& x, float& y)
{
    float bestPerimeter = -1;
    // Each set gives its largest shape; the lambda answers true only when that shape beats every
    // set before it and has an anchor, so the last true leaves the anchor of the largest. Example:
    // set perimeters 10, 8, 12 answer true, false, true and keep the anchor from 12.
    return ForEachAreaShape(*this, m_areaLayers, country, unitId, [&](const MapShapeSet& set) {
        CGeoBox extent;
        const MapShape* shape = LargestShape(set, extent);
        if (!shape || extent.Perimeter() <= bestPerimeter)
            return false;
        float ax = 0, ay = 0;
        if (!shape->GetAnchor(ax, ay))
            return false;
        bestPerimeter = extent.Perimeter();
        x = ax;
        y = ay;
        return true;
    });
}

bool CGeocoder::GetTownExtent(CMapCountry* country, int32_t unitId, CGeoBox& box)
{
    float bestPerimeter = -1;
    // As in GetTownPosition, the box of the largest shape over all sets of the unit is kept.
    return ForEachAreaShape(*this, m_areaLayers, country, unitId, [&](const MapShapeSet& set) {
        CGeoBox extent;
        if (!LargestShape(set, extent) || extent.Perimeter() <= bestPerimeter)
            return false;
        bestPerimeter = extent.Perimeter();
        box = extent;
        return true;
    });
}

int CGeocoder::GetTownExtents(CMapCountry* country, int32_t unitId, std::vector<CGeoBox>& boxes)
{
    const size_t before = boxes.size();
    // The walk's result is ignored: the count appended is the answer, and boxes pushed before a
    // set with a missing first shape stay.
    ForEachAreaShape(*this, m_areaLayers, country, unitId, [&](const MapShapeSet& set) {
        bool taken = false;
        for (int i = 0; i < set.Count(); ++i) {
            CGeoBox box;
            if (set.Shape(i) && set.Shape(i)->GetExtent(box)) {
                boxes.push_back(box);
                taken = true;
            }
        }
        return taken;
    });
    return static_cast<int>(boxes.size() - before);
}

bool CGeocoder::GetBoundaryAnchorInBox(CMapCountry* country, int32_t row, const CGeoBox& box, float& x, float& y)
{
    const CLayerFile* file = FileOf(FindLayer(m_townBoundaryLayer), country);
    // The row is looked up in each block until one has a set there; that block alone decides, and
    // no later block is tried after it.
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const ColumnData* objects = TableColumn(file, b, 0);
        const MapShapeSet* set = objects ? objects->ShapeSet(row) : nullptr;
        if (!set)
            continue;
        float ax = 0, ay = 0;
        if (set->Count() == 0 || !set->Shape(0) || !set->Shape(0)->GetAnchor(ax, ay))
            return false;
        // An anchor outside the box gives false and leaves x and y untouched.
        if (!box.Contains(ax, ay))
            return false;
        x = ax;
        y = ay;
        return true;
    }
    return false;
}

bool CGeocoder::IsTownInCountry(CMapCountry* country, int32_t unitId, const char* countryText)
{
    if (!countryText || !country || unitId == -1)
        return false;
    uint8_t level = 0;
    int32_t parentRow = -1, id = unitId;
    if (!GetTownLevel(country, unitId, level, parentRow))
        return false;
    // A parent cycle in damaged data ends the walk.
    for (int steps = 0; level > 1; ++steps) {
        if (steps > 64 || !GetTownAt(country, parentRow, id, level, parentRow))
            return false;
    }
    std::string name;
    // A walk that stops below level 1, or a country without aliases, cannot match.
    if (level != 1 || country->GetAliasCount() == 0 || !GetTownName(country, id, name))
        return false;
    // Matches when countryText contains the unit's name, compared folded.
    if (FindTextFolded(countryText, name.c_str()))
        return true;
    // The country written as another of its aliases ("FR" for the unit
    // "France" of a country whose aliases are "FRANCE" and "FR").
    bool unitIsCountry = false, textNamesCountry = false;
    for (int i = 0; i < country->GetAliasCount(); ++i) {
        const char* alias = country->GetAlias(i);
        // Comparing name.size() + 1 characters and the lengths makes the alias equal to the whole
        // name, not merely begin with it.
        unitIsCountry |= CompareFoldedChars(alias, name.c_str(), static_cast<int>(name.size() + 1)) == 0 &&
                         std::strlen(alias) == name.size();
        textNamesCountry |= FindTextFolded(countryText, alias) != nullptr;
    }
    return unitIsCountry && textNamesCountry;
}

bool CGeocoder::HasTownOutlines()
{
    PointerListNode* cursor = nullptr;
    // The countries list is walked until its cursor comes back null.
    for (void* item = m_countries.GetFirst(cursor); cursor; item = m_countries.GetNext(cursor)) {
        const CLayerFile* file = FileOf(FindLayer(m_areaLayers[kLevelTown]), static_cast<CMapCountry*>(item));
        // True for the first country with a non-empty area column in any block of its town-level
        // area layer.
        for (int b = 0; file && b < file->GetBlockCount(); ++b)
            if (const ColumnData* areas = TableColumn(file, b, 1); areas && areas->Count() > 0)
                return true;
    }
    return false;
}

bool CGeocoder::FindTownAt(float x, float y, CMapCountry*& country, int32_t& unitId)
{
    PointerListNode* cursor = nullptr;
    for (void* item = m_countries.GetFirst(cursor); cursor; item = m_countries.GetNext(cursor)) {
        auto* candidate = static_cast<CMapCountry*>(item);
        const CLayerFile* file = FileOf(FindLayer(m_areaLayers[kLevelTown]), candidate);
        for (int b = 0; file && b < file->GetBlockCount(); ++b) {
            const ColumnData* ids = TableColumn(file, b, 0);
            const ColumnData* areas = TableColumn(file, b, 1);
            for (int row = 0; areas && row < areas->Count(); ++row) {
                const MapShapeSet* set = areas->ShapeSet(row);
                int32_t id = -1;
                // Countries, blocks and rows are tried in order, and the first set holding the
                // point wins, so overlapping towns give the earlier one. A row whose id cannot be
                // read is passed over.
                if (set && set->Contains(x, y) && ColumnInt32(ids, row, id)) {
                    country = candidate;
                    unitId = id;
                    return true;
                }
            }
        }
    }
    // country and unitId are written only on success.
    return false;
}
