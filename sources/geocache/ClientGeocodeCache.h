#pragma once
// The sales folders' clients cache, "SauveCli.dat" (348-byte records). The
// key is the client's street line, post code, town and country as given
// (an empty country stays empty).
#include <cstdint>

#include "sources/geocache/GeocodeCache.h"

class CClientGeocodeCache : public CGeocodeCache {
public:
    explicit CClientGeocodeCache(std::filesystem::path folder);

    // Gives the position, level and status of the address; true on a hit,
    // false after a geocoded miss.
    bool Locate(const char* street, const char* postCode, const char* town, const char* country, float& x,
                float& y, uint8_t& level, uint8_t& status, IAddressLocator& locator);
};
