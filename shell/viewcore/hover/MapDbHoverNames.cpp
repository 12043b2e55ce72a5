/*
 * Reads the hover bubble's street, town and post-code names from the map database. Street words
 * come from layers the engine already holds, looked up on each call. Town, town-name and post-code
 * layers are owned here: each is created on first request, opened at most once per (layer,
 * country) pair, and has its cells loaded whole when that open succeeds. A town name is found by
 * locating the unit id in the town table, reading that row's name index, then taking that entry's
 * text from the name layer.
 */
#include "shell/viewcore/hover/MapDbHoverNames.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/mapdb/TableColumns.h"
#include "sources/geocoder/Geocoder.h"

namespace {

constexpr int kTownLayer = 9;
constexpr int kTownNameLayer = 10;
constexpr int kPostCodeLayer = 16;
constexpr int kStreetNameLayer = 301;
constexpr int kStreetTypeLayer = 304;

} // namespace

CMapDbHoverNames::CMapDbHoverNames(const CMapEngine& engine) : m_engine(engine) {}

CMapDbHoverNames::~CMapDbHoverNames() = default;

const ColumnData* CMapDbHoverNames::Column(const CMapLayer* layer, CMapCountry* country,
                                           int block, int column) const
{
    // A null layer is passed on as a null file, so a missing layer never has to be checked by the
    // callers.
    return TableColumn(layer ? layer->FindFile(country) : nullptr, block, column);
}

CMapLayer* CMapDbHoverNames::OwnLayer(int id, CMapCountry* country)
{
    // The layer object is kept for the life of this object and reused across countries.
    auto& layer = m_layers[id];
    if (!layer)
        layer = std::make_unique<CMapLayer>(id);
    // Recording the pair before opening means a country whose table fails to open is not retried
    // on every hover; cells are loaded only after a successful open, and a null country gets the
    // layer unopened.
    if (country && m_opened.insert({id, country}).second && layer->OpenForCountry(country))
        layer->FindFile(country)->LoadAllCells();
    return layer.get();
}

void CMapDbHoverNames::GetSegmentName(const RoadSegment& segment, CMapCountry* country,
                                      SegmentNames& out)
{
    SegmentNameParts parts;
    SegmentNamesFrom(segment, Column(m_engine.FindLayer(kStreetNameLayer), country, 0, 0),
                     Column(m_engine.FindLayer(kStreetTypeLayer), country, 0, 0), parts);
    out = SegmentNames{parts.typeBefore, parts.name, parts.typeAfter, parts.roadNumber, parts.exitName};
}

bool CMapDbHoverNames::GetTownName(CMapCountry* country, int32_t unitId, std::string& name)
{
    if (!country || unitId == -1)
        return false;
    const CMapLayer* towns = OwnLayer(kTownLayer, country);
    const CLayerFile* file = towns->FindFile(country);
    // Blocks are searched in order and the first block whose sorted id column holds the unit
    // decides the answer.
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const ColumnData* ids = Column(towns, country, b, 0);
        const int row = FindSortedId(ids, unitId);
        if (row < 0)
            continue;
        const ColumnData* nameIndexes = Column(towns, country, b, 3);
        int64_t index = 0;
        // A failed read of the name index ends the search with false rather than moving on to
        // later blocks.
        if (!ColumnUnsigned(nameIndexes, row, index))
            return false;
        name = ColumnText(Column(OwnLayer(kTownNameLayer, country), country, 0, 0), index);
        return !name.empty();
    }
    return false;
}

bool CMapDbHoverNames::GetUniquePostCode(CMapCountry* country, int32_t unitId,
                                         std::string& code)
{
    if (!country || unitId == -1)
        return false;
    const CMapLayer* codes = OwnLayer(kPostCodeLayer, country);
    const CLayerFile* file = codes->FindFile(country);
    int rows = 0;
    // Every row of every block is scanned, because the unit may appear in several rows.
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const ColumnData* texts = Column(codes, country, b, 0);
        const ColumnData* units = Column(codes, country, b, 1);
        for (int row = 0; texts && units && row < units->Count(); ++row) {
            int32_t unit = 0;
            if (!units->Word32At(row, unit) || unit != unitId)
                continue;
            // Only the first matching row's text is kept; later matches are only counted.
            if (rows++ == 0) {
                code = ColumnText(texts, row);
                // Trailing spaces are cut; for an all-space code find_last_not_of gives npos, npos
                // + 1 wraps to 0, and the whole string is erased.
                code.erase(code.find_last_not_of(' ') + 1);
            }
        }
    }
    // Only a unit with exactly one post code succeeds: with matches in rows 3 and 9, rows ends at
    // 2, the result is false and code still holds row 3's text.
    return rows == 1;
}
