#pragma once
// The program's IAddressLocator: the geocoder's address locating, without
// filling the address page and without moving the map. The locating passes
// of the contact base, the sales folders and the address book go through it.
#include "sources/geocache/AddressLocator.h"
#include "sources/geocoder/AddressGeocoding.h"

class CGeocoderLocator : public IAddressLocator {
public:
    // ui: the interactive parts (town choice, messages); null in batch.
    explicit CGeocoderLocator(CGeocoder& geocoder, IGeocodeUi* ui = nullptr) : m_geocoding(geocoder, ui) {}

    void GeocodeAddress(const std::string& street, const std::string& postCode, const std::string& town,
                        const std::string& country, GeocodedPlace& place) override;

private:
    CAddressGeocoding m_geocoding;
};
