#include "sources/geocache/GeocodeCache.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "mapengine/foundation/ApplyOrder.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileSettingsStore.h"
#include "mapengine/foundation/LargePages.h"

namespace {

constexpr int kGrowth = 512;

// Capacity for at least n records: whole steps of 512, and at least half as
// many again as the cache holds, so that appending n records one by one
// copies the array a logarithmic number of times, not n / 512 times.
int GrownCapacity(int capacity, int n)
{
    const int64_t wanted = std::max<int64_t>(n, int64_t{capacity} + std::max(kGrowth, capacity / 2));
    return static_cast<int>(std::min<int64_t>((wanted + kGrowth - 1) / kGrowth * kGrowth, INT32_MAX / 2));
}

bool KeyBefore(const GeocodeCacheRecord& a, const GeocodeCacheRecord& b)
{
    return CompareGeocodeKeys(a, b) < 0;
}

} // namespace

CGeocodeCache::CGeocodeCache(std::filesystem::path folder, const char* fileName, const GeocodeCacheLayout& layout)
    : m_folder(std::move(folder)), m_fileName(fileName), m_layout(layout)
{
}

CGeocodeCache::~CGeocodeCache()
{
    if (m_dirty)
        Save();
    Free();
}

void CGeocodeCache::Init()
{
    m_faulter.Wait();
    m_records.clear();
    m_capacity = 0;
    m_sortedCount = 0;
    m_dirty = false;
}

void CGeocodeCache::Free()
{
    m_faulter.Wait(); // it may still touch the room given back here
    m_records = {};
    Init();
}

void CGeocodeCache::Load()
{
    Free();
    if (m_folder.empty())
        return;
    RemoveLeftovers();
    std::string bytes;
    if (!tvsettings::ReadRegularFile(FilePath(), bytes) ||
        !DecodeGeocodeCache(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_layout, m_records,
                            kGrowth))
        return;
    TakeAsRead();
}

void CGeocodeCache::TakeAsRead()
{
    // The room is made by the first append that needs it: a pass's records
    // are not copied again for room no miss may ever take.
    m_sortedCount = GetCount();
    m_capacity = m_sortedCount + kGrowth;
}

bool CGeocodeCache::Save()
{
    if (!m_dirty)
        return false;
    if (GetCount() != m_sortedCount) {
        ApplyOrder(m_records, GeocodeKeyOrder(m_records));
        m_sortedCount = GetCount();
    }
    if (m_folder.empty() || !WriteFile())
        return false;
    m_dirty = false;
    return true;
}

bool CGeocodeCache::SaveAndReload()
{
    if (!Save())
        return false;
    // The reader leaves out what it would not take from a file.
    std::erase_if(m_records, [](const GeocodeCacheRecord& r) { return !IsReadableGeocodeRecord(r); });
    TakeAsRead();
    return true;
}

bool CGeocodeCache::WriteFile() const
{
    // Records go out through one reused buffer a few megabytes long, not a
    // copy of the whole file: a large cache is written without first
    // touching as many fresh pages again as it holds.
    constexpr std::size_t kRecordsPerWrite = 8192;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    RemoveLeftovers();
    tvsettings::AtomicFile file(FilePath());
    uint8_t header[kGeocodeCacheHeaderSize];
    EncodeGeocodeCacheHeader(header, m_records.size());
    file.Write(header, sizeof header);
    const auto recordSize = static_cast<std::size_t>(m_layout.recordSize);
    std::vector<uint8_t> buffer(std::min(m_records.size(), kRecordsPerWrite) * recordSize);
    for (std::size_t first = 0; first < m_records.size() && !file.Failed(); first += kRecordsPerWrite) {
        const std::size_t count = std::min(kRecordsPerWrite, m_records.size() - first);
        std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count * recordSize), 0);
        EncodeGeocodeRecords(&m_records[first], count, m_layout, buffer.data());
        file.Write(buffer.data(), count * recordSize);
    }
    return file.Commit();
}

// A write killed between its write and its rename (the program stopped,
// a power cut) leaves its temporary file, as large as the cache, which
// nothing else would ever remove; one that a live writer holds (another
// copy of the program on the same folder) stays.
void CGeocodeCache::RemoveLeftovers() const
{
    tvsettings::RemoveLeftoverTemporaries(FilePath());
}

const GeocodeCacheRecord* CGeocodeCache::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

int32_t CGeocodeCache::FindSorted(const GeocodeCacheRecord& key) const
{
    const auto end = m_records.begin() + m_sortedCount;
    const auto it = std::lower_bound(m_records.begin(), end, key, KeyBefore);
    return it != end && CompareGeocodeKeys(*it, key) == 0 ? static_cast<int32_t>(it - m_records.begin())
                                                           : kNotInCache;
}

void CGeocodeCache::ReserveForMisses(int misses)
{
    if (misses <= 0 || GetCount() + misses <= m_capacity)
        return;
    const int64_t wanted = (int64_t{GetCount()} + misses + kGrowth - 1) / kGrowth * kGrowth;
    m_capacity = static_cast<int>(std::min<int64_t>(wanted, INT32_MAX / 2));
    MakeRoom();
    // The pass appends the misses one at a time between geocodings: their
    // room is faulted in meanwhile on another core.
    m_faulter.Start(m_records.data() + m_records.size(),
                    (m_records.capacity() - m_records.size()) * sizeof(GeocodeCacheRecord));
}

void CGeocodeCache::MakeRoom()
{
    m_faulter.Wait();
    m_records.reserve(static_cast<std::size_t>(m_capacity));
    largepages::Advise(m_records.data(), m_records.capacity() * sizeof(GeocodeCacheRecord));
}

GeocodeCacheRecord& CGeocodeCache::Append(const GeocodeCacheRecord& key)
{
    if (GetCount() + 1 > m_capacity)
        m_capacity = GrownCapacity(m_capacity, GetCount() + 1);
    if (m_records.size() == m_records.capacity())
        MakeRoom();
    m_records.push_back(key);
    return m_records.back();
}

bool CGeocodeCache::TakeSorted(int32_t found, GeocodedPlace& place) const
{
    if (found < 0 || found >= m_sortedCount)
        return false;
    const GeocodeCacheRecord& hit = m_records[static_cast<std::size_t>(found)];
    place = {hit.x, hit.y, hit.level, hit.status};
    return true;
}

bool CGeocodeCache::LookUpOrLocate(const GeocodeCacheRecord& key, IAddressLocator& locator, GeocodedPlace& place,
                                   int32_t found)
{
    if (found == kNotLookedUp || found >= m_sortedCount)
        found = FindSorted(key);
    if (TakeSorted(found, place))
        return true;
    GeocodedPlace located; // a new record's position is 0, 0 until located
    locator.GeocodeAddress(key.street, key.postCode, key.town, key.country, located);
    place = located;
    // Not kept: the same address is asked again of the next map.
    if (IsCountryNotCoveredAnswer(located.level, located.status))
        return false;
    GeocodeCacheRecord& added = Append(key);
    added.x = located.x;
    added.y = located.y;
    added.level = located.level;
    added.status = located.status;
    m_dirty = true;
    return false;
}
