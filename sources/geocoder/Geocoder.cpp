/*
 * Manages the geocoder's countries and layers and the caches built over them. Countries and
 * map-engine layers are borrowed, while layers made by GetLayer are owned and deleted by ClearAll.
 * Adding a country or layer, or changing the town, town-name, post-code or street-name layer id,
 * drops the per-country tables and the road-cell name indexes. Tables and CellNameIndex then
 * rebuild them from the current wiring the next time they are asked.
 */
#include "sources/geocoder/Geocoder.h"

#include <algorithm>

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/CountryTables.h"

CGeocoder::CGeocoder() = default;

CGeocoder::~CGeocoder()
{
    ClearAll();
}

void CGeocoder::ClearAll()
{
    // Dropping the caches first leaves no cached index pointing into the owned layers deleted
    // below.
    DropTables();
    m_countries.RemoveAll();
    m_sharedLayers.RemoveAll();
    PointerListNode* cursor = nullptr;
    for (void* p = m_ownLayers.GetFirst(cursor); cursor; p = m_ownLayers.GetNext(cursor))
        delete static_cast<CMapLayer*>(p);
    m_ownLayers.RemoveAll();
}

// A country whose index is already listed is returned instead of the argument, and nothing else
// changes. A new country is opened in every owned layer so they gain its files; shared layers are
// not touched here.
CMapCountry* CGeocoder::AddCountry(CMapCountry* country)
{
    if (!country)
        return nullptr;
    const int index = country->GetIndex();
    if (CMapCountry* listed = FindInList<CMapCountry>(m_countries, [index](const CMapCountry& c) {
            return c.GetIndex() == index;
        }))
        return listed;
    m_countries.AddTail(country);
    PointerListNode* cursor = nullptr;
    for (void* p = m_ownLayers.GetFirst(cursor); cursor; p = m_ownLayers.GetNext(cursor))
        static_cast<CMapLayer*>(p)->OpenForCountry(country);
    DropTables();
    return country;
}

// Only owned layers are searched, so an id held only by a shared layer still gets a new owned
// layer. FindLayer, which prefers shared layers, may then return a different layer for that id.
CMapLayer* CGeocoder::GetLayer(int id)
{
    if (CMapLayer* own = FindInList<CMapLayer>(m_ownLayers, [id](const CMapLayer& l) { return l.GetId() == id; }))
        return own;
    auto* layer = new CMapLayer(id);
    PointerListNode* cursor = nullptr;
    for (void* p = m_countries.GetFirst(cursor); cursor; p = m_countries.GetNext(cursor))
        layer->OpenForCountry(static_cast<CMapCountry*>(p));
    m_ownLayers.AddTail(layer);
    DropTables();
    return layer;
}

// A second layer with an id already listed is ignored and the listed one is returned. Shared
// layers are forgotten by ClearAll but never deleted.
CMapLayer* CGeocoder::AddMapLayer(CMapLayer* layer)
{
    if (!layer)
        return nullptr;
    const int id = layer->GetId();
    if (CMapLayer* listed =
            FindInList<CMapLayer>(m_sharedLayers, [id](const CMapLayer& l) { return l.GetId() == id; }))
        return listed;
    m_sharedLayers.AddTail(layer);
    DropTables();
    return layer;
}

CMapLayer* CGeocoder::FindLayer(int id) const
{
    // A shared layer wins over an owned one of the same id.
    auto match = [id](const CMapLayer& l) { return l.GetId() == id; };
    if (CMapLayer* shared = FindInList<CMapLayer>(m_sharedLayers, match))
        return shared;
    return FindInList<CMapLayer>(m_ownLayers, match);
}

void CGeocoder::SetPostCodeLayer(int id)
{
    m_postCodeLayer = id;
    DropTables();
}

void CGeocoder::SetTownLayer(int id)
{
    m_townLayer = id;
    DropTables();
}

void CGeocoder::SetTownNameLayer(int id)
{
    m_townNameLayer = id;
    DropTables();
}

void CGeocoder::SetStreetNameLayer(int id)
{
    m_streetNameLayer = id;
    DropTables();
}

// Slots outside 0 to 5 are ignored, and the tables are kept because Build does not read area
// layers.
void CGeocoder::SetAreaLayer(int slot, int id)
{
    if (slot >= 0 && slot < 6)
        m_areaLayers[slot] = id;
}

