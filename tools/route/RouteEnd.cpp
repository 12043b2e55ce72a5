/*
 * Supports the route command's ends. LocateAddress splits a ';'-separated address and geocodes it,
 * trying the map's countries in turn when none is given. NameTypedNumber keeps the typed house
 * number only when the road segment the end was placed on carries the street that was found.
 * EndLocality names an end's town for its label, and the other functions build the command's
 * messages. LocateAddress runs before an end is placed on the road network, and NameTypedNumber
 * runs after.
 */
#include "tools/route/RouteEnd.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "mapengine/mapdb/MapCountry.h"
#include "routing/core/RouteTypes.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "sources/contactbase/CsvRows.h"
#include "sources/geocoder/Geocoder.h"
#include "tools/geocode/CsvText.h"
#include "tools/geocode/GeocodeFile.h"

namespace routetool {

namespace {

// The map's countries to look an address up in, France first.
std::vector<CMapCountry*> CountriesToTry(CGeocoder& database)
{
    std::vector<CMapCountry*> countries;
    const CPointerList& list = database.GetCountries();
    PointerListNode* cursor = nullptr;
    // The list is walked with a cursor; the loop ends when GetFirst or GetNext leaves the cursor
    // null.
    for (void* item = list.GetFirst(cursor); cursor; item = list.GetNext(cursor))
        countries.push_back(static_cast<CMapCountry*>(item));
    // A stable partition moves the country whose first alias is France to the front and keeps the
    // others in list order; a country with no alias never moves forward.
    std::stable_partition(countries.begin(), countries.end(),
                          [](CMapCountry* c) { return c->GetAliasCount() > 0 && std::string(c->GetAlias(0)) == "France"; });
    return countries;
}

} // namespace

bool LocateAddress(CGeocoder& database, const std::string& address, LocatedAddress& out, std::string& message)
{
    AddressQuery query;
    // Parts separated by ';' fill these fields in order: "Rue Haute;75001;Paris" gives street,
    // post code and town and leaves country empty. Fields after the last part stay empty, and any
    // part after the fourth is ignored.
    std::string* fields[] = {&query.street, &query.postCode, &query.town, &query.country};
    // The map's names are Windows-1252; a command line is UTF-8 as a rule.
    const std::string text = CsvTextToCp1252(address);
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
    CAddressGeocoding geocoding(database);
    AddressLocation location;
    // A given country is geocoded once, with no fallback to the others.
    if (!query.country.empty()) {
        geocoding.Geocode(query, location);
    } else {
        // The post code or the town tells the country (98000 Monaco): the
        // first country that finds the town, or finds more, answers.
        AddressLocation tried;
        // Starting at -1 lets the first country's answer be kept. A later country replaces it only
        // with a strictly higher level, so on a tie the earlier one wins, with France first.
        location.level = -1;
        for (CMapCountry* country : CountriesToTry(database)) {
            query.country = country->GetAliasCount() > 0 ? country->GetAlias(0) : country->GetName();
            geocoding.Geocode(query, tried);
            if (tried.level > location.level)
                location = tried;
            // The search stops at the first country that reaches town level.
            if (location.level >= kLevelTown)
                break;
        }
    }
    // Anything below town level counts as not found, even when the country was given.
    if (location.level < kLevelTown) {
        message = "Adresse introuvable : " + text; // Windows-1252, as the status text
        if (!location.message.empty()) message += " (" + location.message + ")";
        return false;
    }
    out.x = location.x;
    out.y = location.y;
    out.level = location.level;
    out.houseNumber = location.houseNumber;
    out.streetNameId = location.streetNameId;
    return true;
}

void NameTypedNumber(const LocatedAddress& address, RoutePoint& end)
{
    // The typed number is kept when the segment's main name id or one of its further name ids
    // matches the street found. A streetNameId of -1 means no street was found, and then the
    // number is always 0.
    bool onStreet = false;
    if (address.streetNameId >= 0) {
        SegmentNameIds ids;
        CGeocoder::GetSegmentNameIds(end.segment, ids);
        onStreet = ids.nameId == address.streetNameId;
        std::vector<const RoadNameRef*> further;
        CGeocoder::GetFurtherNames(end.segment, further);
        for (const RoadNameRef* ref : further)
            onStreet = onStreet || ref->nameId == address.streetNameId;
    }
    end.houseNumber = onStreet ? address.houseNumber : 0;
}

std::string LocatedLevelLine(bool departure, int level, const std::string& address)
{
    return std::string(departure ? "D\xC3\xA9part localis\xC3\xA9" : "Arriv\xC3\xA9" "e localis\xC3\xA9" "e") +
           " au niveau " + std::to_string(level) + " (" + geocodetool::LevelName(level) + ") : " + address;
}

std::string NoRoadNearText(const std::string& point, double nearestMetres)
{
    char bound[32], nearest[64] = "";
    // The bound is kMaxRouteEndMetres in whole kilometres. A negative nearestMetres leaves the
    // bracket empty; 4800 prints as "4.8 km".
    std::snprintf(bound, sizeof bound, "%.0f km", kMaxRouteEndMetres / 1000);
    if (nearestMetres >= 0)
        std::snprintf(nearest, sizeof nearest, " (la plus proche \xC3\xA0 %.1f km)", nearestMetres / 1000);
    return "Aucune route praticable \xC3\xA0 moins de " + std::string(bound) + " de " + point + nearest;
}

std::string RouteErrorLine(int error)
{
    // The options that admit or refuse roads, and the one that admits a turn back.
    constexpr const char* kRoadOptions = " (voir --vehicule, --sans-peage, --sans-ferry, --autorail, --non-revetues).";
    // Only these four failures get command-line wording; every other code goes to RouteErrorText.
    switch (error) {
    case kRouteNoDeparture:
        return std::string("Le type de route du d\xE9part n'est pas autoris\xE9 par les options") + kRoadOptions;
    case kRouteNoArrival:
        return std::string("Le type de route de l'arriv\xE9" "e n'est pas autoris\xE9 par les options") + kRoadOptions;
    case kRouteNoConnection:
        return std::string("Le d\xE9part et l'arriv\xE9" "e ne peuvent \xEAtre reli\xE9s avec les routes pr\xE9sentes "
                           "ou autoris\xE9" "es par les options") + kRoadOptions;
    case kRouteNoConnectionOptions:
        return "Le d\xE9part et l'arriv\xE9" "e ne peuvent \xEAtre reli\xE9s avec les options de calcul "
               "s\xE9lectionn\xE9" "es (demi-tour autoris\xE9 : --demi-tour).";
    default: return RouteErrorText(error);
    }
}

std::string EndLocality(CGeocoder& database, const RoutePoint& end)
{
    auto* country = const_cast<CMapCountry*>(end.segment.Country());
    std::string name;
    // The left unit is tried first, then the right one. A unit of 0 or less, a failed lookup or an
    // empty name moves on to the next, and when neither gives a name the place of the point is
    // used.
    for (const int32_t unit : {end.segment.leftUnit, end.segment.rightUnit})
        if (unit > 0 && database.GetTownName(country, unit, name) && !name.empty())
            return name;
    return RouteEndPlace(database, end);
}

} // namespace routetool
