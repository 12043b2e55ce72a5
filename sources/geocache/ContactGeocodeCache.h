#pragma once
// The address book's cache, "SavePoint.dat" (348-byte records). The key is
// one address block of a contact (office or home): street line, post code,
// town and country as given.
#include "sources/geocache/GeocodeCache.h"

class CContactGeocodeCache : public CGeocodeCache {
public:
    explicit CContactGeocodeCache(std::filesystem::path folder);

    // Writes the block's level, x, y and status into place (which comes in
    // with the block's position) and gives the level through level; true on
    // a hit, false after a geocoded miss.
    bool Locate(const char* street, const char* postCode, const char* town, const char* country,
                GeocodedPlace& place, int& level, IAddressLocator& locator);
};
