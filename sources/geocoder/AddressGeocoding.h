#pragma once
// Locating one postal address: the house number, then the street, then the
// town, with the precision level reached, the town look-up status and its
// French text. The program's main frame wraps it with its dialogs and view.
#include <cstdint>
#include <string>

class CGeocoder;
class IGeocodeUi;

struct AddressQuery {
    std::string street, postCode, town, country;
};

struct AddressLocation {
    float x = 0, y = 0;
    int level = 0;
    int status = 0;
    std::string message;   // French status text appended, "" on success
    int32_t unitId = -1;   // the town (unit) found, -1 none
    std::string street;    // street line, emptied when no street found
    int houseNumber = 0;   // the number typed, when its street was found
    int32_t streetNameId = -1; // the name of the street found (a street-name row), -1 none
};

class CAddressGeocoding {
public:
    explicit CAddressGeocoding(CGeocoder& geocoder, IGeocodeUi* ui = nullptr);

    // Returns the status. fillAddressPage hands the address to the address
    // search page, centreMap sets the view's target marker and centres on it.
    int Geocode(const AddressQuery& query, AddressLocation& out, bool fillAddressPage = false,
                bool centreMap = false);

    // The French text of a town look-up status ("" for 0).
    static const char* StatusText(int status);

private:
    bool LocateStreet(const AddressQuery& query, AddressLocation& out, bool fillAddressPage, bool centreMap);
    void LocateTown(const AddressQuery& query, AddressLocation& out, bool centreMap);

    CGeocoder& m_geocoder;
    IGeocodeUi* m_ui;
};
