/*
 * Runs one address through the geocoder's address locating and copies the answer back. The place's
 * current coordinates go in as the starting location, and the coordinates, precision level and
 * status that come out overwrite the place's.
 */
#include "sources/locating/GeocoderLocator.h"

#include "sources/geocoder/Geocoder.h"

// The caches tell this answer from the others by its status.
static_assert(kTownCountryNotCovered == kPlaceCountryNotCovered);

void CGeocoderLocator::GeocodeAddress(const std::string& street, const std::string& postCode,
                                      const std::string& town, const std::string& country, GeocodedPlace& place)
{
    AddressLocation location;
    location.x = place.x;
    location.y = place.y;
    m_geocoding.Geocode(AddressQuery{street, postCode, town, country}, location, false, false);
    place.x = location.x;
    place.y = location.y;
    place.level = location.level;
    place.status = location.status;
}
