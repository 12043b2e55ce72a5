#include "tools/route/RouteEnd.h"

#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"
#include "tools/geocode/CsvText.h"
#include "tools/geocode/GeocodeFile.h"

namespace routetool {

bool LocateAddress(CGeocoder& database, const std::string& address, float& x, float& y, int& level,
                   std::string& message)
{
    AddressQuery query;
    std::string* fields[] = {&query.street, &query.postCode, &query.town};
    // The map's names are Windows-1252; a command line is UTF-8 as a rule.
    const std::string text = geocodetool::ToCp1252(address, geocodetool::DetectCsvFormat(address).encoding);
    size_t start = 0;
    for (std::string* field : fields) {
        const size_t end = text.find(';', start);
        *field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            start = text.size();
            break;
        }
        start = end + 1;
    }
    query.country = "FRANCE";
    CAddressGeocoding geocoding(database);
    AddressLocation location;
    geocoding.Geocode(query, location);
    if (location.level < kLevelTown) {
        message = "Adresse introuvable : " + text; // Windows-1252, as the status text
        if (!location.message.empty()) message += " (" + location.message + ")";
        return false;
    }
    x = location.x;
    y = location.y;
    level = location.level;
    return true;
}

std::string LocatedLevelLine(bool departure, int level, const std::string& address)
{
    return std::string(departure ? "D\xC3\xA9part localis\xC3\xA9" : "Arriv\xC3\xA9" "e localis\xC3\xA9" "e") +
           " au niveau " + std::to_string(level) + " (" + geocodetool::LevelName(level) + ") : " + address;
}

} // namespace routetool