CMapCountry* CGeocoder::FindCountry(const char* name) const
{
    // A null or empty name gives null; otherwise the result is the first listed country with an
    // alias that FindTextFolded matches against the name.
    if (!name || !*name)
        return nullptr;
    return FindInList<CMapCountry>(m_countries, [name](const CMapCountry& c) {
        for (int i = 0; i < c.GetAliasCount(); ++i)
            if (FindTextFolded(name, c.GetAlias(i)))
                return true;
        return false;
    });
}

CountryTables* CGeocoder::Tables(CMapCountry* country)
{
    if (!country)
        return nullptr;
    const CMapLayer* towns = FindLayer(m_townLayer);
    const CLayerFile* townFile = towns ? towns->FindFile(country) : nullptr;
    // operator[] adds an empty entry for a new country, so the first call always builds. A built
    // table without town ids is rebuilt once column 0 of block 0 of the town file is readable.
    auto& tables = m_tables[country];
    // Built again when the town table was not loaded yet (wiring order).
    if (!tables || (!tables->ids && TableColumn(townFile, 0, 0))) {
        tables = std::make_unique<CountryTables>();
        const CMapLayer* names = FindLayer(m_townNameLayer);
        const ColumnData* nameColumn = TableColumn(names ? names->FindFile(country) : nullptr, 0, 0);
        const CMapLayer* streets = FindLayer(m_streetNameLayer);
        const CLayerFile* streetFile = streets ? streets->FindFile(country) : nullptr;
        tables->Build(townFile, nameColumn, TableColumn(streetFile, 0, 0));
    }
    return tables.get();
}

void CGeocoder::DropTables()
{
    m_tables.clear();
    m_cellNames.clear();
    m_blockNames.clear();
}

const std::vector<std::pair<int32_t, int32_t>>& CGeocoder::CellNameIndex(CMapCountry* country, int layerIndex,
                                                                         int block, int cell, const ColumnData& roads)
{
    // Keyed by the country's index rather than its pointer. The index is built only when the key
    // is new, until DropTables clears it.
    auto [it, added] = m_cellNames.try_emplace(CellKey{country->GetIndex(), layerIndex, block, cell});
    if (added) {
        auto& index = it->second;
        std::vector<const RoadNameRef*> further;
        for (int row = 0; row < roads.Count(); ++row)
            if (const RoadSegment* s = roads.Road(row)) {
                SegmentNameIds ids;
                GetSegmentNameIds(*s, ids);
                // Each segment adds its chosen name id, which may be -1, and then each further
                // name, so one row can appear under several ids. Sorting orders the pairs by name,
                // then by row.
                index.emplace_back(ids.nameId, row);
                GetFurtherNames(*s, further);
                for (const RoadNameRef* ref : further)
                    index.emplace_back(ref->nameId, row);
            }
        std::sort(index.begin(), index.end());
        // The block entry uses cell -1. Only the first pair of each name id adds the cell, and
        // lower_bound keeps each list ascending. For example, cell 7 added to {3, 9} gives {3, 7,
        // 9}.
        BlockNames& names = m_blockNames[CellKey{country->GetIndex(), layerIndex, block, -1}];
        for (size_t i = 0; i < index.size(); ++i) {
            if (i > 0 && index[i].first == index[i - 1].first)
                continue;
            std::vector<int32_t>& cells = names.cellsByName[index[i].first];
            cells.insert(std::lower_bound(cells.begin(), cells.end(), cell), cell);
        }
    }
    return it->second;
}

int CGeocoder::CountLoadedRoadCells() const
{
    int loaded = 0;
    // Road layers 201 to 205 are found shared-first. A missing layer or a null block adds nothing.
    for (int i = 0; i < geolayer::kRoadCount; ++i) {
        const CMapLayer* layer = FindLayer(geolayer::kFirstRoad + i);
        if (!layer)
            continue;
        PointerListNode* cursor = nullptr;
        for (void* p = layer->GetFiles().GetFirst(cursor); cursor; p = layer->GetFiles().GetNext(cursor)) {
            const auto* file = static_cast<const CLayerFile*>(p);
            for (int b = 0; b < file->GetBlockCount(); ++b) {
                const CLayerBlock* block = file->GetBlock(b);
                for (int c = 0; block && c < block->GetCellCount(); ++c)
                    loaded += block->GetCell(c)->IsLoaded() ? 1 : 0;
            }
        }
    }
    return loaded;
}
