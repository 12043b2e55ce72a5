#pragma once
// Locating the rows of an address file one by one with the geocoder, as the
// program locates a contact base: non-interactive, no message boxes, no town
// choice (several towns stay status 4).
#include <cstdint>
#include <string>

#include "sources/geocoder/AddressGeocoding.h"
#include "tools/geocode/AddressRow.h"

class CGeocoder;

namespace geocodetool {

// Status written for a row that could not be read (the town look-up
// statuses are 0 to 4).
constexpr int kRowError = -1;

struct RowResult {
    int level = 0;
    int status = kRowError;
    std::string message; // Windows-1252; the reason for a row error, else the geocoder's text
    bool positioned = false;
    double lon = 0, lat = 0;
    int32_t unitId = -1;
    std::string unitName; // Windows-1252
};

class CBatchGeocoder {
public:
    explicit CBatchGeocoder(CGeocoder& geocoder);
    RowResult Geocode(const AddressRow& row);

private:
    CGeocoder& m_geocoder;
    CAddressGeocoding m_geocoding;
};

} // namespace geocodetool
