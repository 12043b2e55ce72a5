/*
 * Resolves a postal address to a map position. A non-empty street line is split into a house
 * number and a street name and searched in the geocoder; when that finds nothing, the town is
 * looked up and its position is used. The result's level records how precise the position is, and
 * status carries the town look-up status, whose French text is appended to message unless it is
 * kTownFound. With an IGeocodeUi, the code can also fill the address search page, set a target
 * marker and centre the view.
 */
#include "sources/geocoder/AddressGeocoding.h"

#include <vector>

#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/GeocodeUi.h"
#include "sources/geocoder/Geocoder.h"
#include "sources/geocoder/GeocoderText.h"
#include "sources/geocoder/StreetPlace.h"

namespace {

// Metres between the street's line and a house number's point.
constexpr float kHouseNumberOffset = 5;

// These are the marker kinds handed to SetTargetMarker for a town, a street or a house-number
// position.
enum MarkerKind { kMarkerTown = 0, kMarkerStreet = 1, kMarkerHouseNumber = 2 };

// Strips blanks and tabs at both ends, and an all-blank string gives an empty one. For "  rue ",
// start is 2 and the last non-blank is at 4, so the length is 4 - 2 + 1 = 3.
std::string Trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

} // namespace

CAddressGeocoding::CAddressGeocoding(CGeocoder& geocoder, IGeocodeUi* ui) : m_geocoder(geocoder), m_ui(ui) {}

const char* CAddressGeocoding::StatusText(int status)
{
    switch (status) {
    case kTownCountryNotCovered: return "La base de donn\xE9" "es cartographique ne couvre pas ce pays";
    case kTownPostCodeMissing: return "Le code postal n'est pas correctement renseign\xE9";
    case kTownNotFound: return "Le nom de commune n'existe pas dans la base ou pour ce code postal.";
    case kTownSeveral: return "Ce nom de ville appartient \xE0 plusieurs communes.";
    default: return "";
    }
}

int CAddressGeocoding::Geocode(const AddressQuery& query, AddressLocation& out, bool fillAddressPage, bool centreMap)
{
    // Position, level, ids and number are reset for each query, while message is only ever
    // appended to.
    out.level = kLevelNotLocated;
    out.status = kTownFound;
    out.unitId = -1;
    out.houseNumber = 0;
    out.streetNameId = -1;
    out.street = Trimmed(query.street);
    // A street found keeps its position and level even when the town look-up
    // reported a status (a blank post code with a known town): the status and
    // its text are still given.
    if (out.street.empty() || !LocateStreet(query, out, fillAddressPage, centreMap))
        LocateTown(query, out, centreMap);
    // StatusText gives an empty text for statuses it does not list.
    if (out.status != kTownFound)
        out.message += StatusText(out.status);
    return out.status;
}

