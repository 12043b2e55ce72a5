/*
 * Opens every country package found under the map folder's Pays folder and wires a geocoder to
 * those countries and to its layers. Open closes first, so it may be called again, and it skips a
 * country whose package does not open. WireAddressDatabase loads the page, post code, town and
 * name tables whole and the area layers light. It leaves the road layers unloaded and uses the
 * engine's layer when a lookup gives one. Close clears the geocoder before freeing the countries
 * it points at.
 */
#include "sources/geocoder/AddressDatabase.h"

#include "mapengine/foundation/FileList.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"

namespace {

// Own layers loaded whole: the tables of the pages (12-15) and of the towns.
void LoadWhole(CGeocoder& geocoder, int id, bool light = false)
{
    // The layer is used without a null check, so the geocoder must yield a layer for each id wired
    // here.
    CMapLayer* layer = geocoder.GetLayer(id);
    if (light)
        layer->LoadAllCellsLight();
    else
        layer->LoadAllCells();
}

} // namespace

void WireAddressDatabase(CGeocoder& geocoder, const std::vector<CMapCountry*>& countries,
                         const EngineLayerLookup& engineLayer)
{
    for (CMapCountry* country : countries)
        geocoder.AddCountry(country);
    for (int id = 12; id <= 15; ++id)
        LoadWhole(geocoder, id);
    LoadWhole(geocoder, geolayer::kPostCodes);
    geocoder.SetPostCodeLayer(geolayer::kPostCodes);
    LoadWhole(geocoder, geolayer::kTownBoundaries);
    geocoder.SetTownBoundaryLayer(geolayer::kTownBoundaries);
    LoadWhole(geocoder, geolayer::kTowns);
    geocoder.SetTownLayer(geolayer::kTowns);
    LoadWhole(geocoder, geolayer::kTownNames);
    geocoder.SetTownNameLayer(geolayer::kTownNames);
    // Area slots 1 to 5 each get the layer of the same id, loaded light rather than whole.
    for (int slot = 1; slot <= 5; ++slot) {
        LoadWhole(geocoder, slot, true);
        geocoder.SetAreaLayer(slot, slot);
    }
    // The road layers stay unloaded: street searches load the cells they need.
    for (int i = 0; i < geolayer::kRoadCount; ++i) {
        const int id = geolayer::kFirstRoad + i;
        // A layer the engine already holds is shared. Otherwise the geocoder's own layer of that
        // id is asked for but not loaded.
        if (CMapLayer* shared = engineLayer ? engineLayer(id) : nullptr)
            geocoder.AddMapLayer(shared);
        else
            geocoder.GetLayer(id);
    }
    for (int id : {geolayer::kStreetTypes, geolayer::kRouteStreetTypes, geolayer::kStreetNames}) {
        if (CMapLayer* shared = engineLayer ? engineLayer(id) : nullptr)
            geocoder.AddMapLayer(shared);
        else
            LoadWhole(geocoder, id);
    }
    geocoder.SetStreetTypeLayer(geolayer::kStreetTypes);
    geocoder.SetRouteStreetTypeLayer(geolayer::kRouteStreetTypes);
    geocoder.SetStreetNameLayer(geolayer::kStreetNames);
}

CAddressDatabase::CAddressDatabase() = default;

CAddressDatabase::~CAddressDatabase()
{
    Close();
}

bool CAddressDatabase::Open(const std::string& mapFolder)
{
    // Closing first lets Open run on an open database without keeping the previous countries or
    // wiring.
    Close();
    CFileList folders;
    folders.ListFolders((mapFolder + "/Pays").c_str());
    for (int i = 0; i < folders.GetCount(); ++i) {
        auto country = std::make_unique<CMapCountry>();
        // i is passed whether or not the package opens, so the indices of the kept countries can
        // have gaps where folders were skipped.
        country->Open(folders.GetAt(i), i);
        if (!country->GetPackage().IsOpen())
            continue;
        m_countryPointers.push_back(country.get());
        m_countries.push_back(std::move(country));
    }
    // With no engine lookup, the road layers and word tables become the geocoder's own.
    WireAddressDatabase(m_geocoder, m_countryPointers, nullptr);
    return !m_countries.empty();
}

void CAddressDatabase::Close()
{
    // The geocoder is cleared before the countries are destroyed, since it holds pointers to them.
    m_geocoder.ClearAll();
    m_countryPointers.clear();
    m_countries.clear();
}
