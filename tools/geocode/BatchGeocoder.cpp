/*
 * Geocodes AddressRows one at a time through a CAddressGeocoding built over the caller's geocoder,
 * and turns each result into a RowResult. Rows that already carry a read error skip the geocoder
 * and keep status kRowError with their error as message.
 */
#include "tools/geocode/BatchGeocoder.h"

#include "sources/geocoder/Geocoder.h"

namespace geocodetool {

// m_geocoder is a reference, so the geocoder passed in must outlive this object.
CBatchGeocoder::CBatchGeocoder(CGeocoder& geocoder) : m_geocoder(geocoder), m_geocoding(geocoder, nullptr) {}

RowResult CBatchGeocoder::Geocode(const AddressRow& row)
{
    RowResult result;
    if (!row.error.empty()) {
        result.message = row.error;
        return result;
    }
    AddressLocation location;
    m_geocoding.Geocode(AddressQuery{row.street, row.postCode, row.town, row.country}, location);
    result.level = location.level;
    result.status = location.status;
    result.message = location.message;
    // A country result keeps no position of its own.
    result.positioned = location.level >= kLevelRegion;
    result.lon = location.x;
    result.lat = location.y;
    result.unitId = location.unitId;
    // The name is looked up in the country the row names (after "France" was supplied for an empty
    // one); a failed look-up clears any partial name.
    if (location.unitId != -1) {
        CMapCountry* country = m_geocoder.FindCountry(row.country.c_str());
        if (!m_geocoder.GetTownName(country, location.unitId, result.unitName))
            result.unitName.clear();
    }
    return result;
}

} // namespace geocodetool
