/*
 * Locates one client address through the SauveCli.dat cache, keyed by street, post code, town and
 * country as given, and copies the cached or geocoded position, level and status into the caller's
 * fields.
 */
#include "sources/geocache/ClientGeocodeCache.h"

CClientGeocodeCache::CClientGeocodeCache(std::filesystem::path folder)
    : CGeocodeCache(std::move(folder), "SauveCli.dat", kClientCacheLayout)
{
}

bool CClientGeocodeCache::Locate(const char* street, const char* postCode, const char* town, const char* country,
                                 float& x, float& y, uint8_t& level, uint8_t& status, IAddressLocator& locator)
{
    GeocodeCacheRecord key;
    SetGeocodeKey(key, street, postCode, town, country);
    GeocodedPlace place{x, y, 0, 0};
    // A miss is appended and marks the cache for saving, unless the answer is "country not
    // covered".
    const bool hit = LookUpOrLocate(key, locator, place);
    x = place.x;
    y = place.y;
    level = static_cast<uint8_t>(place.level);
    status = static_cast<uint8_t>(place.status);
    return hit;
}
