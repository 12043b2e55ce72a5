#include "sources/geocoder/Geocoder.h"

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/CountryTables.h"

namespace {

template <class T, class F>
T* FindIn(const CPointerList& list, F match)
{
    PointerListNode* cursor = nullptr;
    for (void* p = list.GetFirst(cursor); cursor; p = list.GetNext(cursor))
        if (match(*static_cast<T*>(p)))
            return static_cast<T*>(p);
    return nullptr;
}

} // namespace

CGeocoder::CGeocoder() = default;

CGeocoder::~CGeocoder()
{
    ClearAll();
}

void CGeocoder::ClearAll()
{
    DropTables();
    m_countries.RemoveAll();
    m_sharedLayers.RemoveAll();
    PointerListNode* cursor = nullptr;
    for (void* p = m_ownLayers.GetFirst(cursor); cursor; p = m_ownLayers.GetNext(cursor))
        delete static_cast<CMapLayer*>(p);
    m_ownLayers.RemoveAll();
}

CMapCountry* CGeocoder::AddCountry(CMapCountry* country)
{
    if (!country)
        return nullptr;
    const int index = country->GetIndex();
    if (CMapCountry* listed = FindIn<CMapCountry>(m_countries, [index](const CMapCountry& c) {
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

CMapLayer* CGeocoder::GetLayer(int id)
{
    if (CMapLayer* own = FindIn<CMapLayer>(m_ownLayers, [id](const CMapLayer& l) { return l.GetId() == id; }))
        return own;
    auto* layer = new CMapLayer(id);
    PointerListNode* cursor = nullptr;
    for (void* p = m_countries.GetFirst(cursor); cursor; p = m_countries.GetNext(cursor))
        layer->OpenForCountry(static_cast<CMapCountry*>(p));
    m_ownLayers.AddTail(layer);
    DropTables();
    return layer;
}

CMapLayer* CGeocoder::AddMapLayer(CMapLayer* layer)
{
    if (!layer)
        return nullptr;
    const int id = layer->GetId();
    if (CMapLayer* listed =
            FindIn<CMapLayer>(m_sharedLayers, [id](const CMapLayer& l) { return l.GetId() == id; }))
        return listed;
    m_sharedLayers.AddTail(layer);
    DropTables();
    return layer;
}

CMapLayer* CGeocoder::FindLayer(int id) const
{
    auto match = [id](const CMapLayer& l) { return l.GetId() == id; };
    if (CMapLayer* shared = FindIn<CMapLayer>(m_sharedLayers, match))
        return shared;
    return FindIn<CMapLayer>(m_ownLayers, match);
}

void CGeocoder::SetPostCodeLayer(int id)
{
    m_postCodeLayer = id;
}

void CGeocoder::SetTownLayer(int id)
{
    m_townLayer = id;
    DropTables();
}

void CGeocoder::SetTownNameLayer(int id)
{
    m_townNameLayer = id;
}

void CGeocoder::SetStreetNameLayer(int id)
{
    m_streetNameLayer = id;
    DropTables();
}

void CGeocoder::SetAreaLayer(int slot, int id)
{
    if (slot >= 0 && slot < 6)
        m_areaLayers[slot] = id;
}

CMapCountry* CGeocoder::FindCountry(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    return FindIn<CMapCountry>(m_countries, [name](const CMapCountry& c) {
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
    auto& tables = m_tables[country];
    // Built again while the town table is not loaded yet (wiring order).
    if (!tables || !tables->ids) {
        tables = std::make_unique<CountryTables>();
        const CMapLayer* towns = FindLayer(m_townLayer);
        const CMapLayer* streets = FindLayer(m_streetNameLayer);
        const CLayerFile* streetFile = streets ? streets->FindFile(country) : nullptr;
        tables->Build(towns ? towns->FindFile(country) : nullptr, TableColumn(streetFile, 0, 0));
    }
    return tables.get();
}

void CGeocoder::DropTables()
{
    m_tables.clear();
}

int CGeocoder::CountLoadedRoadCells() const
{
    int loaded = 0;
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
