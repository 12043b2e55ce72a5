// The clients' locating pass: in post-code order, each client's country and
// town are looked up in the map database, its administrative areas kept, and
// (street pass) its address located through the clients' geocoding cache.
#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <thread>

#include "mapengine/foundation/RegistrySettings.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocache/LocatingProgress.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "sources/geocoder/Geocoder.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

// Damaged town tables could hold a parent cycle.
constexpr int kMaxChainSteps = 64;

enum Counter { kNotLocated = 0, kCountry = 1 };

} // namespace

void CSalesFolder::ClearLastFolderSettings() const
{
    if (m_services.productKey.empty())
        return;
    CRegistrySettings settings;
    const std::string key = "SOFTWARE\\Dravelin\\" + m_services.productKey + "\\Settings";
    settings.SetKey(HKEY_CURRENT_USER, key.c_str());
    settings.SetString(nullptr, "DernierDossier", "");
    settings.SetString(nullptr, "DernierNom", "");
}

int CSalesFolder::LocateClients(int deepestLevel, bool streetPass)
{
    Touch();
    ILocatingUi& ui = Ui();
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    const int total = GetClientCount();
    // The clients are visited in post-code order through an index and stay
    // in name order; each one's saved position is its row meanwhile.
    std::vector<uint32_t> byPostCode(m_clients.size());
    std::iota(byPostCode.begin(), byPostCode.end(), 0u);
    for (std::size_t row = 0; row < m_clients.size(); ++row)
        m_clients[row].savedPosition = static_cast<int32_t>(row);

    int status = 0;
    bool cancelled = false;
    {
        // Open's pass shows the reading and this pass in one window.
        std::optional<CLocatingPassLock> lock;
        if (!m_inPass)
            lock.emplace(ui, LocatingMode::Clients);
        // A hundred thousand names compared folded take a tenth of a second.
        RunWhilePumping(ui, [&] {
            std::stable_sort(byPostCode.begin(), byPostCode.end(), [&](uint32_t a, uint32_t b) {
                return CompareClientPostCodes(m_clients[a], m_clients[b]) < 0;
            });
        });
        CLocatingProgress progress(ui, total);
        for (int i = 0; i < total && !ui.IsCancelled(); ++i) {
            const int row = m_clients[byPostCode[static_cast<std::size_t>(i)]].savedPosition;
            LocateOne(row, streetPass && ui.IsFullMode(), deepestLevel);
            status = m_statuses[static_cast<std::size_t>(row)];
            progress.Counted(i, m_counts);
        }
        progress.Finish(m_counts);
        // Also when "Annuler" was confirmed as the last client was shown.
        cancelled = ui.IsCancelled();
        if (!cancelled) {
            SaveCache(ui);
            // The window, still shown, answered "Annuler" meanwhile.
            cancelled = ui.IsCancelled();
        }
    }
    for (SalesClientRecord& client : m_clients)
        client.savedPosition = 0;
    Touch(); // positions read while the pass dispatched messages are stale
    if (cancelled) {
        ClearLastFolderSettings();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return -1;
    }
    return status;
}

// The misses sorted in and a file of tens of megabytes written: the window
// answers meanwhile. Only the passes use the cache, and the main window is
// disabled while one runs. A failed write keeps the cache to be saved again.
void CSalesFolder::SaveCache(ILocatingUi& ui)
{
    CClientGeocodeCache* cache = m_services.cache;
    if (cache && cache->IsDirty())
        RunWhilePumping(ui, [cache] { cache->Save(); });
}

void CSalesFolder::LocateOne(int row, bool streetPass, int deepestLevel)
{
    const std::size_t r = static_cast<std::size_t>(row);
    SalesClientRecord& client = m_clients[r];
    if (!client.country[0])
        SetSlotText(client.country, "FRANCE", 6);
    CGeocoder* geocoder = m_services.geocoder;
    CMapCountry* country = geocoder ? geocoder->FindCountry(client.country) : nullptr;
    m_regionIds[r] = m_departementIds[r] = m_townIds[r] = -1;
    const bool overseas = CContactBase::IsOverseas(client.country, client.postCode);
    if (!country || overseas) {
        m_countries[r] = nullptr;
        client.overseas = overseas ? 1 : 0;
        client.unknownCountry = overseas ? 0 : 1;
        m_statuses[r] = kTownCountryNotCovered;
        ++m_counts[kNotLocated];
        return;
    }
    m_countries[r] = country;
    client.overseas = 0;
    client.unknownCountry = 0;
    TownLookupResult town;
    bool townFound = geocoder->FindTownDetailed(country, client.postCode, client.town, town) && !town.candidates.empty();
    m_statuses[r] = static_cast<uint8_t>(town.status);
    if (townFound) {
        int32_t unit = town.candidates.front(), parentRow = -1;
        uint8_t level = 0;
        townFound = geocoder->GetTownLevel(country, unit, level, parentRow);
        int steps = 0;
        while (townFound && level > deepestLevel && steps++ < kMaxChainSteps)
            townFound = parentRow >= 0 && geocoder->GetTownAt(country, parentRow, unit, level, parentRow);
        std::vector<int32_t>* areas[3] = {&m_regionIds, &m_departementIds, &m_townIds};
        bool more = townFound;
        while (more && level >= 2 && level <= 4 && steps++ < kMaxChainSteps) {
            (*areas[level - 2])[r] = unit;
            more = parentRow >= 0 && geocoder->GetTownAt(country, parentRow, unit, level, parentRow);
        }
        if (streetPass && m_services.cache && m_services.locator) {
            uint8_t precision = 0, geoStatus = 0;
            m_services.cache->Locate(client.address, client.postCode, client.town, client.country, m_x[r], m_y[r],
                                     precision, geoStatus, *m_services.locator);
            m_precision[r] = precision;
            m_statuses[r] = geoStatus;
        }
    }
    CountLevel(row, townFound);
}

void CSalesFolder::CountLevel(int row, bool townFound)
{
    const std::size_t r = static_cast<std::size_t>(row);
    int level = AreaLevel(r);
    if (m_statuses[r] == kTownFound && level < 4)
        level = 4;
    if (level > 3 && m_precision[r] > 3)
        level = m_precision[r];
    ++m_counts[townFound && level >= 2 && level <= 6 ? level : kCountry];
}
