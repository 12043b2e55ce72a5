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
    // found: FindAll's answer for this record, or kNotLookedUp to search.
    bool Locate(ContactBaseRecord& record, int& level, bool fullMode, IAddressLocator& locator,
                int32_t found = kNotLookedUp);

    // FindSorted's answer for each record's address, looked up on all cores.
    std::vector<int32_t> FindAll(const std::vector<ContactBaseRecord>& records) const;
};
