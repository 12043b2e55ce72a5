/*
 * Fits contact-base records to the shared geocode cache. Each record's address, post code, town
 * and country, with an empty country taken as FRANCE, form the key. Locate copies the answer back
 * into the record, and FindAll searches every record's key beforehand so that Locate can take a
 * hit without building the key again.
 */
#include "sources/geocache/BaseGeocodeCache.h"

#include <cstring>

#include "sources/geocache/ParallelRanges.h"

namespace {

const char* CountryOrFrance(const ContactBaseRecord& record)
{
    return record.country[0] ? record.country : "FRANCE";
}

// strnlen cuts a field that fills its whole width without a NUL at that width.
std::string Text(const char* slot, std::size_t width)
{
    return std::string(slot, strnlen(slot, width));
}

GeocodeCacheRecord KeyOf(const ContactBaseRecord& record)
{
    GeocodeCacheRecord key;
    SetGeocodeKey(key, record.address, record.postCode, record.town, CountryOrFrance(record));
    return key;
}

} // namespace

CBaseGeocodeCache::CBaseGeocodeCache(std::filesystem::path folder)
    : CGeocodeCache(std::move(folder), "SaveBase.dat", kBaseCacheLayout)
{
}

bool CBaseGeocodeCache::Locate(ContactBaseRecord& record, int& level, bool fullMode, IAddressLocator& locator,
                               int32_t found)
{
    // In town-only mode the record keeps its own position when the town is not located, because
    // the locator leaves x and y as given.
    GeocodedPlace place{record.x, record.y, 0, 0};
    bool result = true;
    if (fullMode) {
        // A hit found beforehand needs no key.
        result = TakeSorted(found, place) || LookUpOrLocate(KeyOf(record), locator, place, found);
    } else {
        locator.GeocodeAddress("", Text(record.postCode, sizeof record.postCode),
                               Text(record.town, sizeof record.town), CountryOrFrance(record), place);
    }
    record.level = static_cast<uint8_t>(place.level);
    record.status = static_cast<uint8_t>(place.status);
    record.x = place.x;
    record.y = place.y;
    level = place.level;
    return result;
}

std::vector<int32_t> CBaseGeocodeCache::FindAll(const std::vector<ContactBaseRecord>& records) const
{
    constexpr std::size_t kMinPerThread = 4096;
    std::vector<int32_t> found(records.size(), kNotInCache);
    // With no sorted records nothing can be found, so every entry stays kNotInCache and
    // RunInParallel is never called.
    if (GetSortedCount() == 0)
        return found;
    RunInParallel(records.size(), kMinPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            found[i] = FindSorted(KeyOf(records[i]));
    });
    return found;
}