bool CAddressGeocoding::LocateStreet(const AddressQuery& query, AddressLocation& out, bool fillAddressPage,
                                     bool centreMap)
{
    AddressSearch search;
    search.countryText = query.country;
    search.townName = query.town;
    search.postCode = query.postCode;
    SplitHouseNumber(out.street, search.houseNumber, search.streetText);
    search.hasStreet = true;
    // A number alone ("12", "-12") names no street: searching the town's
    // streets without a name would take the first one holding the number.
    if (Trimmed(search.streetText).empty()) {
        out.street.clear();
        if (fillAddressPage && m_ui)
            m_ui->FillAddressPage(query.country, query.town, query.postCode, search.houseNumber, search.streetText);
        return false;
    }
    std::vector<RoadSegment> segments;
    m_geocoder.FindAddress(search, segments);
    // The status and number of the first search are kept, because the retry below zeroes
    // houseNumber. The number reported and passed to PlaceOnStreet must still be the one typed.
    const int townStatus = search.status;
    const int houseNumber = search.houseNumber;
    // Retries only when the town was found and its streets searched without a match. The retry
    // drops the number and reuses the town already found, so a street that lacks the number is
    // still found and the town is not asked for again.
    if (segments.empty() && !search.streetText.empty() && search.streetSearched) {
        search.houseNumber = 0;
        search.townChosen = true;
        search.chosenTownId = search.townId;
        m_geocoder.FindAddress(search, segments);
    }
    if (segments.empty()) {
        out.street.clear();
    } else {
        const RoadSegment& first = segments.front();
        const CMapCountry* country = first.Country();
        // With no country, or with coordinate mode 0, the street is measured as geographic when
        // placing along it.
        const bool geographic = !country || country->GetCoordinateMode() == 0;
        // After the retry, search.houseNumber is 0, so the house-number level is reached only from
        // the first search, 5 metres off the street's line.
        if (search.houseNumber != 0 && first.PointForHouseNumber(out.x, out.y, search.houseNumber, kHouseNumberOffset)) {
            out.level = kLevelHouseNumber;
        } else {
            // The number is not known on the street (or none was typed): the
            // whole street decides where, not its first segment.
            std::vector<RoadSegment> street;
            m_geocoder.FindStreetSegments(search.country, search.townId, first, street);
            // PlaceOnStreet uses the typed number even after the retry. When it cannot place that
            // number, the first segment's midpoint is used.
            if (!PlaceOnStreet(street, houseNumber, geographic, out.x, out.y))
                first.Midpoint(out.x, out.y, geographic);
            out.level = kLevelStreet;
        }
        out.unitId = search.townId;
        out.houseNumber = houseNumber;
        SegmentNameIds ids;
        CGeocoder::GetSegmentNameIds(first, ids);
        out.streetNameId = ids.nameId;
        // The first search's town status is reported even though the street was found, so Geocode
        // still appends its text.
        out.status = townStatus;
        if (centreMap && m_ui) {
            m_ui->SetTargetMarker(out.x, out.y, out.level == kLevelHouseNumber ? kMarkerHouseNumber : kMarkerStreet);
            m_ui->CenterOn(out.x, out.y);
        }
    }
    // The page gets the typed number and the street text without it, whether or not a street was
    // found.
    if (fillAddressPage && m_ui)
        m_ui->FillAddressPage(query.country, query.town, query.postCode, houseNumber, search.streetText);
    return !segments.empty();
}

void CAddressGeocoding::LocateTown(const AddressQuery& query, AddressLocation& out, bool centreMap)
{
    // An unknown country leaves the level at not located, with no position.
    CMapCountry* country = m_geocoder.FindCountry(query.country.c_str());
    if (!country) {
        out.status = kTownCountryNotCovered;
        return;
    }
    out.level = kLevelCountry;
    TownLookupResult town;
    const bool found = m_geocoder.FindTownDetailed(country, query.postCode.c_str(), query.town.c_str(), town);
    out.status = town.status;
    // A failed or empty look-up leaves the level at country with the look-up's status, and no
    // position is written.
    if (!found || town.candidates.empty())
        return;
    int32_t unit = town.candidates.front();
    uint8_t level = 0;
    int32_t parentRow = -1;
    if (!m_geocoder.GetTownLevel(country, unit, level, parentRow))
        return;
    // Climbs parent rows while the level number is above kLevelTown. More than 64 steps, as with a
    // cycle in damaged links, gives up and keeps the country level.
    for (int steps = 0; level > kLevelTown; ++steps)
        if (steps > 64 || !m_geocoder.GetTownAt(country, parentRow, unit, level, parentRow))
            return;
    float x = 0, y = 0;
    if (!m_geocoder.GetTownPosition(country, unit, x, y))
        return;
    out.x = x;
    out.y = y;
    // After the climb the level is kLevelTown or lower, so a first candidate above town level is
    // reported at its own level.
    out.level = level;
    out.unitId = unit;
    if (centreMap && m_ui) {
        m_ui->SetTargetMarker(x, y, kMarkerTown);
        m_ui->CenterOn(x, y);
    }
}
