/*
 * Locates one contact address block through the SavePoint.dat cache, which uses the client cache's
 * record layout. The whole result goes into place, and its level is also handed back on its own.
 */
#include "sources/geocache/ContactGeocodeCache.h"

CContactGeocodeCache::CContactGeocodeCache(std::filesystem::path folder)
    : CGeocodeCache(std::move(folder), "SavePoint.dat", kClientCacheLayout)
{
}

bool CContactGeocodeCache::Locate(const char* street, const char* postCode, const char* town, const char* country,
                                  GeocodedPlace& place, int& level, IAddressLocator& locator)
{
    GeocodeCacheRecord key;
    SetGeocodeKey(key, street, postCode, town, country);
    const bool hit = LookUpOrLocate(key, locator, place);
    level = place.level;
    return hit;
}
