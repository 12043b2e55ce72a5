#pragma once
// The contact base's cache, "SaveBase.dat" (344-byte records). An empty
// country is looked up and stored as "FRANCE".
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/geocache/GeocodeCache.h"

class CBaseGeocodeCache : public CGeocodeCache {
public:
    explicit CBaseGeocodeCache(std::filesystem::path folder);

    // Writes the record's level, status, x and y and gives the level. In full
    // mode: true on a cache hit, false after a geocoded miss. In town-only
    // mode (after "Abréger") the record is located at town precision without
    // the cache, which is neither searched nor changed: true.
    bool Locate(ContactBaseRecord& record, int& level, bool fullMode, IAddressLocator& locator);
};
