#include "shell/viewcore/hover/MapDbHoverNames.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"

#include <cstring>

namespace {

constexpr int kTownLayer = 9;
constexpr int kTownNameLayer = 10;
constexpr int kPostCodeLayer = 16;
constexpr int kStreetNameLayer = 301;
constexpr int kStreetTypeLayer = 304;

constexpr uint16_t kTypeBefore = 1;  // the type word goes before the name
constexpr uint16_t kTypeJoined = 2;  // no blank between word and name

bool IsIgnoredName(const std::string& text)
{
    return text.empty() || static_cast<unsigned char>(text[0]) <= ' ';
}

// The name-index column is read with its own width: 2-byte columns unsigned.
bool UnsignedAt(const ColumnData& column, int row, int64_t& out)
{
    if (!column.IntegerAt(row, out))
        return false;
    if (column.MemorySize() == 2)
        out &= 0xFFFF;
    return true;
}

// Rows of a column sorted by ascending int32 ids: the row of id, -1 when absent.
int FindSortedId(const ColumnData& ids, int32_t id)
{
    int lo = 0, hi = ids.Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        int32_t v = 0;
        if (!ids.Word32At(mid, v))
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

} // namespace

std::string ColumnText(const ColumnData* column, int64_t index)
{
    const char* text = column ? column->PoolText(index) : nullptr;
    if (!text)
        return {};
    if (column->ElementSize() > 1)
        return std::string(text, strnlen(text, static_cast<size_t>(column->ElementSize())));
    return text;
}

CMapDbHoverNames::CMapDbHoverNames(const CMapEngine& engine) : m_engine(engine) {}

CMapDbHoverNames::~CMapDbHoverNames() = default;

const ColumnData* CMapDbHoverNames::Column(const CMapLayer* layer, CMapCountry* country,
                                           int block, int column) const
{
    const CLayerFile* file = layer ? layer->FindFile(country) : nullptr;
    const CLayerBlock* b = file ? file->GetBlock(block) : nullptr;
    const CLayerCell* cell = b && b->GetCellCount() > 0 ? b->GetCell(0) : nullptr;
    if (!cell || !cell->IsLoaded())
        return nullptr;
    const CCellColumn* c = cell->GetColumnPtr(column);
    return c ? &c->Data() : nullptr;
}

CMapLayer* CMapDbHoverNames::OwnLayer(int id, CMapCountry* country)
{
    auto& layer = m_layers[id];
    if (!layer)
        layer = std::make_unique<CMapLayer>(id);
    if (country && m_opened.insert({id, country}).second && layer->OpenForCountry(country))
        layer->FindFile(country)->LoadAllCells();
    return layer.get();
}

void CMapDbHoverNames::GetSegmentName(const RoadSegment& segment, CMapCountry* country,
                                      SegmentNames& out)
{
    out = SegmentNames{};
    const ColumnData* names = Column(m_engine.FindLayer(kStreetNameLayer), country, 0, 0);
    const ColumnData* types = Column(m_engine.FindLayer(kStreetTypeLayer), country, 0, 0);
    bool haveName = false, haveNumber = false, haveExit = false;
    for (int i = 0; segment.names && i < segment.nameCount; ++i) {
        const RoadNameRef& ref = segment.names[i];
        const std::string text = ColumnText(names, ref.nameId);
        if (IsIgnoredName(text))
            continue;
        const bool number = ref.IsRoadNumber(), exit = ref.IsExitName();
        if (number && !haveNumber) {
            out.roadNumber = text;
            haveNumber = true;
        }
        if (exit && !haveExit) {
            out.exitName = text;
            haveExit = true;
        }
        if (!haveName && (ref.flags >= 0xE000 || (!number && !exit))) {
            const std::string word = ColumnText(types, ref.typeIndex);
            const std::string blank = (ref.flags & kTypeJoined) || word.empty() ? "" : " ";
            if (ref.flags & kTypeBefore)
                out.typeBefore = word + blank;
            else
                out.typeAfter = blank + word;
            out.name = text;
            haveName = true;
        }
    }
    if (haveName)
        return;
    if (haveExit) {
        out.typeBefore = "Sortie ";
        out.name = out.exitName;
    } else if (haveNumber) {
        out.name = out.roadNumber;
    }
}

bool CMapDbHoverNames::GetTownName(CMapCountry* country, int32_t unitId, std::string& name)
{
    if (!country || unitId == -1)
        return false;
    const CMapLayer* towns = OwnLayer(kTownLayer, country);
    const CLayerFile* file = towns->FindFile(country);
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const ColumnData* ids = Column(towns, country, b, 0);
        const int row = ids ? FindSortedId(*ids, unitId) : -1;
        if (row < 0)
            continue;
        const ColumnData* nameIndexes = Column(towns, country, b, 3);
        int64_t index = 0;
        if (!nameIndexes || !UnsignedAt(*nameIndexes, row, index))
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
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const ColumnData* texts = Column(codes, country, b, 0);
        const ColumnData* units = Column(codes, country, b, 1);
        for (int row = 0; texts && units && row < units->Count(); ++row) {
            int32_t unit = 0;
            if (!units->Word32At(row, unit) || unit != unitId)
                continue;
            if (rows++ == 0) {
                code = ColumnText(texts, row);
                code.erase(code.find_last_not_of(' ') + 1);
            }
        }
    }
    return rows == 1;
}
