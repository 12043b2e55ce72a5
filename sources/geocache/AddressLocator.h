#pragma once
// The one operation that locates a postal address (CMainFrame::GeocodeAddress
// without filling the address page and without moving the map), as the
// caches and the locating passes call it. The program serves it from its
// geocoder; tests use the real geocoder on a generated map.
#include <string>

struct GeocodedPlace {
    float x = 0; // left as given when the address is not located on the map
    float y = 0;
    int level = 0;  // precision level 0-6
    int status = 0; // town look-up status 0-4
};

// The status of an address whose country the map does not cover; every
// address has it while no map is loaded.
constexpr int kPlaceCountryNotCovered = 1;

// True for the answer "not located: the map does not cover the country". It
// says nothing of the address, only of the map it was asked of (none, at a
// start without a map): a cache that kept it would hide the address from
// the map chosen later.
constexpr bool IsCountryNotCoveredAnswer(int level, int status)
{
    return level == 0 && status == kPlaceCountryNotCovered;
}

class IAddressLocator {
public:
    virtual ~IAddressLocator() = default;
    // Writes level and status, and x and y when a position was found; place
    // comes in with the position to keep otherwise.
    virtual void GeocodeAddress(const std::string& street, const std::string& postCode, const std::string& town,
                                const std::string& country, GeocodedPlace& place) = 0;
};
