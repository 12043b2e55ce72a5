#include "sources/geocache/BaseGeocodeCache.h"

#include <cstring>

namespace {

const char* CountryOrFrance(const ContactBaseRecord& record)
{
    return record.country[0] ? record.country : "FRANCE";
}

std::string Text(const char* slot, std::size_t width)
{
    return std::string(slot, strnlen(slot, width));
}

} // namespace

CBaseGeocodeCache::CBaseGeocodeCache(std::filesystem::path folder)
    : CGeocodeCache(std::move(folder), "SaveBase.dat", kBaseCacheLayout)
{
}

bool CBaseGeocodeCache::Locate(ContactBaseRecord& record, int& level, bool fullMode, IAddressLocator& locator)
{
    GeocodedPlace place{record.x, record.y, 0, 0};
    bool result = true;
    if (fullMode) {
        GeocodeCacheRecord key;
        SetGeocodeKey(key, record.address, record.postCode, record.town, CountryOrFrance(record));
        result = LookUpOrLocate(key, locator, place);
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
