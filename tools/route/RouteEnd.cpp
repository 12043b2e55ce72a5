#include "tools/route/RouteEnd.h"

#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"

namespace routetool {

bool LocateAddress(CGeocoder& database, const std::string& address, float& x, float& y, std::string& message)
{
    AddressQuery query;
    std::string* fields[] = {&query.street, &query.postCode, &query.town};
    size_t start = 0;
    for (std::string* field : fields) {
        const size_t end = address.find(';', start);
        *field = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            start = address.size();
            break;
        }
        start = end + 1;
    }
    query.country = "FRANCE";
    CAddressGeocoding geocoding(database);
    AddressLocation location;
    geocoding.Geocode(query, location);
    if (location.level < kLevelTown) {
        message = "Adresse introuvable : " + address;
        if (!location.message.empty()) message += " (" + location.message + ")";
        return false;
    }
    x = location.x;
    y = location.y;
    return true;
}

} // namespace routetool
